#pragma once

#include <optional>
#include <string>
#include <string_view>

// The texts of a table's fields, as they are shown and as they are stored.

namespace desk {

// A stored date in the country's order, with its separator.
std::string FormatDbfDate(std::string_view stored);

// The stored form of a date typed in the country's order; a year below 100 lies in the century of `thisYear`. Three
// zeros, or no numbers at all, are no date. Nothing for a day that does not exist.
std::optional<std::string> ParseDbfDate(std::string_view typed, int thisYear);

// The stored form of a typed number, which keeps all its digits. What is no number is 0. Nothing when it does not fit.
std::optional<std::string> FormatDbfNumber(std::string_view typed, int length, int decimals);

}  // namespace desk
