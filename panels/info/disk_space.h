#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace panels {

// The free bytes where the path lies; 0 when they cannot be told. `core::GetVolumeInfo` has the other figures.
std::int64_t GetDiskFreeSpace(std::string_view path);

struct DirectorySize {
    std::int64_t bytes = 0;
    std::int64_t allocated = 0;  // with each file rounded up to whole clusters
    std::int64_t count = 0;      // files and directories
};

// None when the directory cannot be read, or the user has pressed Esc. It follows no link, and passes over the
// directories below that cannot be read.
std::optional<DirectorySize> CountDirectorySize(std::string_view path, bool recursive);

}  // namespace panels
