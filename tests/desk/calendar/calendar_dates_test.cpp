/*
 * Checks the calendar arithmetic behind weekdays, day numbers, week numbers and Easter, with
 * October 1582 as the change from the Julian to the Gregorian calendar. Fixed dates come first.
 * Then the ncal program, run through a pipe, serves as a second opinion over many centuries, and
 * those tests are skipped where it is missing.
 */
#include "desk/calendar/calendar_dates.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace desk {
namespace {

TEST(CalendarDates, KnownDatesAndTheReform) {
    // The arguments are day, month and year, and weekdays count from Sunday as 0, so 6 is a
    // Saturday.
    EXPECT_EQ(CalDayOfWeek(1, 1, 2000), 6);
    EXPECT_EQ(CalDayOfWeek(4, 10, 1582), 4);  // Thursday, and the next day is Friday the 15th
    EXPECT_EQ(CalDayOfWeek(15, 10, 1582), 5);
    // Day numbers run on without a gap, although the date jumps by ten days.
    EXPECT_EQ(CalDayNumber(15, 10, 1582), CalDayNumber(4, 10, 1582) + 1);
    EXPECT_EQ(CalLastDayOfYear(1582), 355);
    EXPECT_FALSE(CalDayExists(5, 10, 1582));
    EXPECT_TRUE(CalDayExists(15, 10, 1582));
    // 1500 is a leap year by the Julian rule. 1700 falls under the Gregorian one, which leaves out
    // centuries not divisible by 400.
    EXPECT_TRUE(CalIsLeapYear(1500));
    EXPECT_FALSE(CalIsLeapYear(1700));
    EXPECT_TRUE(CalIsLeapYear(2000));
    EXPECT_EQ(CalDaysInMonth(13, 2000), 0);
    // In 1582 the 4th of October is day 277, so day 278 is already the 15th.
    EXPECT_EQ(CalDateOfDayOfYear(278, 1582), (CalDate{1582, 10, 15}));
    // A number outside the year runs over into its neighbour: day 0 is the last day of 1999, and
    // day 367 of the leap year 2000 is the first of 2001.
    EXPECT_EQ(CalDateOfDayOfYear(0, 2000), (CalDate{1999, 12, 31}));
    EXPECT_EQ(CalDateOfDayOfYear(367, 2000), (CalDate{2001, 1, 1}));
    // A week belongs to the year that holds its Thursday. 1 January 2021 was a Friday and still
    // falls in week 53 of 2020.
    EXPECT_EQ(CalWeekNumber(1, 1, 2021, false), 53);
    EXPECT_EQ(CalWeekNumber(31, 12, 2024, false), 1);
}

TEST(CalendarDates, EasterOfKnownYearsAndOutsideTheComputus) {
    EXPECT_EQ(EasterDate(2024, EasterKind::Western), 3 * 256 + 31);
    EXPECT_EQ(EasterDate(2025, EasterKind::Western), 4 * 256 + 20);
    EXPECT_EQ(EasterDate(2024, EasterKind::Orthodox), 5 * 256 + 5);
    EXPECT_EQ(EasterDate(2025, EasterKind::Orthodox), 4 * 256 + 20);
    // Zero stands for no Easter: 1500 is before the Western rule, and 325 and 4100 lie just
    // outside the years covered.
    EXPECT_EQ(EasterDate(1500, EasterKind::Western), 0);
    EXPECT_EQ(EasterDate(325, EasterKind::Julian), 0);
    EXPECT_EQ(EasterDate(4100, EasterKind::Western), 0);
    EXPECT_EQ(WesternEasterDay(4100), 0);
    EXPECT_EQ(OrthodoxEasterDay(200), 0);
}

// ncal, where it is installed, judges the months, the week numbers and both Easters.
std::string RunNcal(const std::string& command) {
    // The deleter closes the pipe on each way out, and it is not called when popen gave null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get())) output += chunk.data();
    return output;
}

bool HaveNcal() { return RunNcal("command -v ncal 2>/dev/null").find("ncal") != std::string::npos; }

// "MM/DD/YY" as month × 256 + day.
int NcalEaster(const std::string& option, int year) {
    // The option -s IT makes ncal change calendars in October 1582, as the code under test does.
    const std::string out = RunNcal("ncal -s IT " + option + " " + std::to_string(year) + " 2>/dev/null");
    // Output too short for a date gives -1, which no Easter equals, so the comparison fails
    // instead of stoi throwing.
    if (out.size() < 5) return -1;
    return std::stoi(out.substr(0, 2)) * 256 + std::stoi(out.substr(3, 2));
}

TEST(CalendarDates, EastersAgreeWithNcalOverTheCenturies) {
    if (!HaveNcal()) GTEST_SKIP() << "ncal is not installed";
    // The step of 37 years keeps down the number of ncal runs, one or two for each year.
    for (int year = kFirstEasterYear; year <= kLastEasterYear; year += 37) {
        // Up to 1582 there is only the Julian Easter; from 1583 the Western and Orthodox ones are
        // checked separately.
        if (year < 1583) {
            EXPECT_EQ(EasterDate(year, EasterKind::Julian), NcalEaster("-e", year)) << year;
        } else {
            EXPECT_EQ(EasterDate(year, EasterKind::Western), NcalEaster("-e", year)) << year;
            EXPECT_EQ(EasterDate(year, EasterKind::Orthodox), NcalEaster("-o", year)) << year;
        }
    }
}

// ncal -M -w: a row per weekday from Monday, three columns per week, and the week numbers below.
TEST(CalendarDates, MonthsAndWeekNumbersAgreeWithNcal) {
    if (!HaveNcal()) GTEST_SKIP() << "ncal is not installed";
    const std::vector<std::pair<int, int>> months{{10, 1582}, {2, 1500}, {3, 326},   {1, 1583}, {12, 1700},
                                                  {2, 1900},  {1, 2021}, {12, 2024}, {1, 2027}, {2, 2100},
                                                  {12, 2399}, {1, 2400}, {12, 3000}, {1, 4099}};
    for (const auto& [month, year] : months) {
        std::istringstream out(RunNcal("ncal -s IT -M -w " + std::to_string(month) + " " + std::to_string(year)));
        std::string line;
        // The first line holds the month's title and is dropped.
        std::getline(out, line);
        std::vector<std::string> rows;
        while (std::getline(out, line)) rows.push_back(line);
        // Seven weekday rows and the row of week numbers are needed, since rows[7] is read below.
        ASSERT_GE(rows.size(), 8U) << month << "/" << year;
        std::vector<int> weekOfColumn;
        int days = 0;
        for (int weekday = 0; weekday < 7; ++weekday) {
            const std::string& row = rows[static_cast<std::size_t>(weekday)];
            // A cell is two characters wide and starts at 3 + 3 * column, after the weekday's
            // name: column 1 takes characters 6 and 7. Rows differ in length, so the end is
            // checked first.
            for (std::size_t column = 0; 3 + 3 * column + 2 <= row.size(); ++column) {
                const std::string cell = row.substr(3 + 3 * column, 2);
                if (cell == "  ") continue;
                const int day = std::stoi(cell);
                ++days;
                // Rows start on Monday but the function counts from Sunday: row 0 gives 1, and row
                // 6 gives 0.
                EXPECT_EQ(CalDayOfWeek(day, month, year), (weekday + 1) % 7) << day << "/" << month << "/" << year;
                EXPECT_TRUE(CalDayExists(day, month, year));
                const std::string weeks = rows[7];
                if (year > 1582 && 3 + 3 * column + 2 <= weeks.size() && weeks.substr(3 + 3 * column, 2) != "  ") {
                    EXPECT_EQ(CalWeekNumber(day, month, year, false), std::stoi(weeks.substr(3 + 3 * column, 2)))
                        << day << "/" << month << "/" << year;
                }
            }
        }
        int expected = 0;
        // Comparing the counts also catches a day that the code accepts but ncal does not print.
        // For October 1582 both must be 21.
        for (int day = 1; day <= 31; ++day) expected += CalDayExists(day, month, year) ? 1 : 0;
        EXPECT_EQ(days, expected) << month << "/" << year;
    }
}

}  // namespace
}  // namespace desk
