/*
 * Checks how the rules of an INI file's [Calendar] section mark the days of one month. A context
 * gives the date shown and the language; the answer holds a class for each day and weekday, and
 * the texts for the chosen day only. Most tests pass rules as lines through Marks, and the last
 * reads the program's default QV.INI.
 */
#include "desk/calendar/holiday_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tui/tui_test.h"

namespace desk {
namespace {

// The day names are two letters each, starting from Sunday.
RuleContext Shown(int year, int month, int day) {
    RuleContext context;
    context.year = year;
    context.month = month;
    context.day = day;
    context.language = "English";
    context.languageDayNames = "SuMoTuWeThFrSa";
    return context;
}

// Puts the rules between other sections and after a setting that is not a rule. A rule read from
// outside [Calendar] would add its own class or text and break the expectations.
DayMarks Marks(std::vector<std::string> rules, const RuleContext& context) {
    std::vector<std::string> lines{"[Panels]", "1 JAN=1,Not a calendar rule", "[Calendar]", "ShowOnStartup=on"};
    lines.insert(lines.end(), rules.begin(), rules.end());
    lines.insert(lines.end(), {"[Clock]", "2 JAN=1,After the section"});
    return ApplyHolidayRules(lines, context);
}

TEST(HolidayRules, DateAndEasterRulesMarkTheirDays) {
    const DayMarks march =
        Marks({"1 JAN=1,New Year", "ROMAN -2=2,Good Friday", "ROMAN=1,Easter,Spring"}, Shown(2024, 3, 29));
    // Days are indexed from 0. Easter 2024 is 31 March, at index 30, and the rule with -2 marks
    // the 29th, at index 28.
    EXPECT_EQ(march.dayClass[28], 2);
    EXPECT_EQ(march.dayClass[30], 1);
    EXPECT_EQ(march.info, (std::vector<std::string>{"Good Friday"}));

    // Both Easters fall on 20 April 2025. Class 1 wins over 3, but the texts of both rules are
    // listed, in the order of the rules.
    const DayMarks easter = Marks({"ROMAN=1,Easter,Spring", "ORTHODOX=3,Orthodox Easter"}, Shown(2025, 4, 20));
    EXPECT_EQ(easter.dayClass[19], 1);
    EXPECT_EQ(easter.info, (std::vector<std::string>{"Easter", "Spring", "Orthodox Easter"}));

    const DayMarks january = Marks({"1 JAN=1,New Year"}, Shown(2024, 1, 1));
    EXPECT_EQ(january.dayClass[0], 1);
    EXPECT_EQ(january.dayClass[1], 0);
    EXPECT_EQ(january.info, (std::vector<std::string>{"New Year"}));
}

TEST(HolidayRules, WeekdayRulesAndClassesThatMeet) {
    const DayMarks sundays = Marks({"SU=3,Sunday"}, Shown(2024, 6, 2));
    // A weekday rule sets the class of the weekday, where index 0 is Sunday.
    EXPECT_EQ(sundays.weekdayClass[0], 3);
    EXPECT_EQ(sundays.info, (std::vector<std::string>{"Sunday"}));
    EXPECT_TRUE(Marks({"SU=3,Sunday"}, Shown(2024, 6, 3)).info.empty());

    // A number before a weekday picks one in the month: -1 MO is the last Monday, 27 May, and 2 SU
    // the second Sunday, 12 May. The class may be left out, as for Memorial Day.
    const DayMarks memorial = Marks({"-1 MO MAY=Memorial Day", "2 SU MAY=2,Mother's Day"}, Shown(2024, 5, 27));
    EXPECT_EQ(memorial.info, (std::vector<std::string>{"Memorial Day"}));
    EXPECT_EQ(memorial.dayClass[11], 2);  // 12 May 2024

    // A month may be given by name or by number, and here the lower class wins although its rule
    // comes second.
    const DayMarks both = Marks({"25 DEC=3,Christmas", "25 12=2,Christmas Day"}, Shown(2024, 12, 1));
    EXPECT_EQ(both.dayClass[24], 2);
}

TEST(HolidayRules, YearsLanguagesAndTheDefault) {
    RuleContext context = Shown(2024, 7, 4);
    // The default appears only when no rule gives a text for the day, and it is split at commas
    // like a rule's text.
    context.defaultInfo = "Nothing today,really";
    // An asterisk leaves one end of the range of years open: 1776-* runs from 1776 on, and *-1775
    // ends with 1775.
    EXPECT_EQ(Marks({"4 JUL 1776-*=1,Independence Day"}, context).info, (std::vector<std::string>{"Independence Day"}));
    EXPECT_EQ(Marks({"4 JUL *-1775=1,Too early", "4 JUL RUSSIAN=1,Not this language"}, context).info,
              (std::vector<std::string>{"Nothing today", "really"}));
    EXPECT_EQ(Marks({"4 * ENGLISH=1,Every fourth"}, context).dayClass[3], 1);
    // Malformed rules are passed over, so only the two lines of the default remain.
    EXPECT_TRUE(Marks({"NOT A RULE=1,x", "32 JUL=1,x", "0 MO=1,x"}, context).info.size() == 2);
}

TEST(HolidayRules, NoEasterIsMarkedWhereTheComputusDoesNotReach) {
    // The year 4200 is past the last Easter that is computed, so an offset such as -1 has no day
    // to count from either.
    const DayMarks marks = Marks({"ROMAN=1,Easter", "ORTHODOX -1=1,x"}, Shown(4200, 1, 1));
    for (const auto dayClass : marks.dayClass) EXPECT_EQ(dayClass, 0);
    EXPECT_TRUE(marks.info.empty());
}

TEST(HolidayRules, TheReformGapIsNeverMarked) {
    // The rule names each day of the month, yet the 5th to the 14th must stay at 0, while the 4th
    // and the 15th on either side are marked.
    const DayMarks marks = Marks({"* OCT 1582=1,Reform"}, Shown(1582, 10, 15));
    for (int day = 5; day <= 14; ++day) EXPECT_EQ(marks.dayClass[static_cast<std::size_t>(day - 1)], 0) << day;
    EXPECT_EQ(marks.dayClass[3], 1);
    EXPECT_EQ(marks.dayClass[14], 1);
}

// Reads the default rules from their file on drive Z:, so these expectations depend on the
// contents of that file.
class DefaultRules : public test::TuiTest {
protected:
    static DayMarks MarksOf(const RuleContext& context) {
        return ApplyHolidayRulesOfFile("Z:\\program\\defaults\\QV.INI", context);
    }
};

TEST_F(DefaultRules, TheFirstQvIniMarksTheHolidaysAndBothEasters) {
    const DayMarks easter = MarksOf(Shown(2025, 4, 20));
    EXPECT_EQ(easter.info, (std::vector<std::string>{"Easter Sunday", "Orthodox Easter"}));
    // With Easter on the 20th, Good Friday is the 18th, at index 17, and Easter Monday the 21st,
    // at index 20.
    EXPECT_EQ(easter.dayClass[17], 2);  // Good Friday
    EXPECT_EQ(easter.dayClass[20], 2);  // Easter Monday
    EXPECT_EQ(MarksOf(Shown(2024, 12, 25)).info, (std::vector<std::string>{"Christmas Day"}));
    EXPECT_EQ(MarksOf(Shown(2024, 1, 1)).dayClass[0], 1);
    EXPECT_TRUE(MarksOf(Shown(2024, 6, 3)).info.empty());
}

}  // namespace
}  // namespace desk
