/*
 * Turns the fixed-width texts of a table's fields into what the user sees, and typed text back.
 * Both date directions take their order from `CountryOrder`, so a date shown by one can be read by
 * the other. The parsers return nothing for a value that cannot be stored.
 */
#include "desk/dbf/dbf_values.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "core/text/country.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/calculator/real_text.h"

namespace desk {
namespace {

constexpr int kStoredDateLength = 8;
constexpr int kCentury = 100;

// The values are subscripts in stored order, year first, so `CountryOrder` can index the parts
// directly.
enum DatePart { kYear, kMonth, kDay };

std::array<DatePart, 3> CountryOrder() {
    switch (core::CountrySettings().dateFormat) {
        case core::DateFormat::MonthDayYear: return {kMonth, kDay, kYear};
        case core::DateFormat::DayMonthYear: return {kDay, kMonth, kYear};
        default: return {kYear, kMonth, kDay};
    }
}

// The next run of digits, or 0.
std::int64_t TakeNumber(std::string_view& text) {
    const auto first = std::ranges::find_if(text, core::IsDigit);
    const auto last = std::find_if_not(first, text.end(), core::IsDigit);
    const std::int64_t number = core::ParseInt({first, last}).value_or(0);
    // The next call goes on behind this number: "12.5.99" gives 12, 5, 99, then 0.
    text = {last, text.end()};
    return number;
}

}  // namespace

std::string FormatDbfDate(std::string_view stored) {
    // Without the padding, `substr` would throw for an empty or short text.
    const std::string digits = core::PadRight(stored, kStoredDateLength);
    const std::array parts{digits.substr(0, 4), digits.substr(4, 2), digits.substr(6, 2)};
    const auto [first, second, third] = CountryOrder();
    const std::string& separator = core::CountrySettings().dateSeparator;
    return parts[first] + separator + parts[second] + separator + parts[third];
}

std::optional<std::string> ParseDbfDate(std::string_view typed, int thisYear) {
    std::array<std::int64_t, 3> parts{};
    for (const DatePart part : CountryOrder()) parts[part] = TakeNumber(typed);
    auto [year, month, day] = parts;
    if (year == 0 && month == 0 && day == 0) return core::FillStr(kStoredDateLength, ' ');
    // With `thisYear` 2024, 99 becomes 2099 and 5 becomes 2005.
    if (year < kCentury) year += thisYear / kCentury * kCentury;

    const std::string stored =
        core::IntToStrFill(year, 4, '0') + core::IntToStrFill(month, 2, '0') + core::IntToStrFill(day, 2, '0');
    // A part too wide for its place, such as day 123, lengthens the text and ends here, before the
    // casts.
    if (stored.size() != kStoredDateLength) return std::nullopt;
    const auto date = std::chrono::year(static_cast<int>(year)) / static_cast<int>(month) / static_cast<int>(day);
    return date.ok() ? std::optional(stored) : std::nullopt;
}

std::optional<std::string> FormatDbfNumber(std::string_view typed, int length, int decimals) {
    const std::string text = core::DelSpacesCopy(typed);
    const auto exact = RoundDecimalText(text, decimals);
    const std::string number = exact ? *exact : core::RealToStr(ParseReal(text).value_or(0), 0, decimals);
    // "12.50" gets one leading space in a field of 6 and is refused in a field of 4.
    return std::ssize(number) <= length ? std::optional(core::PadLeft(number, length)) : std::nullopt;
}

}  // namespace desk
