#include "host/files/image/fat_layout.h"

#include <bit>

#include "host/files/image/fat_bytes.h"

namespace host::fat {
namespace {

// The BIOS parameter block and the extended boot record.
enum BootOffset : std::size_t {
    kJump = 0x00,
    kBytesPerSector = 0x0B,
    kSectorsPerCluster = 0x0D,
    kReservedSectors = 0x0E,
    kFatCount = 0x10,
    kRootEntries = 0x11,
    kTotalSectors16 = 0x13,
    kMedia = 0x15,
    kSectorsPerFat = 0x16,
    kTotalSectors32 = 0x20,
    kExtendedSignature = 0x26,
    kSerial = 0x27,
    kLabel = 0x2B,
    kLabelLength = 11,
};

constexpr std::uint8_t kShortJump = 0xEB;
constexpr std::uint8_t kNearJump = 0xE9;
constexpr std::uint8_t kExtendedBootRecord = 0x29;
constexpr std::uint8_t kOldExtendedBootRecord = 0x28;
constexpr std::uint8_t kLowestMedia = 0xF8;
constexpr std::uint8_t kOldDisketteMedia = 0xF0;
constexpr std::uint32_t kMaxFatCount = 4;

constexpr DosError kRefused = DosError::GeneralFailure;

}  // namespace

Result<FatLayout> ReadFatLayout(std::span<const std::uint8_t> boot, std::int64_t imageBytes) {
    if (boot.size() < kSectorSize) return kRefused;
    // A partition table in the first sector has no jump before a parameter block.
    if (boot[kJump] != kShortJump && boot[kJump] != kNearJump) return kRefused;
    if (Get16(boot, kBytesPerSector) != kSectorSize) return kRefused;

    FatLayout layout;
    layout.sectorsPerCluster = boot[kSectorsPerCluster];
    layout.reservedSectors = Get16(boot, kReservedSectors);
    layout.fatCount = boot[kFatCount];
    layout.rootEntries = Get16(boot, kRootEntries);
    layout.totalSectors = Get16(boot, kTotalSectors16);
    if (layout.totalSectors == 0) layout.totalSectors = Get32(boot, kTotalSectors32);
    layout.media = boot[kMedia];
    layout.sectorsPerFat = Get16(boot, kSectorsPerFat);

    // FAT32 keeps no root directory and no 16-bit FAT size.
    const bool sane = std::has_single_bit(layout.sectorsPerCluster) && layout.reservedSectors >= 1 &&
                      layout.fatCount >= 1 && layout.fatCount <= kMaxFatCount && layout.rootEntries > 0 &&
                      layout.sectorsPerFat > 0 && (layout.media >= kLowestMedia || layout.media == kOldDisketteMedia) &&
                      std::int64_t{layout.totalSectors} * kSectorSize <= imageBytes;
    if (!sane) return kRefused;

    // A root that ends within a sector has its clusters placed one sector apart by different readers: the disk
    // checkers refuse it, and so does this layer.
    if (layout.rootEntries * kEntrySize % kSectorSize != 0) return kRefused;
    layout.firstRootSector = layout.reservedSectors + layout.fatCount * layout.sectorsPerFat;
    layout.rootSectors = layout.rootEntries * kEntrySize / kSectorSize;
    layout.firstDataSector = layout.firstRootSector + layout.rootSectors;
    if (layout.firstDataSector >= layout.totalSectors) return kRefused;
    layout.clusterCount = (layout.totalSectors - layout.firstDataSector) / layout.sectorsPerCluster;
    if (layout.clusterCount == 0 || layout.clusterCount >= kFat32MinClusters) return kRefused;
    layout.fat16 = layout.clusterCount >= kFat16MinClusters;

    // The table must have a place for every cluster and for the two reserved entries before them.
    const std::uint64_t entries = layout.clusterCount + 2;
    const std::uint64_t fatBytes = layout.fat16 ? entries * 2 : (entries * 3 + 1) / 2;
    if (fatBytes > std::uint64_t{layout.sectorsPerFat} * kSectorSize) return kRefused;

    if (boot[kExtendedSignature] == kExtendedBootRecord || boot[kExtendedSignature] == kOldExtendedBootRecord) {
        layout.serial = Get32(boot, kSerial);
        if (boot[kExtendedSignature] == kExtendedBootRecord) {
            layout.bootLabel.assign(reinterpret_cast<const char*>(&boot[kLabel]), kLabelLength);
        }
    }
    return layout;
}

}  // namespace host::fat
