#pragma once

#include "panels/tools/copy_tool.h"

namespace fileops {

// The whole job: the dialog, the questions, the progress box, and the word to the panels.
void CopyFileCollection(const panels::CopyRequest& request);

class TCopyTool : public panels::CopyTool {
public:
    void CopyFileCollection(const panels::CopyRequest& request) override { fileops::CopyFileCollection(request); }
};

}  // namespace fileops
