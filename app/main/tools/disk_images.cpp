// Extracting the files of diskette images, which a panel asks for.

#include "app/main/tool.h"
#include "disktools/images/image_extraction.h"

namespace app_main {

Tool DiskImagesTool() {
    return {
        .connect =
            [] {
                static disktools::TDiskImageExtractor extractor;
                panels::Wired<panels::DiskImageTool>() = &extractor;
            },
    };
}

}  // namespace app_main
