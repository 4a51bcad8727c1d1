/*
 * Does the arithmetic of a calendar that changes from Julian to Gregorian in October 1582.
 * CalDayOfYear takes the gap of that year into account, and day numbers, weekdays, week numbers
 * and the way back to a date are built on it. The Easter functions compute a day counted from the
 * start of March and pack it into month and day only at the end. The step functions change the
 * fields of a date and then let Settle bring the day back to one that exists.
 */
#include "desk/calendar/calendar_dates.h"

#include <algorithm>
#include <array>

namespace desk {

namespace {

constexpr std::array<int, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFirstGregorianYear = kReformYear + 1;
// 15 - 4 - 1 = 10 days.
constexpr int kReformGap = kFirstGregorianDay - kLastJulianDay - 1;
constexpr int kDaysInMarch = 31;
constexpr int kDaysInMarchAndApril = 61;

bool IsReformMonth(int month, int year) { return year == kReformYear && month == kReformMonth; }

int EasterFromMarchDays(int marchDays) {
    constexpr int kMarch = 3;
    if (marchDays <= kDaysInMarch) return kMarch * 256 + marchDays;
    // Day 35 of March is 4 April, packed as 4 * 256 + 4 = 1028.
    if (marchDays <= kDaysInMarchAndApril) return (kMarch + 1) * 256 + marchDays - kDaysInMarch;
    return (kMarch + 2) * 256 + marchDays - kDaysInMarchAndApril;
}

// The Sunday after the paschal full moon `fullMoon`, both counted in days of March.
int SundayAfter(int fullMoon, int centuryTerm, int year) {
    const int y = year % 100;
    // Adds 1 to 7 days, so a full moon on a Sunday moves Easter to the next one. The bracket
    // cannot go below 0, as each of the three terms taken from 20 is at most 6. Western Easter
    // 2024: full moon 25, terms 6, 0 and 2, hence 12 % 7 = 5 and 25 + 5 + 1 = 31 March.
    return fullMoon + ((20 - (fullMoon - 19) % 7 - centuryTerm - (y + y / 4) % 7) % 7) + 1;
}

int JulianMarchDays(int year) {
    const int golden = year % 19;
    const int fullMoon = (225 - 11 * golden) % 30 + 21;
    return SundayAfter(fullMoon, (40 - year / 100) % 7, year);
}

int GregorianMarchDays(int year) {
    const int century = year / 100;
    const int golden = year % 19;
    int epact = (century - 15) / 2 + 202 - 11 * golden;
    if (century > 26) --epact;
    if (century > 38) --epact;
    constexpr std::array kShiftedCenturies{21, 24, 25, 33, 36, 37};
    for (const int shifted : kShiftedCenturies) {
        if (century == shifted) --epact;
    }
    epact %= 30;
    int fullMoon = epact + 21;
    // These two exceptions keep the full moon at 18 April or earlier. In 1981 the epact is 29, the
    // moon moves from day 50 to 49, and Easter is 19 April; without the correction it would be the
    // 26th.
    if (epact == 29) --fullMoon;
    if (epact == 28 && golden > 10) --fullMoon;
    int term = (40 - century) % 4;
    if (term == 3) term = 4;
    if (term > 1) ++term;
    return SundayAfter(fullMoon, term, year);
}

int DayOfYearOfEaster(int year, EasterKind kind) {
    const int date = EasterDate(year, kind);
    return date == 0 ? 0 : CalDayOfYear(date % 256, date / 256, year);
}

}  // namespace

bool CalIsLeapYear(int year) {
    // The whole of 1582 still follows the Julian rule; 1500 is therefore a leap year and 1900 is
    // not.
    if (year < kFirstGregorianYear) return year % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CalDaysInMonth(int month, int year) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && CalIsLeapYear(year)) return 29;
    // October 1582 counts as 31 here, because its day numbers still run to 31. Loops over a month
    // need CalDayExists as well.
    return kMonthLengths[static_cast<std::size_t>(month - 1)];
}

bool CalDayExists(int day, int month, int year) {
    if (day < 1 || day > CalDaysInMonth(month, year)) return false;
    return !IsReformMonth(month, year) || day <= kLastJulianDay || day >= kFirstGregorianDay;
}

int CalDayOfYear(int day, int month, int year) {
    int result = day;
    for (int earlier = 1; earlier < month; ++earlier) result += CalDaysInMonth(earlier, year);
    // 4 October 1582 is day 277, and the 15th is 288 - 10 = 278, so the count has no hole. The day
    // is not checked, and a date inside the gap gives no useful number.
    if (year == kReformYear && (month > kReformMonth || (month == kReformMonth && day > kFirstGregorianDay - 1))) {
        result -= kReformGap;
    }
    return result;
}

int CalLastDayOfYear(int year) { return CalDayOfYear(31, 12, year); }

CalDate CalDateOfDayOfYear(int dayOfYear, int year) {
    while (dayOfYear < 1) dayOfYear += CalLastDayOfYear(--year);
    while (dayOfYear > CalLastDayOfYear(year)) dayOfYear -= CalLastDayOfYear(year++);
    int month = 1;
    while (month < 12 && dayOfYear >= CalDayOfYear(1, month + 1, year)) ++month;
    // Day 278 of 1582 falls in October, which begins at 274. That makes it the fifth day there,
    // and the gap turns 5 into 15.
    int day = dayOfYear - CalDayOfYear(1, month, year) + 1;
    if (IsReformMonth(month, year) && day > kLastJulianDay) day += kReformGap;
    return {year, month, day};
}

