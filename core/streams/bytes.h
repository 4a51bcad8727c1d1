#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

// The same memory seen as bytes or as text.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::span<std::uint8_t> AsWritableBytes(std::span<char> text) {
    return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The little-endian number at an offset of a block, or 0 when it does not lie wholly inside.
template <std::integral T>
constexpr T GetLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset = 0) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t{bytes[offset + i]} << (8 * i);
    return static_cast<T>(value);
}

// Stores a little-endian number at an offset of a block; nothing is stored when it would not lie wholly inside.
template <std::integral T>
constexpr void PutLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, std::type_identity_t<T> value) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
}

}  // namespace core
