#pragma once

#include "panels/tools/uu_tool.h"

namespace fileops {

// Encodes the file under the cursor, or decodes the selected files: the dialogs, the boxes and the word to the panels.
class TUuTool : public panels::UuTool {
public:
    void EncodeUUFiles(std::string_view path) override;
    void DecodeUUFiles(const panels::TFileRecList& files, tui::TView& panel) override;
};

}  // namespace fileops
