#pragma once

#include <span>
#include <string>

#include "core/files/directories.h"

// Where the program keeps things. Each is a full path that ends in a separator; start-up sets them.

namespace app {

inline const std::string& ProgramDirectory() { return core::Directories().program; }
inline const std::string& StartDirectory() { return core::Directories().start; }
inline const std::string& TempDirectory() { return core::Directories().temp; }
inline const std::string& SwapDirectory() { return core::Directories().swap; }

// Mounts the drives, and finds the program's directory and the start directory, which QV names. False when the host's
// settings there cannot be read.
[[nodiscard]] bool InitStartDirs();
// The configured directory, else the loader's private one. Without a loader: TEMP, TMP, or the start directory.
void InitTempDir();
// QVSWP, else the switch /S, else the temporary directory. It stays the same over every restart.
void InitSwapDir(std::span<const std::string> switches);

}  // namespace app
