#pragma once

#include <string_view>

#include "panels/records/file_rec_list.h"
#include "panels/tools/disk_image_tool.h"

namespace disktools {

// Extracts each image of the list into the target, made first if missing, with a progress box that lets the user
// stop; tells of the first image that fails, and ends there. Panels that show the target read it again.
void ExtractImagesTo(const panels::TFileRecList& images, std::string_view target);

// Asks for the target, the other panel's directory offered, and extracts the images there.
void AskAndExtractImages(const panels::TFileRecList& images);

// The panel's command.
class TDiskImageExtractor final : public panels::DiskImageTool {
public:
    void ExtractDiskImages(panels::TFilePanel& panel, const panels::TFileRecList& images) override;
};

}  // namespace disktools
