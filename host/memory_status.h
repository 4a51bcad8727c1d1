#pragma once

#include <cstdint>
#include <optional>

namespace host {

// The machine's memory as the kernel counts it: all of it, what programs can still have, and what lies unused.
struct MemoryStatus {
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0;
    std::int64_t freeBytes = 0;
};

// None when the kernel does not tell.
std::optional<MemoryStatus> QueryMemoryStatus();

}  // namespace host
