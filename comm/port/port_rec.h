#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace comm {

// Option bits of `TPortRec::Flags`.
namespace PortFlag {
inline constexpr std::uint16_t PartialReads = 0x0001;
inline constexpr std::uint16_t KeepTerminator = 0x0002;
inline constexpr std::uint16_t PartialWrites = 0x0004;
inline constexpr std::uint16_t FoldCase = 0x0008;
inline constexpr std::uint16_t RestoreOnClose = 0x0010;
inline constexpr std::uint16_t ClearModemControlOnClose = 0x0020;
inline constexpr std::uint16_t RaiseLinesOnOpen = 0x0040;
inline constexpr std::uint16_t SecondController = 0x1000;
inline constexpr std::uint16_t ExactOutputFree = 0x4000;
inline constexpr std::uint16_t OneLessIsEmpty = 0x8000;
inline constexpr std::uint16_t Default = 0x0077;
inline constexpr std::uint16_t FossilDefault = 0xA077;
}  // namespace PortFlag

inline constexpr std::uint16_t kNoRing = 0xFFFF;

// A set of byte values: c is bit (c mod 8) of byte (c div 8).
using TCharSet = std::array<std::uint8_t, 32>;

inline void AddToCharSet(TCharSet& set, std::uint8_t c) { set[c / 8] |= static_cast<std::uint8_t>(1U << (c % 8)); }
inline bool InCharSet(const TCharSet& set, std::uint8_t c) { return (set[c / 8] >> (c % 8)) & 1U; }
inline bool EmptyCharSet(const TCharSet& set) {
    for (std::uint8_t byte : set)
        if (byte) return false;
    return true;
}

struct TPortRec;
using TCloseProc = void (*)(TPortRec*& rec);
// Moves whole blocks between the rings and the line where the driver's handler would do no more than copy them.
// True when it took the receiver over for this pass, so that nothing else need read the line.
using TBlockProc = bool (*)(TPortRec& rec);

// Everything that is known of one open port. The rings are positions into the two buffers.
struct TPortRec {
    std::uint16_t BaseAddr = 0;
    std::uint16_t Flags = PortFlag::Default;
    std::uint16_t InBuffLen = kNoRing;
    std::uint16_t InBuffCount = 0;
    std::uint16_t OutBuffLen = kNoRing;
    std::uint16_t OutBuffCount = 0;
    std::uint16_t OverflowCount = 0;
    std::uint16_t SWStopLevel = 0, SWResumeLevel = 0, HWStopLevel = 0, HWResumeLevel = 0;
    std::uint32_t Baud = 0;
    std::vector<std::uint8_t> InBuff;  // InBuffEnd is its size
    std::size_t InHead = 0, InTail = 0;
    std::vector<std::uint8_t> OutBuff;
    std::size_t OutHead = 0, OutTail = 0;
    std::uint8_t ComNumber = 0;
    std::uint8_t IntVector = 0;
    std::uint8_t IrqNumber = 0;
    std::uint8_t IerShadow = 0;
    std::uint8_t PortSlot = 0;
    std::uint8_t EntryNumber = 0;
    std::uint8_t ModemStatus = 0;
    std::uint8_t ModemControl = 0;
    std::uint8_t LineStatus = 0;
    std::uint8_t LineControl = 0;
    std::uint8_t SWFlowOptions = 0;
    bool SWTxHeld = false, SWRxHeld = false;
    std::uint8_t XonChar = 0x11, XoffChar = 0x13;
    bool BreakReceived = false;
    bool TxIdle = true;
    bool BufferedTx = false;
    bool TxIntEnabled = false;
    bool Buffered = false;
    bool EarlyUart = false;
    std::uint8_t Parity = 0, DataBits = 8, StopBits = 1;
    std::uint8_t LastChar = 0;
    std::uint8_t TxHeldReason = 0;
    std::uint8_t HWTxPattern = 0, HWTxMask = 0;
    std::uint8_t HWRxPattern = 0, HWRxLines = 0;
    bool HWRxHeld = false;
    bool CharHeld = false;
    bool StripClass = false;
    TCloseProc CloseProc = nullptr;
    TBlockProc BlockProc = nullptr;
    std::function<bool()> AbortFunc = [] { return false; };
    std::array<std::uint8_t, 12> SavedState{};
};

inline constexpr int kPortSlots = 36;
inline constexpr int kUartSlots = 8;

// The open-port table: slot 1 to 36, null when free.
std::array<TPortRec*, kPortSlots + 1>& OpenPortTable();
// The lowest free slot from `first` to 36, or 0.
int FreePortSlot(int first);
void InitPortTable();
// Whether a record is still in the table: a port object may outlive its record when the program closes every port
// at its end. The record is not looked at.
bool PortStillOpen(const TPortRec* rec);
// Closes every port still open, as the program does when it ends.
void ClosePortsAtExit();

}  // namespace comm
