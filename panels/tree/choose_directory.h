#pragma once

#include <string>
#include <string_view>

namespace panels {

// Lets the user choose a directory in the tree of a drive (1 is A:, and 0 the current one), starting on its current
// directory. Empty when cancelled, or when there is no tree.
std::string SelectDirByTree(std::string_view title, int drive = 0);

}  // namespace panels
