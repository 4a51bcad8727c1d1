#pragma once

#include <cstdint>
#include <string>

namespace host {

enum class DateOrder : std::uint8_t { MonthDayYear, DayMonthYear, YearMonthDay };

// How the user writes dates, times, numbers and money, in cp866. The defaults stand where no locale is set.
struct LocaleFormats {
    DateOrder dateOrder = DateOrder::DayMonthYear;
    bool clock24 = true;
    char dateSeparator = '.';
    char timeSeparator = ':';
    char thousandsSeparator = ',';
    char decimalSeparator = '.';
    std::string currency = "$";
    int currencyDigits = 2;
    bool currencyFollows = false;  // The symbol stands after the amount.
    bool currencySpaced = false;   // A blank parts the two.
};

// The formats of the locale that the environment names.
LocaleFormats ReadLocaleFormats();

}  // namespace host
