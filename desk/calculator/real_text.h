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

// A number such as "-12.345" with so many decimals, halves rounded away from 0. It works on the digits and so loses
// none, however many there are. Nothing for a text that is more than a sign, digits and a point.
std::optional<std::string> RoundDecimalText(std::string_view text, int decimals);

// "2.500" as "2.5", and "2.000" as "2".
std::string WithoutTrailingZeros(std::string fixed);

}  // namespace desk
