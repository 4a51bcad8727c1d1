#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/flags.h"

namespace app {

// The columns of a panel line. The bits above Time mean different things for different kinds of drive.
enum class DisplayFlag : std::uint16_t {
    LongName = 0x01,
    Size = 0x02,
    Date = 0x04,
    Time = 0x08,
    Description = 0x10,    // disks and tape catalogues
    Path = 0x10,           // found files, lists and TEMP:
    PackedSize = 0x10,     // archives
    ListExtension = 0x20,  // found files, lists, TEMP: and tape catalogues: the extension has its own column
    Ratio = 0x20,          // archives
    Extension = 0x40,      // disks, the link and archives: the extension has its own column
};

struct ViewMode {
    host::Flags<DisplayFlag> flags;
    int nameWidth = 0;
    int extWidth = 0;
};

// How a panel spells names. The default case is lower for files and upper for directories.
enum class CaseRule : std::uint16_t { AsStored, Lower, Capital, Upper, DefaultIfShort, DefaultUnlessMixed };

inline constexpr int kViewModeCount = 10;

// The view modes of one group of drive kinds. Mode 1 is `modes[0]`.
struct ViewModeTable {
    std::array<ViewMode, kViewModeCount> modes;
    CaseRule fileCase = CaseRule::AsStored;
    CaseRule dirCase = CaseRule::AsStored;
    std::string names;  // the modes' names, separated by '#'; the PanelDescr keys of QV.INI
};

struct ViewModeSettings {
    ViewModeSettings();

    ViewModeTable drive;  // disks and the link
    ViewModeTable find;   // found files and lists
    ViewModeTable temp;
    ViewModeTable archive;
    ViewModeTable tape;
};

ViewModeSettings& GetViewModes();

}  // namespace app
