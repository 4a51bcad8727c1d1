#pragma once

#include <cstdint>

namespace app {

// What a panel shows.
enum class DriveKind : std::uint8_t {
    Disk = 1,
    FoundFiles,
    Temp,
    ListFile,
    ListInArchive,
    Archive,
    Link,
    Tape,
};

}  // namespace app
