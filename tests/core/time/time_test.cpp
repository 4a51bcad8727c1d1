/*
 * Checks tick timers on a scripted clock, conversions between Unix times, day numbers and calendar
 * dates, arithmetic on moments, and date text that depends on the country settings. The clock,
 * time zone and country are set by objects local to a test, which must exist before the calls that
 * depend on them.
 */
#include <gtest/gtest.h>

#include "core/time/date_text.h"
#include "core/time/dates.h"
#include "core/time/tick_timer.h"
#include "tests/support/core/scoped_country.h"
#include "tests/support/host/scoped_time_zone.h"
#include "tests/support/host/scripted_clock.h"

namespace core {
namespace {

using host::CalendarTime;

TEST(TickTimer, ExpiresAfterItsLastTickWhateverTheDateDoes) {
    test::ScriptedClock clock;
    // A timer that was never set counts as expired.
    EXPECT_TRUE(TimerExpired(TTickTimer{}));

    const TTickTimer timer = NewTimerSecs(10);
    clock.SetLocalTime({2030, 1, 1});
    // Ten seconds are 182 ticks. After exactly 182 one tick still remains, and the timer expires
    // on the 183rd; the jump of the date does not matter.
    clock.AdvanceTicks(182);
    EXPECT_FALSE(TimerExpired(timer));
    DelayTicks(0);
    EXPECT_EQ(RemainingTicks(timer), 1);
    DelayTicks(1);
    EXPECT_TRUE(TimerExpired(timer));
    EXPECT_EQ(ElapsedSecs(timer), 10);
    // A longer request is cut to one day of ticks, and the extra one is the last tick that must
    // pass.
    EXPECT_EQ(RemainingTicks(NewTimer(2'000'000)), kTicksPerDay + 1);
}

TEST(Dates, UnixTimesKeepYearsThatThePackedFormCannot) {
    // Seconds are rounded down to even ones, so 23:59:59 becomes 23:59:58.
    EXPECT_EQ(UnixToDateTime(86'399), (CalendarTime{1970, 1, 1, 23, 59, 58}));
    // Times before 1970 must round towards the past; rounding towards zero would give 1 January
    // 1970.
    EXPECT_EQ(UnixToDateTime(-1), (CalendarTime{1969, 12, 31, 23, 59, 58}));
    EXPECT_EQ(UnixToDateTime(4'107'542'400), (CalendarTime{2100, 3, 1}));

    // In this notation the sign is reversed: XST-3 lies three hours ahead of UTC, so 14:07:09 UTC
    // becomes 17:07:08 below.
    const test::ScopedTimeZone zone("XST-3");  // entries' times are shown in local time, as files' are
    // Times out of range go to the nearest end of the packed form: 1 January 1980 here, and 31
    // December 2107, 23:59:58 on the next line.
    EXPECT_EQ(UnixToPackedTime(0), 0x00210000U);
    EXPECT_EQ(UnixToPackedTime(INT64_MAX), 0xFF9FBF7DU);
    EXPECT_EQ(UnpackTime(UnixToPackedTime(920'642'829)), (CalendarTime{1999, 3, 5, 17, 7, 8}));
}

TEST(Dates, DayNumbersCountFromTheFirstOf1900AndKnowTheCenturies) {
    // 1900 is not a leap year, so day 58 is 28 February and day 59 is 1 March. A negative day
    // gives an empty date, and a huge one stops at the end of 9999.
    const std::pair<std::int64_t, CalendarTime> cases[] = {
        {0, {1900, 1, 1}},      {58, {1900, 2, 28}},     {59, {1900, 3, 1}},
        {25'567, {1970, 1, 1}}, {73'107, {2100, 2, 28}}, {73'108, {2100, 3, 1}},
        {65'535, {2079, 6, 6}}, {-1, {0, 0, 0}},         {INT64_MAX, {9999, 12, 31}},
    };
    for (const auto& [day, date] : cases) EXPECT_EQ(DayNumberToDate(day), date) << day;
}

TEST(Dates, MovingAMomentKeepsItsSecondsWithinTheDay) {
    EXPECT_EQ(AddToDayTime({10, 100}, 0, -200), (TDayTime{9, 86'300}));
    // 100 - 86,600 is -86,500 seconds, so two days are borrowed: -86,500 + 172,800 = 86,300.
    EXPECT_EQ(AddToDayTime({10, 100}, 0, -86'600), (TDayTime{8, 86'300}));
    EXPECT_EQ(AddToDayTime({10, 86'399}, 2, 1), (TDayTime{13, 0}));
    EXPECT_EQ(AddToDayTime(kUnixEpoch, 0, 86'400LL * 365 + 5), (TDayTime{25'932, 5}));
}

TEST(DateText, FollowsTheCountry) {
    const CalendarTime moment{1999, 3, 5, 14, 7};
    const test::ScopedCountry country({.timeFormat = TimeFormat::Hours12, .dateSeparator = "."});
    EXPECT_EQ(FormatDateTime(moment), " 5.03.99  2:07p");
    EXPECT_EQ(FormatDateTimeEx(moment, true), " 5.03.1999  2:07p");
    EXPECT_EQ(TimeToStr(0, 5, 9), "00:05:09am");
    EXPECT_EQ(TimeToStr(12, 0, 0), "12:00:00pm");

    // The whole record is replaced, so fields not named here return to their defaults, among them
    // the 24-hour clock.
    CountrySettings() = {.dateFormat = DateFormat::MonthDayYear};
    EXPECT_EQ(FormatDateTime(moment), "03-05-99 14:07");
    CountrySettings() = {.dateFormat = DateFormat::YearMonthDay, .dateSeparator = ""};
    EXPECT_EQ(FormatDateTimeEx(moment, true), "1999 03 05 14:07");
}

}  // namespace
}  // namespace core
