#pragma once

#include <string>
#include <vector>

namespace test {

// Keeps a process, and all that it starts, from changing anything outside one directory: in a mount namespace of its
// own every file system of the host becomes read-only, save that directory and the kernel's /proc, /sys and /dev.
// The files listed, inside the directory, are read-only too, and cannot be erased or renamed. A program that finds a
// way to the host's root, as through a typed path outside every drive, can then only look. Call it in a child before
// it starts the program; it returns what failed, or an empty text.
std::string ConfineWritesTo(const std::string& directory, const std::vector<std::string>& readOnlyInside = {});

}  // namespace test
