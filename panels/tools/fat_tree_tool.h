#pragma once

#include <functional>
#include <memory>

#include "panels/tools/wired.h"
#include "panels/tree/dir_tree.h"

namespace panels {

// Reads the tree of a drive straight from its FAT, where the drive allows that.
class FatTreeTool {
public:
    virtual ~FatTreeTool() = default;

    // False when the drive has no FAT to read, so that the caller lists its directories instead; otherwise `tree`
    // is the tree, or null when `stop` said so.
    virtual bool ScanFatTree(char letter, const std::function<bool()>& stop, std::unique_ptr<TDirTreeItems>& tree) = 0;
};

}  // namespace panels
