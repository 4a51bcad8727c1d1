#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian numbers inside the sectors of a FAT image. Callers keep their offsets inside the block.
namespace host::fat {

constexpr std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

constexpr std::uint32_t Get32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return Get16(bytes, offset) | std::uint32_t{Get16(bytes, offset + 2)} << 16;
}

constexpr void Put16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void Put32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    Put16(bytes, offset, value & 0xFFFF);
    Put16(bytes, offset + 2, value >> 16);
}

}  // namespace host::fat
