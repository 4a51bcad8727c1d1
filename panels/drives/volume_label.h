#pragma once

#include <optional>
#include <string>
#include <string_view>

// The volume that holds a path; with an empty one, the current directory.

namespace panels {

// A text that says so when there is none.
std::string GetVolumeLabel(std::string_view path = {});

struct VolumeSerial {
    std::string serial;  // "1A2B-3C4D"
    std::string fileSystem;
};
std::optional<VolumeSerial> GetVolumeSerial(std::string_view path = {});

}  // namespace panels
