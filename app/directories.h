#pragma once

#include <string>

#include "core/files/directories.h"

// Where the program keeps things. Each is a full path that ends in a separator; start-up sets them.

namespace app {

inline const std::string& ProgramDirectory() { return core::Directories().program; }
inline const std::string& StartDirectory() { return core::Directories().start; }
inline const std::string& TempDirectory() { return core::Directories().temp; }
inline const std::string& SwapDirectory() { return core::Directories().swap; }

}  // namespace app
