#include "core/system/system_info.h"

#include "core/system/dpmi.h"
#include "core/system/parameters.h"

namespace core {
namespace {

using host::High;
using host::Interrupt;
using host::Low;

// Functions of DOS.
constexpr std::uint16_t kGetVersion = 0x3000;
constexpr std::uint16_t kGetTrueVersion = 0x3306;
// DESQview alone accepts this call to set the date to "DESQ".
constexpr host::TRealModeRegs kDesqViewCheck{.ax = 0x2B01, .cx = 0x4445, .dx = 0x5351};
constexpr std::uint8_t kInvalidDate = 0xFF;

// Functions of the multiplex interrupt.
constexpr std::uint16_t kWindowsCheck = 0x160A;
constexpr std::uint16_t kReleaseSlice = 0x1680;
constexpr std::uint16_t kOs2Check = 0x4010;
constexpr std::uint16_t kAppendCheck = 0xB700;
constexpr std::uint16_t kGetAppendState = 0xB706;
constexpr std::uint16_t kSetAppendState = 0xB707;
constexpr std::uint16_t k4DosCheck = 0xD44D;
constexpr std::uint16_t k4DosAnswer = 0x44DD;

constexpr std::uint16_t kDesqViewPause = 0x1000;
constexpr std::uint16_t kAppendEnabled = 0x0001;

constexpr DosVersion kWindowsNtVersion{5, 50};
constexpr DosVersion kOs2Version21{20, 10};
constexpr DosVersion kOs2Warp{20, 30};

DosVersion VersionIn(std::uint16_t word) { return {Low(word), High(word)}; }

std::uint16_t Multiplex(std::uint16_t function) { return RealModeInt(Interrupt::Multiplex, {.ax = function}).ax; }

host::Flags<OsFlag> DetectOS() {
    const DosVersion trueVersion = VersionIn(RealModeInt(Interrupt::Dos, {.ax = kGetTrueVersion}).bx);
    host::Flags<OsFlag> flags;
    flags.Set(OsFlag::Dos, trueVersion.major >= 3 && trueVersion.major <= 7);
    flags.Set(OsFlag::Os2, Multiplex(kOs2Check) != kOs2Check);
    flags.Set(OsFlag::WindowsNt, trueVersion == kWindowsNtVersion);
    flags.Set(OsFlag::Windows, flags.Has(OsFlag::WindowsNt) || Multiplex(kWindowsCheck) == 0);
    flags.Set(OsFlag::DesqView, Low(RealModeInt(Interrupt::Dos, kDesqViewCheck).ax) != kInvalidDate);
    return flags;
}

// Bit 0 of the equipment word says that there are drives, and bits 6 and 7 how many beyond the first.
int CountFloppies() {
    const std::uint16_t equipment = RealModeInt(Interrupt::Equipment).ax;
    return equipment & 1 ? (equipment >> 6 & 3) + 1 : 0;
}

bool Os2HasSessions(DosVersion version) {
    return version >= kOs2Warp || (version >= kOs2Version21 && !GetEnvCompact("OS2COMSPEC").empty());
}

TSystemInfo ProbeSystem() {
    const host::Flags<OsFlag> flags = DetectOS();
    const DosVersion version = VersionIn(RealModeInt(Interrupt::Dos, {.ax = kGetVersion}).ax);
    return {flags, version, flags.Has(OsFlag::Os2) && Os2HasSessions(version), CountFloppies()};
}

TSystemInfo& ProbedSystem() {
    static TSystemInfo info = ProbeSystem();
    return info;
}

}  // namespace

const TSystemInfo& SystemInfo() { return ProbedSystem(); }

void InitSystemInfo() { ProbedSystem() = ProbeSystem(); }

bool Is4DOS() { return Multiplex(k4DosCheck) == k4DosAnswer; }

void DisableAppend() {
    if (SystemInfo().dosVersion.major < 4 || Low(Multiplex(kAppendCheck)) == 0) return;
    const std::uint16_t state = RealModeInt(Interrupt::Multiplex, {.ax = kGetAppendState}).bx;
    RealModeInt(Interrupt::Multiplex,
                {.ax = kSetAppendState, .bx = static_cast<std::uint16_t>(state & ~kAppendEnabled)});
}

void ReleaseTimeSlice(host::Flags<IdleMethod> methods, bool onlyFirst) {
    if (methods.Has(IdleMethod::DesqViewPause) && OsFlags().Has(OsFlag::DesqView)) {
        RealModeInt(Interrupt::System, {.ax = kDesqViewPause});
        if (onlyFirst) return;
    }
    if (methods.Has(IdleMethod::HostRelease)) {
        const bool released = Low(Multiplex(kReleaseSlice)) == 0;
        if (released && onlyFirst) return;
    }
    if (methods.Has(IdleMethod::DosIdle)) RealModeInt(Interrupt::DosIdle);
}

}  // namespace core
