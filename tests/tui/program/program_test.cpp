/*
 * Checks what the program and its desktop do as a whole: arranging and cycling windows, queueing
 * events, passing messages to every view, starting the saver and writing status reports. Windows
 * are opened on the fixture's desktop, a command or event is sent, and then bounds, titles,
 * counters or files are compared. Tests that reuse the desktop close its windows or clear the
 * recorded events between rounds. The desktop is 80 columns by 23 rows, which the expected bounds
 * rest on.
 */
#include <functional>

#include "core/files/directories.h"
#include "core/screen/screen.h"
#include "resources/tui/commands.h"
#include "tests/support/tui/probe_view.h"
#include "tests/support/tui/tui_test.h"
#include "tui/program/all_views.h"
#include "tui/program/message_window.h"
#include "tui/views/window.h"

namespace tui {
namespace {

using core::TRect;
using test::ProbeView;

// Adds nothing to TWindow; its different type is what makes it another kind when windows are
// cycled.
class OtherWindow : public TWindow {
public:
    using TWindow::TWindow;
};

class Program : public test::TuiTest {
protected:
    // From back to front.
    std::vector<TRect> Arranged(int count, CommandId command) {
        desktop.CloseAllWindows();
        for (int opened = 0; opened < count; ++opened) Open<TWindow>(kBounds, "")->options.Set(Option::Tileable);
        SendCommand(&program, command);
        std::vector<TRect> bounds;
        // At(1) is the front window, so counting down from the last index begins with the one at
        // the back.
        for (int index = count; index >= 1; --index) bounds.push_back(desktop.At(index)->GetBounds());
        return bounds;
    }

