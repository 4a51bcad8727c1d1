#include "disktools/format/drive_kind.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "disktools/format/disk_formatter.h"
#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"
#include "host/files/sector_device.h"

namespace disktools {

namespace {

// By `DriveKind`.
constexpr std::array<DriveKindInfo, 6> kKinds{{
    {"", 0, 0, 0, 0, 0},
    {"360k  5'25", 1, 5, 4, 43, 10},
    {"720k  3'5", 1, 8, 6, 83, 10},
    {"1.2M  5'25", 1, 10, 9, 83, 18},
    {"1.44M 3'5", 6, 11, 10, 83, 22},
    {"2.88M 3'5", 6, 12, 12, 83, 38},
}};

// The largest diskettes that fit the common drive of their size and form: 5.25" up to 400K, the 1.2M one, 3.5" up to
// 1.6M in a 1.44M drive.
constexpr std::int64_t kLargest360 = 409600;
constexpr std::int64_t kOnly12 = 1228800;
constexpr std::int64_t kLargest144 = 1638400;
constexpr std::int64_t kSectorBytes = 512;

// A refused image of a standard diskette's size still is that diskette, and a format that its drive offers first
// must not grow it. One cut short, by a format that failed for instance, tells nothing.
std::int64_t RefusedDisketteBytes(std::int64_t fileBytes) {
    const auto sized = [fileBytes](const FormatType& type) {
        return std::int64_t{type.cylinders} * type.sectorsPerTrack * type.heads * kSectorBytes == fileBytes;
    };
    return std::ranges::any_of(kFormatTypes, sized) ? fileBytes : 0;
}

}  // namespace

const DriveKindInfo& KindInfo(DriveKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kKinds[index < kKinds.size() ? index : 0];
}

DriveKind DetectDriveType(char letter) {
    const auto image = std::dynamic_pointer_cast<host::FatVolume>(host::TheDrives().VolumeOf(letter));
    if (!image) return DriveKind::None;
    const host::SectorDevice* sectors = image->Sectors();
    const std::int64_t bytes = sectors ? sectors->SectorCount() * static_cast<std::int64_t>(sectors->SectorSize())
                                       : RefusedDisketteBytes(image->ImageBytes());
    if (bytes == 0) return DriveKind::M288;
    if (bytes <= kLargest360) return DriveKind::K360;
    if (bytes == kOnly12) return DriveKind::M12;
    return bytes <= kLargest144 ? DriveKind::M144 : DriveKind::M288;
}

}  // namespace disktools
