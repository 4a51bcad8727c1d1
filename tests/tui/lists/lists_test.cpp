/*
 * Checks list boxes, a scroller and a long scroll bar by playing keys and mouse events and reading
 * back focus, position and screen. The fixture shows a dialog with one vertical bar, which several
 * of the views share, so a move in the view has to appear in the bar and the other way round.
 * Screen rows in the mouse scripts lie one below the rows in the views' bounds.
 */
#include "resources/tui/commands.h"
#include "tests/support/tui/dialog_test.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/lists/scroller.h"
#include "tui/lists/sorted_list_box.h"
#include "tui/views/scroll_bar.h"

namespace test {
namespace {

using namespace core;
using namespace tui;

class Numbers : public TListViewer {
public:
    Numbers(const TRect& bounds, int columns, TScrollBar* bar) : TListViewer(bounds, columns, nullptr, bar) {}

    std::string GetText(int item) const override { return "#" + std::to_string(item); }
    void SelectItem(int item) override { chosen = item; }

    int chosen = -1;
};

class ListTest : public DialogTest {
protected:
    ListTest() { Show(); }

    TScrollBar* bar = Add<TScrollBar>({40, 2, 41, 12});
};

TEST_F(ListTest, KeysStopAtTheEndsOfAnyRange) {
    auto* list = Add<Numbers>({2, 2, 40, 12}, 3, bar);
    // Ten rows in three columns show 30 items. Right moves by a column, so 22 would become 32 and
    // stops at 24, the last of 25. End goes to the last item shown, not the last of the range. The
    // INT32_MAX case would overflow an int if a page were added before the limit is checked.
    const std::tuple<int, int, const char*, int> cases[] = {
        {25, 22, "Right", 24},     {25, 3, "Left", 0},        {100, 0, "End", 29},
        {100, 0, "PgDn Home", 10}, {100, 0, "Ctrl+PgDn", 99}, {INT32_MAX, INT32_MAX - 3, "PgDn End", INT32_MAX - 1},
    };
    for (const auto& [range, from, keys, to] : cases) {
        list->SetRange(range);
        list->FocusItem(from);
        Press(keys);
        EXPECT_EQ(list->focused, to) << keys;
        EXPECT_EQ(bar->value, to) << keys;
        EXPECT_TRUE(terminal.Shows("#" + std::to_string(to))) << keys;
    }
}

TEST_F(ListTest, TheMouseFocusesScrollsAndChooses) {
    auto* list = Add<Numbers>({2, 2, 40, 12}, 1, bar);
    list->SetRange(3);
    terminal.DoubleClick(5, 10);
    Play();
    EXPECT_EQ(list->chosen, -1);

    list->SetRange(100);
    // The list's first item is on row 3, so row 7 is item 4, which the double click chooses. The
    // click on the bar's lower arrow then moves the focus to 5 without choosing.
    terminal.DoubleClick(5, 7).Click(40, 12);
    Play();
    EXPECT_EQ(list->chosen, 4);
    EXPECT_EQ(list->focused, 5);

    // Holding the button below the list keeps it scrolling; letting go once "#12" shows leaves the
    // focus there.
    terminal.Mouse(5, 12, MouseButton::Left).Mouse(5, 15, MouseButton::Left).WaitFor("#12").Mouse(5, 15, {});
    Play();
    EXPECT_EQ(list->focused, 12);
}

struct Job {
    std::string name;
    // The unique_ptr makes Job movable but not copyable, so the test compiles only while the list
    // moves its items.
    std::unique_ptr<int> size;
};

TEST_F(ListTest, TypedItemsAreEditedWithTheFocusKeptAmongThem) {
    auto* jobs = Add<TListBoxOf<Job>>({2, 2, 40, 12}, 1, nullptr, &Job::name);
    EXPECT_FALSE(jobs->RemoveFocused());
    for (const char* name : {"copy", "move", "pack"}) jobs->InsertItem(jobs->Count(), {name, nullptr});
    // The focus is on the last item inserted, "pack", which cannot go further down. Moving it up
    // gives copy, pack, move, with "pack" still focused, so Down reaches "move".
    EXPECT_FALSE(jobs->MoveFocused(1));
    EXPECT_TRUE(jobs->MoveFocused(-1));
    Press("Down");
    EXPECT_EQ(jobs->RemoveFocused()->name, "move");
    EXPECT_EQ(jobs->FocusedItem()->name, "pack");
    Play();
    EXPECT_FALSE(terminal.Shows("move"));
}

TEST_F(ListTest, TypingGoesToTheFirstItemThatBeginsSo) {
    auto* list = Add<TSortedListBox>({2, 2, 40, 12}, 1, bar);
    // Case is ignored, and a letter that matches nothing is dropped: in "m a x i" the x is skipped
    // and "mai" finds main.c. A dot jumps to the extension, and Down ends the search, so that z
    // starts a new one.
    const std::pair<const char*, const char*> cases[] = {
        {"m", "main.c"},     {"M A k", "Makefile"},       {"m a x i", "main.c"}, {"m a k Backspace", "main.c"},
        {"m . h", "main.h"}, {"m y Space n", "my notes"}, {"m Down z", "zoo"},
    };
    for (const auto& [keys, found] : cases) {
        list->NewList({"a", "main.c", "main.h", "Makefile", "my files", "my notes", "zoo"});
        Press(keys);
        EXPECT_EQ(*list->FocusedItem(), found) << keys;
    }
}

TEST_F(ListTest, AScrollerFollowsItsBarAndItsOwnSize) {
    auto* scroller = Add<TScroller>({2, 2, 40, 12}, nullptr, bar);
    scroller->SetLimit(80, 100);
    // Without a horizontal bar x stays 0. The lowest position is the limit less the height: 100 -
    // 10 = 90, and 87 once the view is 13 rows high.
    scroller->ScrollTo(5, 500);
    EXPECT_EQ(scroller->delta, (TPoint{0, 90}));
    scroller->GrowTo(38, 13);
    EXPECT_EQ(scroller->delta.y, 87);
}

// Notes what a long scroll bar sends to its owner.
class BarOwner : public TDialog {
public:
    BarOwner() : TDialog({0, 0, 20, 16}, "") {}

