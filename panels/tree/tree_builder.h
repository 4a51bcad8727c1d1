#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/tree/dir_tree.h"

namespace panels {

// A directory that a tree scan has found and will read: its item, and where its reader finds it again.
struct TFoundDir {
    TDirTreeItem item;
    std::string path;      // empty where the item itself says where it lies (its first cluster)
    bool readable = true;  // false for a mount point, or a directory already read by another way
    bool damaged = false;  // not read, as it leads where no directory is: its counts stay unknown
};

// Reads one directory: adds its files to `dir.item` and gives its subdirectories in any order.
using DirectoryReader = std::function<std::vector<TFoundDir>(TFoundDir& dir)>;

// Builds a drive's tree from its root, directory by directory, with children sorted by name and totals summed.
// Directories deeper than the deepest level read are listed, but not read. Null when `stop`, asked between
// directories, says so.
std::unique_ptr<TDirTreeItems> BuildDirTree(TFoundDir root, const DirectoryReader& read,
                                            const std::function<bool()>& stop);

}  // namespace panels
