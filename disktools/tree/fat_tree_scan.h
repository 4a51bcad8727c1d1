#pragma once

#include "panels/tools/fat_tree_tool.h"

namespace disktools {

// The tree of an image drive, read from its FAT and directory clusters: every directory with its long name, its
// first cluster and its date, and the files and bytes below it. A chain that comes back on itself, or leads off the
// disk, ends there; a directory met twice is listed once and not read again, and one whose "." and ".." entries are
// not its own is listed and not read.
class TFatTreeScanner final : public panels::FatTreeTool {
public:
    bool ScanFatTree(char letter, const std::function<bool()>& stop,
                     std::unique_ptr<panels::TDirTreeItems>& tree) override;
};

}  // namespace disktools
