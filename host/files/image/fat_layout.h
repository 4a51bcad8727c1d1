#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/result.h"

namespace host::fat {

inline constexpr std::uint32_t kSectorSize = 512;
inline constexpr std::uint32_t kEntrySize = 32;
// Below this many clusters a FAT has 12-bit entries; from the FAT16 limit on it would be FAT32, which is refused.
inline constexpr std::uint32_t kFat16MinClusters = 4085;
inline constexpr std::uint32_t kFat32MinClusters = 65525;

// Where the parts of a FAT12 or FAT16 file system lie, as its boot sector says. Clusters are numbered from 2 to
// `LastCluster`.
struct FatLayout {
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t reservedSectors = 0;
    std::uint32_t fatCount = 0;
    std::uint32_t rootEntries = 0;
    std::uint32_t totalSectors = 0;
    std::uint32_t sectorsPerFat = 0;
    std::uint8_t media = 0;
    std::uint32_t firstRootSector = 0;
    std::uint32_t rootSectors = 0;
    std::uint32_t firstDataSector = 0;
    std::uint32_t clusterCount = 0;
    bool fat16 = false;
    std::uint32_t serial = 0;
    std::string bootLabel;  // as the boot sector has it, blanks and all; empty without an extended boot record

    std::uint32_t ClusterBytes() const { return sectorsPerCluster * kSectorSize; }
    std::uint32_t LastCluster() const { return clusterCount + 1; }
    bool IsCluster(std::uint32_t cluster) const { return cluster >= 2 && cluster <= LastCluster(); }
    std::int64_t ClusterOffset(std::uint32_t cluster) const {
        return (std::int64_t{firstDataSector} + std::int64_t{cluster - 2} * sectorsPerCluster) * kSectorSize;
    }
    std::int64_t RootOffset() const { return std::int64_t{firstRootSector} * kSectorSize; }
    std::int64_t FatOffset(std::uint32_t copy) const {
        return (std::int64_t{reservedSectors} + std::int64_t{copy} * sectorsPerFat) * kSectorSize;
    }
    // The lowest value that ends a chain; bad and reserved marks lie just below it.
    std::uint32_t EndOfChain() const { return fat16 ? 0xFFF8 : 0xFF8; }
    std::uint32_t EndMark() const { return fat16 ? 0xFFFF : 0xFFF; }
};

// The layout of the boot sector of an image of `imageBytes`. A FAT32 volume, a partitioned disk, sectors of another
// size and a layout that does not fit the image are refused with `GeneralFailure`, as DOS refuses a disk it cannot
// read.
Result<FatLayout> ReadFatLayout(std::span<const std::uint8_t> bootSector, std::int64_t imageBytes);

}  // namespace host::fat
