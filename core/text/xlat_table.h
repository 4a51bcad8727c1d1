#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {

// The image of every character code.
using XlatTable = std::array<std::uint8_t, 256>;

constexpr XlatTable MakeIdentityTable() {
    XlatTable table{};
    for (std::size_t code = 0; code < table.size(); ++code) table[code] = static_cast<std::uint8_t>(code);
    return table;
}

// Of several codes with one image the last wins, and an image that no code has leads back to 0.
constexpr XlatTable MakeInverseTable(const XlatTable& table) {
    XlatTable inverse{};
    for (std::size_t code = 1; code < table.size(); ++code) inverse[table[code]] = static_cast<std::uint8_t>(code);
    return inverse;
}

constexpr char XlatChar(char c, const XlatTable& table) {
    return static_cast<char>(table[static_cast<std::uint8_t>(c)]);
}

void XlatBuffer(std::span<std::uint8_t> bytes, const XlatTable& table);
[[nodiscard]] std::string XlatStr(std::string_view text, const XlatTable& table);

}  // namespace core
