#pragma once

#include <functional>
#include <memory>

#include "panels/tree/dir_tree.h"

namespace panels {

// Reads a drive's tree by listing its directories, with totals and flags. It descends through no link and stops at
// mount points; directories that cannot be read count as empty. Null when `stop`, asked between directories, says so.
std::unique_ptr<TDirTreeItems> ScanDirTree(char letter, const std::function<bool()>& stop = {});

}  // namespace panels
