#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "panels/tree/dir_tree.h"

namespace panels {

// Reads a drive's tree by listing its directories, with totals and flags. It descends through no link and stops at
// mount points; directories that cannot be read count as empty. Null when `stop`, asked between directories, says so.
std::unique_ptr<TDirTreeItems> ScanDirTree(char letter, const std::function<bool()>& stop = {});

// After a change at `path`, reads again only the deepest directory of the tree that holds the path and still exists,
// with all below it, and corrects the totals above it. Null when the whole drive must be read instead (the change
// reaches its root, or the drive is read by its FAT), or when `stop` says so.
std::unique_ptr<TDirTreeItems> RescanBranch(const TDirTreeItems& tree, std::string_view path,
                                            const std::function<bool()>& stop = {});

}  // namespace panels
