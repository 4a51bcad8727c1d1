#pragma once

#include <string>
#include <vector>

namespace test {

// What a confined process may change.
struct Confinement {
    std::string directory;  // Stays writable.
    // Host directories that seem writable: what is written there lands in a layer of its own inside the directory.
    struct Overlay {
        std::string hostDirectory;
        std::string layer;
    };
    std::vector<Overlay> overlays;
    std::vector<std::string> readOnly;  // Files inside the directory or an overlay, which cannot be changed or erased.
};

// Keeps a process, and all that it starts, from changing anything outside one directory: in a mount namespace of its
// own every file system of the host becomes read-only, save that directory and the kernel's /proc, /sys and /dev. A
// program that finds a way to the host's root, as through a typed path outside every drive, can then only look. Call
// it in a child before it starts the program; it returns what failed, or an empty text.
std::string Confine(const Confinement& confinement);

}  // namespace test
