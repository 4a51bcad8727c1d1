#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/numbers.h"

namespace test {

// A stored form written out by hand: pairs of hexadecimal digits, with blanks wherever they help the eye.
inline std::vector<std::uint8_t> HexBytes(std::string_view digits) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] == ' ') continue;
        const int high = core::HexDigitValue(digits[i]).value();
        bytes.push_back(static_cast<std::uint8_t>(16 * high + core::HexDigitValue(digits.at(++i)).value()));
    }
    return bytes;
}

}  // namespace test
