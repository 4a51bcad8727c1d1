#pragma once

#include <cstdint>
#include <span>

namespace core {

constexpr std::uint32_t kCrc32Start = 0xFFFFFFFF;

// Adds bytes to a running CRC-32 of IEEE 802.3. The caller supplies the start value and any final inversion.
std::uint32_t UpdateCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes);

}  // namespace core
