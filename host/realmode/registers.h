/*
 * Holds the plain values that callers and real-mode services exchange: far addresses, a register
 * set and interrupt numbers. High and Low split a register into its halves, and MakeWord joins
 * them again.
 */
#pragma once

#include <cstdint>

namespace host {

constexpr std::uint8_t Low(std::uint16_t word) { return static_cast<std::uint8_t>(word); }
constexpr std::uint8_t High(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
constexpr std::uint16_t MakeWord(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

// An address in real-mode memory.
struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;

    // Reaches 10FFEFh for FFFF:FFFF, past the first megabyte, so the sum needs 32 bits.
    constexpr std::uint32_t LinearAddress() const { return segment * 16U + offset; }
    constexpr bool IsNull() const { return LinearAddress() == 0; }
    // Compares the parts, not the place: 0070:0010 and 0071:0000 both lie at 710h but are unequal.
    constexpr bool operator==(const FarPointer&) const = default;
};

// What goes into a real-mode service, and what comes back.
struct TRealModeRegs {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    std::uint16_t si = 0;
    std::uint16_t di = 0;
    std::uint16_t ds = 0;
    std::uint16_t es = 0;
    bool carry = false;

    constexpr bool operator==(const TRealModeRegs&) const = default;
};

enum class Interrupt : std::uint8_t {
    Equipment = 0x11,
    MemorySize = 0x12,
    Disk = 0x13,
    Serial = 0x14,
    System = 0x15,
    Dos = 0x21,
    DosIdle = 0x28,
    Multiplex = 0x2F,
    Ems = 0x67,
};

}  // namespace host
