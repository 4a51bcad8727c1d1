#include "core/system/extended_memory.h"

#include "core/system/dpmi.h"

namespace core {
namespace {

using host::FarPointer;
using host::High;
using host::Interrupt;
using host::Low;
using host::TRealModeRegs;

constexpr std::uint16_t kGetEmsVector = 0x3567;
constexpr std::uint16_t kEmsStatus = 0x4000;
constexpr std::uint16_t kEmsPageFrame = 0x4100;
constexpr std::uint16_t kEmsPageCounts = 0x4200;
constexpr int kEmsPageKb = 16;

constexpr std::uint16_t kXmsCheck = 0x4300;
constexpr std::uint8_t kXmsInstalled = 0x80;
constexpr std::uint16_t kGetXmsEntry = 0x4310;
constexpr std::uint16_t kXmsVersion = 0x0000;
constexpr std::uint16_t kXmsQueryFree = 0x0800;
constexpr TRealModeRegs kRequestImpossibleUmb{.ax = 0x1000, .dx = 0xFFFF};
// From here on the errors say "not so much" or "none left", rather than "no such function".
constexpr std::uint8_t kFirstUmbError = 0xAE;

FarPointer PointerIn(const TRealModeRegs& regs) { return {regs.es, regs.bx}; }

bool EmsSucceeds(std::uint16_t function) { return High(RealModeInt(Interrupt::Ems, {.ax = function}).ax) == 0; }

}  // namespace

std::optional<EmsStatus> EmsDetect() {
    if (PointerIn(RealModeInt(Interrupt::Dos, {.ax = kGetEmsVector})).IsNull()) return std::nullopt;
    if (!EmsSucceeds(kEmsStatus) || !EmsSucceeds(kEmsPageFrame)) return std::nullopt;
    const TRealModeRegs counts = RealModeInt(Interrupt::Ems, {.ax = kEmsPageCounts});
    return EmsStatus{.totalKb = counts.dx * kEmsPageKb, .freePages = counts.bx};
}

int TXmsDriver::QueryFree() const {
    const TRealModeRegs answer = RealModeFarCall(entry_, {.ax = kXmsQueryFree});
    return Low(answer.bx) == 0 ? answer.dx : 0;
}

bool TXmsDriver::HasUmb() const { return Low(RealModeFarCall(entry_, kRequestImpossibleUmb).bx) >= kFirstUmbError; }

std::optional<TXmsDriver> XmsDetect() {
    if (Low(RealModeInt(Interrupt::Multiplex, {.ax = kXmsCheck}).ax) != kXmsInstalled) return std::nullopt;
    const FarPointer entry = PointerIn(RealModeInt(Interrupt::Multiplex, {.ax = kGetXmsEntry}));
    // A driver that knows no version answers 0 or 1.
    if (entry.IsNull() || RealModeFarCall(entry, {.ax = kXmsVersion}).ax <= 1) return std::nullopt;
    return TXmsDriver(entry);
}

}  // namespace core
