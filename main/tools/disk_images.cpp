// The disk tools over image drives: the sector editor, undelete, the volume label, the formatter, the tree read from
// the FAT, and extracting the files of diskette images, which a panel asks for.

#include "disktools/editor/disk_edit_window.h"
#include "disktools/format/format_dialog.h"
#include "disktools/images/image_extraction.h"
#include "disktools/label/volume_label.h"
#include "disktools/tree/fat_tree_scan.h"
#include "disktools/undelete/undelete_dialog.h"
#include "main/tool.h"
#include "resources/app/commands.h"

namespace korvalith {

Tool DiskImagesTool() {
    return {
        .commands = {{Cmd::DiskEditor, disktools::OpenDiskEditor},
                     {Cmd::Undelete, disktools::RunUndelete},
                     {Cmd::EditVolumeLabel, disktools::EditVolumeLabel},
                     {Cmd::FormatDisk, disktools::FormatDisk}},
        .connect =
            [] {
                static disktools::TDiskImageExtractor extractor;
                panels::Wired<panels::DiskImageTool>() = &extractor;
                static disktools::TFatTreeScanner treeScanner;
                panels::Wired<panels::FatTreeTool>() = &treeScanner;
            },
    };
}

}  // namespace korvalith
