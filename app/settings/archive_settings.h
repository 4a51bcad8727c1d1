#pragma once

#include <cstdint>

#include "host/flags.h"

namespace app {

enum class PackOption : std::uint8_t {
    StorePaths = 0x01,
    Move = 0x02,
    Force = 0x04,
    Solid = 0x08,
    RecoveryRecord = 0x10,
    SelfExtracting = 0x20,
    Recurse = 0x40,
};
using PackOptions = host::Flags<PackOption>;

inline constexpr std::uint16_t kZipArchiverId = 22;
inline constexpr std::uint8_t kBestCompression = 5;

// The last choices made in the pack and extract dialogs. A stored id may name no archiver.
struct ArchiveSettings {
    std::uint16_t defaultArchiverId = kZipArchiverId;
    PackOptions packOptions{PackOption::StorePaths, PackOption::Recurse};
    std::uint8_t compressionLevel = kBestCompression;
    bool extractWithPaths = true;
};

ArchiveSettings& GetArchiveSettings();

}  // namespace app