    static constexpr TRect kBounds{2, 2, 22, 10};
};

// The key is one that a terminal under tmux cannot send, so the menu gives the same.
TEST_F(Program, TheStatusDumpComesFromItsKeyAndFromTheMenu) {
    core::Directories().start = "C:\\";
    for (const TEvent& asked : {TEvent::OfKey(host::Key::CtrlShiftGrave), TEvent::OfCommand(Cmd::DumpStatus)}) {
        // The answer to the box is queued first, because HandleEvent does not return until the box
        // is closed.
        terminal.WaitFor("Status dumped to QV.ERR").Press("Enter");
        TEvent event = asked;
        program.HandleEvent(event);
        EXPECT_TRUE(event.Empty());
    }
    core::Directories() = {};
    const std::string report = drive.Read("QV.ERR");
    const std::string record = "\r\nERR :00\r\nADDR:00000000\r\n";
    const std::size_t first = report.find(record);
    ASSERT_NE(first, report.npos) << report;
    // A second record after the first shows that the report is appended and does not replace the
    // file.
    EXPECT_NE(report.find(record, first + 1), report.npos);
}

TEST_F(Program, TilesAndCascades) {
    // Five windows make columns of two and three. Edges are rounded down: 23 / 2 gives 11, and
    // thirds of 23 give 7 and 15. With columns first, thirds of 80 give 26 and 53.
    EXPECT_EQ(Arranged(5, Cmd::Tile),
              (std::vector<TRect>{{0, 0, 40, 11}, {0, 11, 40, 23}, {40, 0, 80, 7}, {40, 7, 80, 15}, {40, 15, 80, 23}}));
    EXPECT_EQ(Arranged(3, Cmd::Tile), (std::vector<TRect>{{0, 0, 80, 7}, {0, 7, 80, 15}, {0, 15, 80, 23}}));
    desktop.tileColumnsFirst = true;
    EXPECT_EQ(Arranged(3, Cmd::Tile), (std::vector<TRect>{{0, 0, 26, 23}, {26, 0, 53, 23}, {53, 0, 80, 23}}));
    EXPECT_EQ(Arranged(2, Cmd::Cascade), (std::vector<TRect>{{0, 0, 80, 23}, {1, 1, 80, 23}}));
    // The twentieth window would begin at 19, 19 and have only four rows left, so the whole
    // cascade is given up and each window keeps its bounds.
    EXPECT_EQ(Arranged(20, Cmd::Cascade), std::vector(20, kBounds));
}

TEST_F(Program, CyclesThroughWindowsByKind) {
    // The order of opening is a, B, C, d, so each case starts from d. Small letters are TWindow
    // and capitals OtherWindow: the only other window of d's kind is a, whichever way one goes,
    // while the other kind gives B forwards and C backwards.
    const std::pair<CommandId, const char*> cases[] = {{Cmd::Next, "a"},          {Cmd::Prev, "C"},
                                                       {Cmd::NextOfKind, "a"},    {Cmd::PrevOfKind, "a"},
                                                       {Cmd::NextOtherKind, "B"}, {Cmd::PrevOtherKind, "C"}};
    for (const auto& [command, title] : cases) {
        desktop.CloseAllWindows();
        Open<TWindow>(kBounds, "a");
        Open<OtherWindow>(kBounds, "B");
        Open<OtherWindow>(kBounds, "C");
        Open<TWindow>(kBounds, "d");
        SendCommand(&desktop, command);
        EXPECT_EQ(static_cast<TWindow*>(desktop.current)->title, title) << Number(command);
    }
}

TEST_F(Program, SavedBoundsAreScaledOrGiveTheWholeDesktop) {
    // The second argument is the size of the desktop that the bounds were saved on. From 40 by 46
    // to 80 by 23, columns double and rows halve: 10 to 30 becomes 20 to 60, and 23 becomes 11.5,
    // rounded up to 12. An empty size means no scaling.
    EXPECT_EQ(FitBoundsToDesktop({10, 0, 30, 23}, {40, 46}), TRect(20, 0, 60, 12));
    EXPECT_EQ(FitBoundsToDesktop(kBounds, {}), kBounds);
    // Halving the width leaves ten columns, and the next bounds begin at column 90, right of the
    // desktop; both give the whole desktop instead.
    EXPECT_EQ(FitBoundsToDesktop({0, 0, 20, 8}, {160, 23}), desktop.GetExtent());
    EXPECT_EQ(FitBoundsToDesktop({90, 0, 120, 8}, {}), desktop.GetExtent());
}

TEST_F(Program, TheBackgroundShowsTheStartupScreenInItsPlace) {
    core::ScreenImage& saved = core::Screen().startupScreen.emplace();
    saved.Reset({40, 3});
    // Row 2 of the saved image must appear on row 2 of the screen, although the desktop itself
    // begins a row lower.
    saved.Row(2)[1].ch = '$';
    desktop.DrawView();
    EXPECT_EQ(terminal.Row(2), " $");
}

TEST_F(Program, AFullQueueDropsItsOldestEvent) {
    constexpr CommandId kFirst{60000};
    for (int offset = 0; offset < 16; ++offset) program.PutCommand(kFirst + offset);
    Play();
    // The queue holds 15 events, so the sixteenth pushes out the first and the rest keep their
    // order.
    ASSERT_EQ(program.unhandledCommands.size(), 15u);
    EXPECT_EQ(program.unhandledCommands.front(), kFirst + 1);
}

TEST_F(Program, PollingNeverSleeps) {
    const host::Duration before = terminal.clock.Monotonic();
    TEvent event;
    desktop.PollEvent(event);
    EXPECT_TRUE(event.Empty());
    EXPECT_EQ(terminal.clock.Monotonic(), before);
}

TEST_F(Program, AViewThatIsNotValidIsNeverShown) {
    ProbeView view;
    view.valid = false;
    EXPECT_EQ(program.ExecDialog(view), Cmd::Cancel);
    auto window = std::make_unique<ProbeView>();
    window->valid = false;
    EXPECT_EQ(program.InsertWindow(std::move(window)), nullptr);
}

TEST_F(Program, NeitherSaverNorIdleProgramStartsDuringLongWork) {
    // Each pass moves the clock on and polls once, so no real time goes by.
    const auto pass = [&](int seconds) {
        terminal.clock.Advance(seconds * host::kSecond);
        TEvent event;
        program.PollEvent(event);
    };
    program.saverMinutes = 1;
    pass(55);
    EXPECT_EQ(program.saversStarted, 0);
    pass(10);
    EXPECT_EQ(program.saversStarted, 1);
    {
        const BusyScope busy;
        // Long enough for either to start, yet the sum stays at the one saver from before. The
        // idle time still counts: one second after the scope ends, the idle program runs.
        pass(4000);
        EXPECT_EQ(program.saversStarted + program.idleProgramsRun, 1);
    }
    pass(1);
    EXPECT_EQ(program.idleProgramsRun, 1);
}

TEST_F(Program, MessagesToAllViewsGiveTheAnswer) {
    int seen = 0;
    for (int answer : {1, 2}) {
        Open<ProbeView>()->onEvent = [&seen, answer](TEvent& event) {
            if (!event.IsCommand(Cmd::RereadDirectory)) return;
            ++seen;
            event.Answer(answer);
        };
    }
    // MessageAllViews goes on after an answer, so both views count and the result is that of the
    // view opened first. CommandAllViews stops at the first answer, the 2 of the front view, and
    // the count rises by just one.
    EXPECT_EQ(MessageAllViews(EventKind::Command, Cmd::Reread).Number(), 1);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(CommandAllViews(Cmd::RereadDirectory).Number(), 2);
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(CommandAllViews(Cmd::Reread));
}

// The focused window is a view of the desktop too, and a window asked twice would ask its user twice.
TEST_F(Program, MessagesToAllViewsReachEachWindowOnce) {
    std::vector<ProbeView*> windows;
    for (const char fill : {'a', 'b'}) windows.push_back(Open<ProbeView>(TRect(1, 1, 2, 2), fill, Option::Selectable));
    ASSERT_EQ(desktop.current, windows.back());

    const std::function<void()> sends[] = {
        [] { MessageAllViews(EventKind::Command, Cmd::Close); },
        [] { MessageAllViews(EventKind::Broadcast, Cmd::Close); },
        [] { MessageAllViewsUntilHandled(EventKind::Command, Cmd::Close); },
        [] { MessageAllViewsUntilHandled(EventKind::Broadcast, Cmd::Close); },
        [] { CommandAllViews(Cmd::Close); },
    };
    for (std::size_t index = 0; index < std::size(sends); ++index) {
        SCOPED_TRACE(index);
        // Events from opening the windows and from the previous way of sending would spoil the
        // count.
        for (ProbeView* window : windows) window->events.clear();
        sends[index]();
        for (ProbeView* window : windows) EXPECT_EQ(window->events.size(), 1U);
    }
}

TEST_F(Program, AMessageWindowLeavesTheFocusAloneAndGoesWithItsHolder) {
    const TWindow* window = Open<TWindow>(kBounds, "");
    const std::string before = terminal.Text();
    // The window lives as long as the returned holder, so the result has to be kept; dropping it
    // would take the message away at once.
    auto message = ShowMessageWindow("Reading");
    EXPECT_TRUE(terminal.Shows("Reading"));
    EXPECT_TRUE(window->GetState(State::Focused));
    message.reset();
    EXPECT_EQ(terminal.Text(), before);
}

// A terminal under tmux cannot send the key, so its menu item gives the same report.
TEST_F(Program, TheStatusKeyAppendsAReportToQvErrAndSaysWhetherItCould) {
    struct Case {
        std::string start;
        bool byMenu;
        std::string_view said;
    };
    // The directory "start" exists and "gone" does not, so the third report has nowhere to go and
    // the box must say so.
    for (const Case& c :
         {Case{"Z:\\start\\", false, "Status dumped to QV.ERR"}, Case{"Z:\\start\\", true, "Status dumped to QV.ERR"},
          Case{"Z:\\gone\\", false, "The status could not be written to QV.ERR"}}) {
        SCOPED_TRACE(c.start + (c.byMenu ? " by menu" : " by key"));
        core::Directories().start = c.start;
        // Starts as false, so the case also fails if the step that looks for the text never runs.
        bool shown = false;
        if (c.byMenu) {
            program.PutCommand(Cmd::DumpStatus);
        } else {
            terminal.Press("Ctrl+Shift+Grave");
        }
        terminal.Then([&] { shown = terminal.Shows(c.said); }).Press("Enter");
        Play();
        EXPECT_TRUE(shown);
    }
    const std::string log = home.Read("start/QV.ERR");
    const std::string_view report = "ERR :00\r\nADDR:00000000\r\n";
    const std::size_t first = log.find(report);
    ASSERT_NE(first, std::string::npos);
    // Key and menu each leave a report, and the second must stand behind the first in the same
    // file.
    EXPECT_NE(log.find(report, first + 1), std::string::npos);
}

}  // namespace
}  // namespace tui
