#pragma once

#include <array>
#include <cstdint>

namespace disktools {

inline constexpr std::size_t kBootSectorBytes = 512;

// Where the formatter fills in the boot sector: the fields of its parameter block, and the operands of its loader
// that tell where the root directory and the system lie.
enum BootOffset : std::size_t {
    kBootJump = 1,
    kBytesPerSector = 11,
    kSectorsPerCluster = 13,
    kReservedSectors = 14,
    kFatCopies = 16,
    kRootEntries = 17,
    kTotalSectors = 19,
    kMediaByte = 21,
    kSectorsPerFat = 22,
    kSectorsPerTrack = 24,
    kHeads = 26,
    kSerialNumber = 39,
    kVolumeLabel = 43,
    kRootSector = 209,
    kRootCylinder = 210,
    kRootHead = 213,
    kDataSector = 255,
    kDataCylinder = 256,
    kDataHead = 258,
    kDataSectorNumber = 311,
};

// The jump that clears the double stepping of drive A: before the loader runs.
inline constexpr std::uint8_t kDoubleStepJump = 0x3C;

// The boot sector with its loader, whose text says that the diskette holds no system.
std::array<std::uint8_t, kBootSectorBytes> BootSectorTemplate();

}  // namespace disktools
