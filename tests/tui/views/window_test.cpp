/*
 * Checks one window, and the scroll bar in its frame, through what a user does and sees: keys and
 * mouse events go in, and bounds, values and rows of the screen come out. The fixture opens the
 * window before the test body starts, so it has number 1. Mouse positions are screen cells, one
 * row below the desktop's own coordinates.
 */
#include "tui/views/window.h"

#include <climits>

#include "resources/tui/commands.h"
#include "tests/support/tui/probe_view.h"
#include "tests/support/tui/tui_test.h"
#include "tui/settings.h"
#include "tui/views/scroll_bar.h"

namespace tui {
namespace {

using core::TRect;

class Windows : public test::TuiTest {
protected:
    // Presses at `from`, moves with the button held, and releases at `to`.
    void Drag(core::TPoint from, core::TPoint to) {
        terminal.Mouse(from.x, from.y, MouseButton::Left).Mouse(to.x, to.y, MouseButton::Left).Mouse(to.x, to.y, {});
        Play();
    }

    static constexpr TRect kBounds{0, 0, 30, 8};
    // Turns false when the window closes, which the mouse test relies on.
    ViewRef<TWindow> window = Open<TWindow>(kBounds, "Notes");
};

TEST_F(Windows, TheFrameShowsTitleNumberIconsAndJoins) {
    // The frame draws the probe's border lines at column 8 and row 3 of the window, and joins them
    // to its own.
    window->Insert(std::make_unique<test::ProbeView>(TRect(1, 1, 8, 3), ' ', Option::Framed));
    window->DrawView();
    EXPECT_EQ(terminal.Row(1), "╔═[1]═══╤══ Notes ═══════[↑]═╗");
    EXPECT_EQ(terminal.Row(4), "╟───────┘                    ║");
    EXPECT_EQ(terminal.Row(8), "╚═══════════════════════════─┘");

    UiSettings().poorFrames = true;
    window->DrawView();
    EXPECT_EQ(terminal.Row(4), "║───────┘                    ║");

    // The new window makes the first one inactive, which takes its icons and double lines away.
    // Its own long title must leave room for the zoom icon.
    Open<TWindow>(TRect(0, 10, 30, 18), std::string(200, 'n'));
    EXPECT_EQ(terminal.Row(1), "┌──1────┬── Notes ───────────┐");
    EXPECT_TRUE(terminal.Row(11).ends_with("═[↑]═╗"));
}

// With the fixture's window as 1, more[i] gets number i + 2 up to 9; the tenth window gets 0.
// Closing more[2] frees number 4.
TEST_F(Windows, NumbersAreReusedAsSoonAsAWindowCloses) {
    std::vector<TWindow*> more;
    for (int count = 0; count < 9; ++count) more.push_back(Open<TWindow>(kBounds, ""));
    EXPECT_EQ(more[7]->number, 9);
    EXPECT_EQ(more[8]->number, 0);
    more[2]->Close();
    EXPECT_EQ(Open<TWindow>(kBounds, "")->number, 4);

    Press("Ctrl+Shift+1");
    EXPECT_EQ(desktop.current, window);
}

TEST_F(Windows, TheMouseMovesResizesZoomsAndCloses) {
    const std::string empty = terminal.Row(12);
    Drag({15, 1}, {25, 6});
    EXPECT_EQ(window->GetBounds(), TRect(10, 5, 40, 13));
    // The corner is pulled far to the left, but the width stops at 16 columns: 10 + 16 = 26.
    Drag({39, 13}, {0, 15});
    EXPECT_EQ(window->GetBounds(), TRect(10, 5, 26, 15));

    terminal.DoubleClick(17, 6).Then([&] { EXPECT_EQ(window->GetBounds(), desktop.GetExtent()); });
    // Column 76 is the zoom icon of a window 80 wide; column 13 is the close icon of the restored
    // one, three cells from its left edge.
    terminal.Click(76, 1).Then([&] { EXPECT_EQ(window->GetBounds(), TRect(10, 5, 26, 15)); }).Click(13, 6);
    Play();
    EXPECT_FALSE(window);
    EXPECT_EQ(terminal.Row(12), empty);
}

TEST_F(Windows, TheKeysMoveAndResizeAndEscUndoesIt) {
    program.PutCommand(Cmd::Resize);
    // Ctrl+Right moves by 8 columns and Down by one row; the Shift keys add one column and one row
    // to the size.
    Press("Ctrl+Right Down Shift+Right Shift+Down Enter");
    EXPECT_EQ(window->GetBounds(), TRect(8, 1, 39, 10));

    program.PutCommand(Cmd::Resize);
    terminal.Press("End PgDn").Then([&] { EXPECT_EQ(window->GetBounds().b, desktop.size); });
    Press("Esc");
    EXPECT_EQ(window->GetBounds(), TRect(8, 1, 39, 10));
}

TEST_F(Windows, AFullWidthZoomFollowsTheScreenAndEndsWithAnyZoom) {
    window->ZoomFullWidth();
    terminal.Resize({100, 25});
    Play();
    // The side borders lie one column outside the screen.
    EXPECT_EQ(window->GetBounds(), TRect(-1, 0, 101, 23));
    window->Zoom();
    EXPECT_EQ(window->GetBounds(), kBounds);
}

TEST_F(Windows, AWindowAtTheEdgeStaysInReachOfASmallerScreenAndGoesBackAfter) {
    // Moves by 64 columns and 23 rows, but the top stops at row 22, the last of the desktop.
    // Column 64 is outside the smaller screens below.
    Drag({15, 1}, {79, 24});
    const TRect dragged = window->GetBounds();
    ASSERT_EQ(dragged.a.y, desktop.size.y - 1);  // only the title shows
    for (const host::ScreenSize size : {host::ScreenSize{40, 12}, host::ScreenSize{60, 12}, host::ScreenSize{40, 18}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        terminal.Resize(size);
        Play();
        EXPECT_TRUE(desktop.GetExtent().Contains(window->GetBounds().a));
        terminal.Resize({80, 25});
        Play();
        EXPECT_EQ(window->GetBounds(), dragged);
    }
}

TEST_F(Windows, AScrollBarFollowsKeysClicksAndItsThumb) {
    TScrollBar* bar = window->StandardScrollBar(BarOption::HandleKeyboard);
    EXPECT_TRUE(terminal.Shows("◄▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓►"));
    // 24 track cells starting at column 3 share a range of 230, so a cell stands for 10.
    bar->SetParams(0, 0, 230, 20, 1);

    Press("Right Ctrl+Right");
    EXPECT_EQ(bar->value, 21);
    // A page forward from 21 gives 41, and the left arrow gives 40, with the thumb at column 7.
    terminal.Click(20, 8).Click(2, 8);
    Play();
    EXPECT_EQ(bar->value, 40);
    // Six cells to the right add 60, though the mouse is one row off the bar. Released far away,
    // as in the next drag, the thumb returns to its old value.
    Drag({7, 8}, {13, 9});
    EXPECT_EQ(bar->value, 100);
    Drag({13, 8}, {20, 20});
    EXPECT_EQ(bar->value, 100);
}

TEST_F(Windows, AScrollBarSpansTheWholeRangeOfItsValue) {
    TScrollBar* bar = window->StandardScrollBar(BarOption::HandleKeyboard);
    // The range is wider than an int, and value plus page would pass INT_MAX; the value must stop
    // at the end.
    bar->SetParams(INT_MAX - 1, INT_MIN, INT_MAX, 20, 1);
    Press("Ctrl+Right");
    EXPECT_EQ(bar->value, INT_MAX);
    EXPECT_TRUE(terminal.Shows("▒■►"));
}

}  // namespace
}  // namespace tui
