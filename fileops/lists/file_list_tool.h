#pragma once

#include "panels/tools/file_tools.h"

namespace fileops {

// Writes a list of the selected files, or a FidoNet flow file that sends them.
class TFileListTool : public panels::FileListTool {
public:
    void MakeFileList(tui::TView& panel, const panels::TFileRecList& files) override;
};

}  // namespace fileops