    void HandleEvent(TEvent& event) override {
        if (event.what == EventKind::KeyDown) keys.push_back(event.keyCode);
        if (event.IsCommand(Cmd::ScrollBarChanged)) dragged = event.info.Number();
        TDialog::HandleEvent(event);
    }

    std::vector<Key> keys;
    std::int64_t dragged = -1;
};

TEST_F(TuiTest, ALongScrollBarSpansTerabytes) {
    constexpr std::int64_t kTerabyte = std::int64_t{1} << 40;
    auto* window = Open<BarOwner>();
    auto* bar = window->Insert(std::make_unique<TLongScrollBar>(TRect(5, 1, 6, 13)));
    bar->longMax = 9 * kTerabyte;
    SendCommand(bar, Cmd::LongScrollValue, 4 * kTerabyte);
    // The bar covers screen rows 2 to 13 with an arrow at each end. Its track, rows 3 to 12, has
    // nine steps for nine terabytes, so the value 4 puts the thumb on row 7, where the drag
    // begins.
    terminal.Click(5, 2).Click(5, 4).Click(5, 10).Click(5, 13);
    terminal.Mouse(5, 7, MouseButton::Left).Mouse(5, 9, MouseButton::Left).Mouse(5, 9, {});
    Play();
    // One click may send its key several times, so neighbouring repeats are folded before the
    // order is compared.
    window->keys.erase(std::unique(window->keys.begin(), window->keys.end()), window->keys.end());
    EXPECT_EQ(window->keys, (std::vector{Key::Up, Key::PgUp, Key::PgDn, Key::Down}));
    EXPECT_EQ(window->dragged, 6 * kTerabyte + 1);
    EXPECT_EQ(terminal.At(5, 9).ch, '\xFE');

    // The last row of the track is the end, and nothing beyond it.
    terminal.Mouse(5, 9, MouseButton::Left).Mouse(5, 12, MouseButton::Left).Mouse(5, 12, {});
    Play();
    EXPECT_EQ(window->dragged, 9 * kTerabyte);
}

}  // namespace
}  // namespace test
