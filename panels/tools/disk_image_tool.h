#pragma once

#include "panels/records/file_rec_list.h"
#include "panels/tools/wired.h"

namespace panels {

class TFilePanel;

class DiskImageTool {
public:
    virtual ~DiskImageTool() = default;

    // Asks for a directory, and extracts the files of each image into it.
    virtual void ExtractDiskImages(TFilePanel& panel, const TFileRecList& images) = 0;
};

}  // namespace panels