std::int32_t CalDayNumber(int day, int month, int year) {
    const std::int32_t y = year - 1;
    std::int32_t number = y * 365 + y / 4;
    // For 1583, y is 1582 and the correction is 15 - 3 - 2 = 10, just the days left out. In 1582
    // itself CalDayOfYear has already removed them, so the correction must not start a year
    // earlier.
    if (y >= kReformYear) number -= y / 100 - y / 400 - 2;
    return number + CalDayOfYear(day, month, year);
}

int CalDayOfWeek(int day, int month, int year) { return static_cast<int>((CalDayNumber(day, month, year) + 5) % 7); }

int CalWeekNumber(int day, int month, int year, bool sundayBased) {
    constexpr int kThursday = 4;
    int d = CalDayOfYear(day, month, year);
    int w = CalDayOfWeek(day, month, year);
    if (w == 0 && !sundayBased) w = 7;
    // A week belongs to the year that holds its Thursday, so the date is moved to that day, over
    // the year's end if need be. Tuesday 31 December 2024 is day 366, becomes 368, and so day 2 of
    // 2025.
    if (w < kThursday) {
        d += kThursday - w;
        if (d > CalLastDayOfYear(year)) d -= CalLastDayOfYear(year++);
    } else if (w > kThursday) {
        d -= w - kThursday;
        if (d <= 0) d += CalLastDayOfYear(--year);
    }
    // The remainder is the number of days from 1 January to the first Thursday. For 2025, which
    // begins on a Wednesday, it is 1, and day 2 gives (2 - 1) / 7 + 1 = week 1.
    return (d - (11 - CalDayOfWeek(1, 1, year)) % 7) / 7 + 1;
}

int EasterDate(int year, EasterKind kind) {
    if (year < kFirstEasterYear || year > kLastEasterYear) return 0;
    if (kind != EasterKind::Julian && year < kFirstGregorianYear) return 0;
    switch (kind) {
        case EasterKind::Julian: return EasterFromMarchDays(JulianMarchDays(year));
        case EasterKind::Orthodox: {
            const int century = year / 100;
            // The distance between the calendars grows by a day in each century year that 400 does
            // not divide: 2024 gives 10 + 4 - 1 = 13. The years 1583 to 1599 need the fixed 10, as
            // the formula would give 9.
            const int shift = year <= 1600 ? 10 : 10 + (century - 16) - (century - 16) / 4;
            return EasterFromMarchDays(JulianMarchDays(year) + shift);
        }
        case EasterKind::Western: return EasterFromMarchDays(GregorianMarchDays(year));
    }
    return 0;
}

int WesternEasterDay(int year) {
    return DayOfYearOfEaster(year, year < kFirstGregorianYear ? EasterKind::Julian : EasterKind::Western);
}

int OrthodoxEasterDay(int year) {
    return DayOfYearOfEaster(year, year < kFirstGregorianYear ? EasterKind::Julian : EasterKind::Orthodox);
}

}  // namespace desk

namespace desk {

namespace {

constexpr CalDate kFirstDate{kCalFirstYear, 1, 1};
constexpr CalDate kLastDate{kCalLastYear, 12, 31};

bool Before(const CalDate& a, const CalDate& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

// A day that the reform left out becomes the nearest one in the direction of the step.
CalDate Settle(CalDate date, bool forward) {
    // 29 February moved to a common year becomes the 28th. This runs before the test below, so
    // that a failure there can only mean the gap of 1582.
    date.day = std::min(date.day, CalDaysInMonth(date.month, date.year));
    if (!CalDayExists(date.day, date.month, date.year)) date.day = forward ? kFirstGregorianDay : kLastJulianDay;
    return date;
}

CalDate Clamp(CalDate date) {
    if (Before(date, kFirstDate)) return kFirstDate;
    if (Before(kLastDate, date)) return kLastDate;
    return date;
}

}  // namespace

CalDate CalStepDays(CalDate date, int days) {
    // The end is recognised by equality, so the date passed in must already lie within the
    // calendar's years. The loop goes day by day, and its cost grows with the number of days.
    for (; days > 0 && date != kLastDate; --days) {
        if (++date.day > CalDaysInMonth(date.month, date.year)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
        date = Settle(date, true);
    }
    for (; days < 0 && date != kFirstDate; ++days) {
        if (--date.day < 1) {
            if (--date.month < 1) {
                date.month = 12;
                --date.year;
            }
            date.day = CalDaysInMonth(date.month, date.year);
        }
        date = Settle(date, false);
    }
    return date;
}

CalDate CalStepMonths(CalDate date, int months) {
    // Months are counted from year 0, so a step over New Year needs no special case: January 2024
    // less one is 24287, which is 2023 and month 12.
    const int index = date.year * 12 + date.month - 1 + months;
    const CalDate stepped{index / 12, index % 12 + 1, date.day};
    // The year is tested before Settle because a negative index would also give a month outside 1
    // to 12.
    if (stepped.year < kCalFirstYear) return kFirstDate;
    if (stepped.year > kCalLastYear) return kLastDate;
    return Clamp(Settle(stepped, months > 0));
}

CalDate CalStepYears(CalDate date, int years) {
    const CalDate stepped{date.year + years, date.month, date.day};
    if (stepped.year < kCalFirstYear) return kFirstDate;
    if (stepped.year > kCalLastYear) return kLastDate;
    return Settle(stepped, years > 0);
}

}  // namespace desk
