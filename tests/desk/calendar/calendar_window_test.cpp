/*
 * Drives the calendar window through keys and through its month view, and reads the result from
 * the selected date or the terminal's text. It covers the gap of October 1582, the first and last
 * years, the texts of holiday rules from QV.INI, and a window saved to a stream and loaded again.
 */
#include "desk/calendar/calendar_window.h"

#include "core/streams/memory_stream.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

class Calendar : public test::AppTest {
protected:
    TCalendarWindow* Window() { return desktop.Find<TCalendarWindow>(); }
    // Follows Window() without a check, so a calendar must be open.
    TMonthView& Month() { return *Window()->MonthView(); }
    // Needed between a direct SelectDate and a look at the terminal, because no key is pressed
    // that would bring the screen up to date.
    void Redraw() { Play(); }
};

TEST_F(Calendar, TheReformMonthSkipsTenDays) {
    OpenCalendar();
    Month().SelectDate({1582, 10, 4});
    Redraw();
    EXPECT_TRUE(terminal.Shows("October       1582")) << terminal.Text();
    EXPECT_TRUE(terminal.Shows("3 ► 4◄ 15  16 ")) << terminal.Text();
    EXPECT_FALSE(terminal.Shows(" 5 "));
    Press("Right");
    EXPECT_EQ(Month().Selected(), (CalDate{1582, 10, 15}));
    Press("Left");
    EXPECT_EQ(Month().Selected(), (CalDate{1582, 10, 4}));
    Month().SelectDate({1582, 9, 10});
    // A month later would be 10 October 1582, which does not exist, so the first day after the gap
    // is chosen.
    Press("PgDn");
    EXPECT_EQ(Month().Selected(), (CalDate{1582, 10, 15}));
}

TEST_F(Calendar, NavigationStopsAtTheEndsOfItsYears) {
    OpenCalendar();
    // Dates here are year, month, day. A move past either end stops at the first or last day, and
    // a day the new month lacks becomes its last one: 31 January goes to 29 February in 2024.
    const std::tuple<CalDate, const char*, CalDate> cases[] = {
        {{1, 1, 20}, "PgUp", {1, 1, 1}},
        {{1, 1, 1}, "Left", {1, 1, 1}},
        {{65535, 12, 31}, "Right", {65535, 12, 31}},
        {{65535, 12, 2}, "Ctrl+PgDn", {65535, 12, 31}},
        {{2024, 2, 29}, "Ctrl+PgDn", {2025, 2, 28}},
        {{2024, 1, 31}, "PgDn", {2024, 2, 29}},
        {{2024, 12, 28}, "Down", {2025, 1, 4}},
        {{2024, 3, 1}, "-", {2024, 2, 29}},
    };
    for (const auto& [from, key, to] : cases) {
        Month().SelectDate(from);
        Press(key);
        EXPECT_EQ(Month().Selected(), to) << key << " from " << from.day << "." << from.month << "." << from.year;
    }
    Press("Esc");
    EXPECT_FALSE(Window());
}

TEST_F(Calendar, ShowsTheRulesOfTheSelectedDayAndRotatesManyLines) {
    // The rules must be in the file before the calendar opens. The second one carries four texts,
    // more than the window shows at once.
    WriteOwnFile("QV.INI", "[Calendar]\nSU=3,Sunday\n1 JAN=1,New Year,one,two,three\n");
    OpenCalendar();
    Month().SelectDate({2024, 6, 2});
    Redraw();
    EXPECT_TRUE(terminal.Shows("Sunday")) << terminal.Text();
    Month().SelectDate({2024, 6, 3});
    Redraw();
    EXPECT_FALSE(terminal.Shows("Sunday"));

    Month().SelectDate({2024, 1, 1});
    ASSERT_EQ(Month().Marks().info.size(), 4U);
    Redraw();
    EXPECT_TRUE(terminal.Shows("New Year"));
    EXPECT_FALSE(terminal.Shows("three"));
    // One update moves the lines on: New Year leaves the window and three comes into it.
    Month().PeriodicUpdate();
    Redraw();
    EXPECT_FALSE(terminal.Shows("New Year"));
    EXPECT_TRUE(terminal.Shows("three"));
}

TEST_F(Calendar, ComesBackOnItsDate) {
    RegisterCalendar();
    OpenCalendar();
    Month().SelectDate({1999, 12, 31});
    core::TMemoryStream stream;
    stream.Put(Window());
    Window()->Close();
    EXPECT_FALSE(Window());

    // Reading must begin where the window was written, so the stream is rewound.
    stream.Seek(0);
    program.InsertWindow(stream.Get<TCalendarWindow>());
    ASSERT_TRUE(Window());
    EXPECT_EQ(Month().Selected(), (CalDate{1999, 12, 31}));
    TCalendarWindow* loaded = Window();
    // Opening the calendar again must keep the loaded window instead of putting another in its
    // place.
    OpenCalendar();
    EXPECT_EQ(Window(), loaded);
}

}  // namespace
}  // namespace desk
