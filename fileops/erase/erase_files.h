#pragma once

#include "panels/records/file_rec_list.h"
#include "panels/tools/erase_tool.h"

namespace fileops {

// Asks as the confirmation options say; true when the entries may be erased.
bool ConfirmErase(const panels::TFileRecList& files);

// The whole job: the questions, the erasing, the descriptions, and the word to the panels.
void EraseFileCollection(const panels::TFileRecList& files);

class TEraseTool : public panels::EraseTool {
public:
    void EraseFileCollection(const panels::TFileRecList& files) override { fileops::EraseFileCollection(files); }
};

}  // namespace fileops
