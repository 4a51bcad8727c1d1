#pragma once

#include "panels/records/file_rec_list.h"
#include "panels/tools/wired.h"

namespace panels {

class EraseTool {
public:
    virtual ~EraseTool() = default;

    // Asks as the confirmation options say, then erases the files and whole directories.
    virtual void EraseFileCollection(const TFileRecList& files) = 0;
};

}  // namespace panels
