#include "desk/calculator/real_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/text/strings.h"

namespace desk {

std::optional<long double> ParseReal(std::string_view text) {
    while (!text.empty() && core::IsBlank(text.front())) text.remove_prefix(1);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    if (text.find_first_not_of("0123456789.eE+-") != text.npos) return std::nullopt;

    long double value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::string ScientificStr(long double value) {
    constexpr int kDecimals = 14;
    constexpr int kExponentDigits = 4;

    std::array<char, 32> buffer;
    char* const first = buffer.data();
    char* const last =
        std::to_chars(first, first + buffer.size(), std::fabs(value), std::chars_format::scientific, kDecimals).ptr;
    const std::string text(first, last);

    const std::size_t exponent = text.find('e');
    return (value < 0 ? "-" : " ") + text.substr(0, exponent) + 'E' + text[exponent + 1] +
           core::PadLeft(text.substr(exponent + 2), kExponentDigits, '0');
}

std::string WithoutTrailingZeros(std::string fixed) {
    if (fixed.find('.') != fixed.npos) {
        fixed.erase(fixed.find_last_not_of('0') + 1);
        if (fixed.ends_with('.')) fixed.pop_back();
    }
    return fixed == "-0" ? "0" : fixed;
}

}  // namespace desk
