#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the host machine has: its memory, its disks and the name of its system.

namespace host {

struct MemoryFacts {
    std::int64_t totalKb = 0;
    std::int64_t availableKb = 0;  // what programs can still have without swapping, as the kernel estimates it
};

MemoryFacts Memory();

// The sizes in bytes of the machine's disks, in the kernel's order: block devices backed by a device, which leaves out
// loop, RAM and compressed-memory devices.
std::vector<std::int64_t> DiskSizes();

// The kernel's name and release, as "Linux 6.1.0".
std::string SystemName();

}  // namespace host
