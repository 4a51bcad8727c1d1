/*
 * Writes dates and times by reading the country settings anew on each call, so a changed setting
 * shows at once. The file list field is the date field with the time added, and the "current"
 * routines pass the host's local time to the same formatters. Field widths hold because numbers
 * are cut to two digits and separators to one character.
 */
#include "core/time/date_text.h"

#include <cstdlib>

#include "core/text/country.h"
#include "core/text/numbers.h"

namespace core {
namespace {

constexpr int kNoon = 12;

bool Uses12Hours() { return CountrySettings().timeFormat == TimeFormat::Hours12; }

// Hour 13 becomes 1 and 12 stays 12, but midnight stays 0 and is not shown as 12.
int ShownHour(int hour) { return Uses12Hours() && hour > kNoon ? hour - kNoon : hour; }

// A fixed field keeps the place of a separator even where the country has none.
char FieldSeparator(const std::string& separator) { return separator.empty() ? ' ' : separator.front(); }

// The remainder is taken before the sign is dropped: 1999 gives "99", 2005 gives "05".
std::string LastTwoDigits(int value, char fill = '0') { return IntToStrFill(std::abs(value % 100), 2, fill); }

}  // namespace

std::string TimeToStr(int hour, int minute, int second) {
    const std::string& separator = CountrySettings().timeSeparator;
    std::string text = TwoDigitStr(ShownHour(hour)) + separator + TwoDigitStr(minute) + separator + TwoDigitStr(second);
    if (Uses12Hours()) text += hour < kNoon ? "am" : "pm";
    return text;
}

std::string FormatDate(const host::CalendarTime& time, bool century) {
    const char separator = FieldSeparator(CountrySettings().dateSeparator);
    const std::string year = (century ? LastTwoDigits(time.year / 100) : "") + LastTwoDigits(time.year);
    const std::string month = LastTwoDigits(time.month);
    switch (CountrySettings().dateFormat) {
        case DateFormat::MonthDayYear: return month + separator + LastTwoDigits(time.day) + separator + year;
        case DateFormat::YearMonthDay: return year + separator + month + separator + LastTwoDigits(time.day);
        // The day is filled with a blank only here, where it opens the field.
        default: return LastTwoDigits(time.day, ' ') + separator + month + separator + year;
    }
}

std::string FormatDateTimeEx(const host::CalendarTime& time, bool century) {
    std::string field = FormatDate(time, century) + ' ' + LastTwoDigits(ShownHour(time.hour), ' ') +
                        FieldSeparator(CountrySettings().timeSeparator) + LastTwoDigits(time.minute);
    if (Uses12Hours()) field += time.hour < kNoon ? 'a' : 'p';
    return field;
}

std::string CurrentDateStr() { return FormatDate(host::LocalNow(), true); }

std::string CurrentTimeStr() {
    // One reading serves the three parts; separate readings could straddle a change of minute.
    const host::CalendarTime now = host::LocalNow();
    return TimeToStr(now.hour, now.minute, now.second);
}

}  // namespace core
