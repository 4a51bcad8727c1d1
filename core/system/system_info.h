#pragma once

#include <compare>
#include <cstdint>

#include "host/flags.h"

// What the program runs on. Each probe asks real-mode services, and no answer means absent.

namespace core {

enum class OsFlag : std::uint8_t {
    Dos = 0x01,  // the true version is 3 to 7
    Os2 = 0x02,
    Windows = 0x04,
    DesqView = 0x08,
    WindowsNt = 0x10,
};

struct DosVersion {
    int major = 0;
    int minor = 0;

    auto operator<=>(const DosVersion&) const = default;
};

struct TSystemInfo {
    host::Flags<OsFlag> osFlags;
    DosVersion dosVersion;
    bool os2Sessions = false;  // commands can be started in sessions of their own
    int floppyCount = 0;
};

// Probed at the first call, and again by `InitSystemInfo`.
const TSystemInfo& SystemInfo();
void InitSystemInfo();

inline host::Flags<OsFlag> OsFlags() { return SystemInfo().osFlags; }
bool Is4DOS();

// Switches DOS APPEND off for good, so that a file is never opened in a directory other than the one named.
void DisableAppend();

enum class IdleMethod : std::uint16_t { DosIdle = 0x01, HostRelease = 0x04, DesqViewPause = 0x08 };

// Offers the rest of the time slice to a multitasking host, by each method or only until one takes it.
void ReleaseTimeSlice(host::Flags<IdleMethod> methods, bool onlyFirst);

}  // namespace core
