#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/result.h"

namespace host {

// The sectors of a disk, for the tools that work below its files. Whatever the volume keeps of the disk in memory is
// written out before a sector is read, and dropped after one is written.
class SectorDevice {
public:
    SectorDevice() = default;
    SectorDevice(const SectorDevice&) = delete;
    SectorDevice& operator=(const SectorDevice&) = delete;
    virtual ~SectorDevice() = default;

    virtual std::size_t SectorSize() const = 0;
    virtual std::int64_t SectorCount() const = 0;

    // Whole sectors from `first`: a buffer that is not a whole number of them, or passes the last one, is refused.
    virtual Status Read(std::int64_t first, std::span<std::uint8_t> buffer) = 0;
    virtual Status Write(std::int64_t first, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace host
