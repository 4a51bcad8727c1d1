#pragma once

#include <optional>

#include "fileops/copy/copy_job.h"
#include "panels/tools/copy_tool.h"

namespace fileops {

// The whole job: the dialog, the questions, the progress box, and the word to the panels.
void CopyFileCollection(const panels::CopyRequest& request);
// The same job without the dialog, on a plan made by the caller: for files that the program has put aside itself,
// such as those that an archiver has just unpacked.
void CarryOutCopy(const panels::CopyRequest& request, std::optional<CopyPlan> plan);

// The question about a target that exists, as every copy asks it.
OverwriteAnswer AskOverwriteQuestion(const ExistingTarget& existing);

class TCopyTool : public panels::CopyTool {
public:
    void CopyFileCollection(const panels::CopyRequest& request) override { fileops::CopyFileCollection(request); }
};

}  // namespace fileops
