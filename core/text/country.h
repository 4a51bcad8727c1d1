#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

enum class DateFormat : std::uint16_t { MonthDayYear, DayMonthYear, YearMonthDay };
enum class TimeFormat : std::uint16_t { Hours12, Hours24 };
enum class CurrencyFormat : std::uint16_t { Before, After, BeforeWithBlank, AfterWithBlank, AtDecimalSeparator };

// The upper-case forms of the characters 80h to FFh.
using UpperCaseMap = std::array<std::uint8_t, 128>;

UpperCaseMap Cp866UpperCaseMap();

// How dates, times and numbers are written. A separator is one character or none.
struct TCountrySettings {
    DateFormat dateFormat = DateFormat::DayMonthYear;
    TimeFormat timeFormat = TimeFormat::Hours24;
    std::string dateSeparator = "-";
    std::string timeSeparator = ":";
    std::string thousandsSeparator = ",";
    std::string decimalSeparator = ".";
    std::string currencyDigits = "2";  // one digit
    std::string currencySymbol = "$";  // at most four characters
    CurrencyFormat currencyFormat = CurrencyFormat::Before;
    UpperCaseMap upperCase = Cp866UpperCaseMap();

    bool operator==(const TCountrySettings&) const = default;
};

// The settings in force. Whoever changes the case map calls `InitXlatTables`.
TCountrySettings& CountrySettings();

// The settings that the user's locale asks for.
TCountrySettings ReadCountryInfo();

}  // namespace core
