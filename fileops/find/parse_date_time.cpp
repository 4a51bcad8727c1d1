/*
 * Turns a typed date with an optional time into a packed time, using the separators and field
 * order of the country settings. ParseDateTime splits the text at the first blank; ReadTime and
 * ReadDate fill the same moment, and if either refuses its part the result is 0.
 */
#include "fileops/find/parse_date_time.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/text/country.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

using namespace core;

namespace fileops {
namespace {

constexpr std::size_t kMaxTimeLength = 10;
constexpr int kHalfDay = 12;
constexpr int kLastDay = 31;
constexpr int kLastMonth = 12;
constexpr int kFirstShortYear = 80;

// Removes the text before the separator, and the separator.
std::optional<int> TakeField(std::string_view& text, std::string_view separator) {
    const std::size_t end = text.find(separator);
    // An empty separator would be found at once at position 0, so it is refused. On failure the
    // text is left untouched.
    if (separator.empty() || end == std::string_view::npos) return std::nullopt;
    const int field = StrToInt(text.substr(0, end));
    text.remove_prefix(end + separator.size());
    return field;
}

bool ReadTime(std::string_view typed, host::CalendarTime& moment) {
    const std::string compact = UpStrCopy(DelSpacesCopy(typed.substr(0, kMaxTimeLength)));
    // No time is valid, and leaves the moment's time fields as they were.
    if (compact.empty()) return true;

    std::string_view text = compact;
    const auto hour = TakeField(text, CountrySettings().timeSeparator);
    if (!hour) return false;
    moment.hour = *hour;

    // With the M gone, "PM" and "P" are handled alike.
    if (text.ends_with('M')) text.remove_suffix(1);
    if (text.ends_with('A') || text.ends_with('P')) {
        // 12 counts as 0 before the half day is added: 12:15a gives hour 0, 12:15p gives 12 and
        // 6:30p gives 18. An hour such as 18 with a P stays 18.
        if (moment.hour == kHalfDay) moment.hour = 0;
        if (text.ends_with('P') && moment.hour < kHalfDay) moment.hour += kHalfDay;
        text.remove_suffix(1);
    }
    moment.minute = StrToInt(text);
    return true;
}

// 79 becomes 2079, 80 becomes 1980, and 100 or more is taken as typed.
int WithCentury(int year) {
    if (year < kFirstShortYear) return year + 2000;
    return year < 100 ? year + 1900 : year;
}

bool ReadDate(std::string_view text, host::CalendarTime& moment) {
    const TCountrySettings& country = CountrySettings();
    const auto first = TakeField(text, country.dateSeparator);
    const auto second = TakeField(text, country.dateSeparator);
    if (!first || !second) return false;

    // Read as day, month, year and then swapped into place: 98-12-31 in year-first order starts
    // with day 98 and year 31, and the swap puts both right.
    int day = *first, month = *second, year = StrToInt(text);
    if (country.dateFormat == DateFormat::MonthDayYear) std::swap(day, month);
    if (country.dateFormat == DateFormat::YearMonthDay) std::swap(day, year);
    moment.year = WithCentury(year);
    moment.month = month;
    moment.day = day;
    return day >= 0 && day <= kLastDay && month >= 0 && month <= kLastMonth;
}

}  // namespace

PackedTime ParseDateTime(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::size_t blank = std::min(text.find(' '), text.size());
    // Without a blank, both positions end at the text's size, so the time is empty and substr
    // stays in range.
    const std::string_view time = text.substr(std::min(blank + 1, text.size()));

    host::CalendarTime moment;
    return ReadTime(time, moment) && ReadDate(text.substr(0, blank), moment) ? PackTime(moment) : 0;
}

}  // namespace fileops
