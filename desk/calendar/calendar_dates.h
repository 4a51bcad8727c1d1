#pragma once

#include <cstdint>

// Dates of the Julian calendar up to 4 October 1582 and of the Gregorian calendar from 15 October 1582, for the years
// 1 to 65535.

namespace desk {

inline constexpr int kCalFirstYear = 1;
inline constexpr int kCalLastYear = 65535;
inline constexpr int kReformYear = 1582;
inline constexpr int kReformMonth = 10;
inline constexpr int kLastJulianDay = 4;  // of October 1582
inline constexpr int kFirstGregorianDay = 15;

struct CalDate {
    int year = 1;
    int month = 1;
    int day = 1;

    bool operator==(const CalDate&) const = default;
};

bool CalIsLeapYear(int year);
// 0 for a month outside 1 to 12.
int CalDaysInMonth(int month, int year);
// Whether the day is in the calendar: the days 5 to 14 of October 1582 are not.
bool CalDayExists(int day, int month, int year);
// From 1 on 1 January; the ten days that 1582 left out are not counted.
int CalDayOfYear(int day, int month, int year);
int CalLastDayOfYear(int year);
// The date of a day of the year, which may lie before or after the year itself.
CalDate CalDateOfDayOfYear(int dayOfYear, int year);
// Consecutive for consecutive days, across the reform too.
std::int32_t CalDayNumber(int day, int month, int year);
// 0 is Sunday.
int CalDayOfWeek(int day, int month, int year);
// The ISO week number for weeks from Monday; with `sundayBased`, the same rule for weeks from Sunday.
int CalWeekNumber(int day, int month, int year, bool sundayBased);

enum class EasterKind {
    Julian = 1,    // the Julian computus, as a Julian date
    Orthodox = 2,  // the Julian computus, as a Gregorian date
    Western = 3,   // the Gregorian computus
};

inline constexpr int kFirstEasterYear = 326;
inline constexpr int kLastEasterYear = 4099;

// Month × 256 + day; 0 where the computus does not reach: outside 326 to 4099, and for the Orthodox and Western
// Easters before 1583.
int EasterDate(int year, EasterKind kind);
// The Western (or, before 1583, the Julian) Easter of the year as a day of the year; 0 where there is none.
int WesternEasterDay(int year);
int OrthodoxEasterDay(int year);

}  // namespace desk

namespace desk {

// Moves within the years 1 to 65535, stopping at their ends, and over the days that the reform left out: a step
// forward into them lands on 15 October 1582, a step back on the 4th.
CalDate CalStepDays(CalDate date, int days);
// The day is cut to the length of the month.
CalDate CalStepMonths(CalDate date, int months);
CalDate CalStepYears(CalDate date, int years);

}  // namespace desk
