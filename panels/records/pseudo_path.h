#pragma once

#include <string>
#include <string_view>

// "C:\a.zip:\dir" is the directory "\dir" in the container "C:\a.zip". `core::HasColonAfterDrive` tells such a path.

namespace panels {

// A plain path is all container.
std::string GetContainerPath(std::string_view path);
std::string GetInnerPath(std::string_view path);

}  // namespace panels
