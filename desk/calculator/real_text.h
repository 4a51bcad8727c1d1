#pragma once

#include <optional>
#include <string>
#include <string_view>

// Real numbers as text and back, whatever the locale.

namespace desk {

// A decimal number after any blanks, with an optional sign and exponent and nothing behind it.
std::optional<long double> ParseReal(std::string_view text);

// " 2.50000000000000E+0003": 23 characters, the first a blank or the minus sign.
std::string ScientificStr(long double value);

// "2.500" as "2.5", and "2.000" as "2".
std::string WithoutTrailingZeros(std::string fixed);

}  // namespace desk
