/*
 * Translates the host's locale into country settings and holds the one set in force.
 * `ReadCountryInfo` builds a fresh value and leaves the current set alone, so a caller has to
 * assign the result to `CountrySettings()` for it to count.
 */
#include "core/text/country.h"

#include <algorithm>
#include <numeric>

#include "host/locale.h"

namespace core {
namespace {

constexpr std::size_t kMaxCurrencySymbol = 4;

// A null character means no separator. It must become an empty string, since a string holding the
// null would still be inserted between digits.
std::string Separator(char c) { return c == '\0' ? "" : std::string(1, c); }

DateFormat DateFormatOf(const host::LocaleFormats& locale) {
    switch (locale.dateOrder) {
        case host::DateOrder::MonthDayYear: return DateFormat::MonthDayYear;
        case host::DateOrder::YearMonthDay: return DateFormat::YearMonthDay;
        default: return DateFormat::DayMonthYear;
    }
}

CurrencyFormat CurrencyFormatOf(const host::LocaleFormats& locale) {
    if (locale.currencyFollows) return locale.currencySpaced ? CurrencyFormat::AfterWithBlank : CurrencyFormat::After;
    return locale.currencySpaced ? CurrencyFormat::BeforeWithBlank : CurrencyFormat::Before;
}

}  // namespace

UpperCaseMap Cp866UpperCaseMap() {
    struct Run {
        int small;
        int capital;
        int count;
    };
    constexpr std::array kRuns{Run{0xA0, 0x80, 16}, Run{0xE0, 0x90, 16}, Run{0xF1, 0xF0, 1},
                               Run{0xF3, 0xF2, 1},  Run{0xF5, 0xF4, 1},  Run{0xF7, 0xF6, 1}};
    constexpr int kFirstCode = 0x80;

    UpperCaseMap map;
    std::iota(map.begin(), map.end(), kFirstCode);
    // The map is indexed by the code less 80h. In the second run E5h has index 65h and receives
    // 95h; codes outside the runs stay their own capitals.
    for (const auto& [small, capital, count] : kRuns) {
        const auto first = map.begin() + (small - kFirstCode);
        std::iota(first, first + count, capital);
    }
    return map;
}

TCountrySettings& CountrySettings() {
    static TCountrySettings settings;
    return settings;
}

TCountrySettings ReadCountryInfo() {
    const host::LocaleFormats locale = host::ReadLocaleFormats();
    // The digit count is held to one digit because `FormatCurrency` reads just the first
    // character, and 12 would pass for 1. No case map is given, so `upperCase` takes its cp866
    // default.
    return {.dateFormat = DateFormatOf(locale),
            .timeFormat = locale.clock24 ? TimeFormat::Hours24 : TimeFormat::Hours12,
            .dateSeparator = Separator(locale.dateSeparator),
            .timeSeparator = Separator(locale.timeSeparator),
            .thousandsSeparator = Separator(locale.thousandsSeparator),
            .decimalSeparator = Separator(locale.decimalSeparator),
            .currencyDigits = std::to_string(std::clamp(locale.currencyDigits, 0, 9)),
            .currencySymbol = locale.currency.substr(0, kMaxCurrencySymbol),
            .currencyFormat = CurrencyFormatOf(locale)};
}

}  // namespace core
