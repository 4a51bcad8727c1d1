#pragma once

#include <array>
#include <cstdint>

#include "host/flags.h"

namespace core {

enum class DriveOption : std::uint8_t {
    DirectFatAccess = 0x01,  // only an image drive can grant it
    KeepTreeFile = 0x02,
    VerifyCopies = 0x04,
    NoLongNames = 0x08,
    CheckFreeSpace = 0x10,
};
using DriveOptionSet = host::Flags<DriveOption>;

inline constexpr int kDriveLetterCount = 26;

// How drives and directories are read. The application binds these to its settings files.
struct DriveSettings {
    DriveSettings() { options.fill({DriveOption::DirectFatAccess, DriveOption::CheckFreeSpace}); }

    // The options of a letter in either case; none for another character.
    DriveOptionSet DriveOptions(char letter) const {
        if (letter >= 'A' && letter <= 'Z') return options[letter - 'A'];
        if (letter >= 'a' && letter <= 'z') return options[letter - 'a'];
        return {};
    }

    std::array<DriveOptionSet, kDriveLetterCount> options;
    bool useLfn = true;

    // These two follow the system setup's flags.
    bool safeDiskAccess = true;
    bool showHidden = false;
};

inline DriveSettings& GetDriveSettings() {
    static DriveSettings settings;
    return settings;
}

}  // namespace core
