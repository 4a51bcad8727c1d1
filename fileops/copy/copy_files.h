#pragma once

#include "fileops/copy/copy_job.h"
#include "panels/tools/copy_tool.h"

namespace fileops {

// The whole job: the dialog, the questions, the progress box, and the word to the panels.
void CopyFileCollection(const panels::CopyRequest& request);

// The question about a target that exists, as every copy asks it.
OverwriteAnswer AskOverwriteQuestion(const ExistingTarget& existing);

class TCopyTool : public panels::CopyTool {
public:
    void CopyFileCollection(const panels::CopyRequest& request) override { fileops::CopyFileCollection(request); }
};

}  // namespace fileops
