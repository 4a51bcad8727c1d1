/*
 * Converts between long doubles and decimal text, and rounds or trims numbers that are already
 * text. Parsing and scientific output rest on the charconv functions, with the differences in sign
 * and exponent format handled around them. The rounding never goes through a floating-point value.
 */
#include "desk/calculator/real_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/text/strings.h"

namespace desk {

std::optional<long double> ParseReal(std::string_view text) {
    while (!text.empty() && core::IsBlank(text.front())) text.remove_prefix(1);
    // from_chars refuses a leading plus. In "+-5" the plus stays, so that the text fails instead
    // of being read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    // Without this, from_chars would also accept words such as "inf" and "nan".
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

    // The value must be finite, since the text of an infinity has no exponent to take apart. For
    // 2500 the exponent arrives as "+03" and is padded to "+0003".
    const std::size_t exponent = text.find('e');
    return (value < 0 ? "-" : " ") + text.substr(0, exponent) + 'E' + text[exponent + 1] +
           core::PadLeft(text.substr(exponent + 2), kExponentDigits, '0');
}

std::optional<std::string> RoundDecimalText(std::string_view text, int decimals) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));

    // A leading 0 takes the carry, and one digit more than is wanted decides the rounding.
    std::string digits = '0' + std::string(text.substr(0, point)) + core::PadRight(fraction, decimals + 1, '0');
    if (!std::ranges::all_of(digits, core::IsDigit)) return std::nullopt;
    const std::size_t length = 1 + point + decimals;
    const bool roundUp = digits[length] >= '5';
    digits.resize(length);
    if (roundUp) {
        // "9.996" to two decimals is "09996" here, cut to "0999"; the carry passes the nines and
        // stops at the leading 0, giving "1000" and then "10.00".
        const std::size_t last = digits.find_last_not_of('9');
        ++digits[last];
        std::fill(digits.begin() + last + 1, digits.end(), '0');
    }

    const std::size_t first = digits.find_first_not_of('0');
    if (decimals > 0) digits.insert(1 + point, ".");
    // Leading zeros go, but one digit stays before the point: "00.3" becomes "0.3". When all
    // digits are 0 the minus is dropped, so "-0.001" gives "0.00".
    return (negative && first != digits.npos ? "-" : "") + digits.substr(std::min(first, point));
}

std::string WithoutTrailingZeros(std::string fixed) {
    // Without a point the zeros belong to the integer, and "100" must not become "1".
    if (fixed.find('.') != fixed.npos) {
        fixed.erase(fixed.find_last_not_of('0') + 1);
        if (fixed.ends_with('.')) fixed.pop_back();
    }
    return fixed == "-0" ? "0" : fixed;
}

}  // namespace desk
