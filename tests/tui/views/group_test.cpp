/*
 * Drives groups of views through a simulated terminal and compares the cells, cursor, focus and
 * recorded events with what is expected. Input is queued on `terminal` and consumed once Play,
 * Press or a modal box runs an event loop, so checks that belong in the middle of a loop sit in
 * Then. Bounds are relative to the owner of a view, while terminal positions are screen cells; the
 * desktop starts at screen row 1, so its row y is screen row y + 1. StoredWindow saves one window
 * as bytes in its constructor, and its tests load intact or damaged copies of them.
 */
#include <cstdlib>
#include <exception>
#include <new>
#include <random>
#include <thread>

#include "core/streams/memory_stream.h"
#include "resources/tui/commands.h"
#include "tests/support/tui/probe_view.h"
#include "tests/support/tui/tui_test.h"
#include "tui/program/message_box.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/updates.h"
#include "tui/views/window.h"

namespace tui {
namespace {

using core::TPoint;
using core::TRect;
using test::ProbeView;

class Views : public test::TuiTest {
protected:
    TWindow* OpenWindow(const TRect& bounds, std::string title = "W") {
        return Open<TWindow>(bounds, std::move(title));
    }

    // The probe belongs to the group afterwards; the pointer returned is only for looking at it
    // and ends with the view.
    template <class... Args>
    ProbeView* AddProbe(TGroup& group, Args... args) {
        return group.Insert(std::make_unique<ProbeView>(args...));
    }
};

// Tells when it is deleted.
class MortalWindow : public TWindow {
public:
    explicit MortalWindow(bool& deleted) : TWindow({0, 0, 30, 10}, "Mortal"), deleted_(deleted) {}
    ~MortalWindow() override { deleted_ = true; }

private:
    // A reference to the test's own variable, which can still be read once the window is gone.
    bool& deleted_;
};

// Runs out of memory while it is shown.
class ShortOfMemoryView : public TView {
public:
    ShortOfMemoryView() : TView({0, 0, 10, 5}) {}
    CommandId Execute() override { throw std::bad_alloc(); }
};

// A caller may refuse what ran out of memory and go on, so a modal view that ends that way is taken down as any other.
TEST_F(Views, AModalViewLeftByAShortageOfMemoryIsTakenDown) {
    TView* const top = TheTopView();
    ProbeView* const before = AddProbe(desktop, TRect(0, 0, 5, 5), 'x');
    before->options.Set(Option::Selectable, true);
    // Gives the desktop a current view before the modal one runs, so that the last check can tell
    // whether it was put back.
    before->Select();
    {
        ShortOfMemoryView view;
        EXPECT_THROW(desktop.ExecView(view), std::bad_alloc);
        EXPECT_EQ(TheTopView(), top);
        EXPECT_EQ(view.owner, nullptr);
        EXPECT_FALSE(view.GetState(State::Modal));
    }
    EXPECT_EQ(desktop.current, before);
}

// Where nobody refuses the shortage, the program stops where memory ran out: the modal view is not taken down and no
// destructor runs, so that the report points at the allocation and nothing is saved from a state known to be bad.
TEST_F(Views, AShortageOfMemoryThatNobodyRefusesStopsTheProgramWhereItHappened) {
    // Static, because the destructor of a local class cannot use the automatic variables of the
    // function around it.
    static bool unwound = false;
    struct Witness {
        ~Witness() { unwound = true; }
    };
    class StoppingView : public TView {
    public:
        StoppingView() : TView({0, 0, 10, 5}) {}
        CommandId Execute() override {
            const Witness witness;
            throw std::bad_alloc();
        }
    };
    // On a thread of its own, as in the program, no handler waits above: the test framework's would.
    const auto stop = [&] {
        // The exit code carries the answer out of the dying process: success means that the
        // destructor of Witness had not run when terminate was called. _Exit leaves at once,
        // without running exit handlers or static destructors.
        std::set_terminate([] { std::_Exit(unwound ? EXIT_FAILURE : EXIT_SUCCESS); });
        // An exception that leaves a thread's function ends in std::terminate, so join is not
        // expected to return.
        std::thread([&] {
            StoppingView view;
            desktop.ExecView(view);
        }).join();
    };
    // The statement runs in a child process, so neither the terminate handler nor the exit touches
    // the other tests.
    EXPECT_EXIT(stop(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

// The window covers screen columns 10 to 29 and rows 3 to 10. Its shadow is two columns wide and
// starts one row down, so column 30 is still plain in row 3, column 31 is shaded in row 4 and
// column 32 is out of it. Below the window, row 11 is shaded from column 12 on.
TEST_F(Views, AShadowKeepsTheCharactersBelowIt) {
    AddProbe(desktop, desktop.GetExtent(), 'x');
    OpenWindow({10, 2, 30, 10});
    const Cell plain{'x', ProbeView::kAttr};
    const Cell shaded{'x', kShadowAttr};
    EXPECT_EQ(terminal.At(30, 3), plain);
    EXPECT_EQ(terminal.At(31, 4), shaded);
    EXPECT_EQ(terminal.At(32, 4), plain);
    EXPECT_EQ(terminal.At(11, 11), plain);
    EXPECT_EQ(terminal.At(12, 11), shaded);
}

TEST_F(Views, EveryPartialRedrawEqualsAFullOne) {
    // The fixed seed lets a failing step be repeated.
    std::mt19937 random(1);
    const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    const auto anywhere = [&] {
        // Corners run from (-10, -5) to (79, 24) and sizes from 16 by 6 to 55 by 17, so windows
        // also hang over the edges or lie outside the desktop.
        const TPoint corner{below(90) - 10, below(30) - 5};
        return TRect(corner, corner + TPoint{16 + below(40), 6 + below(12)});
    };

    for (int step = 0; step < 400; ++step) {
        // At counts from 1. The background can be drawn too, and then a window is opened instead,
        // so the background is not moved, hidden or destroyed, and Count stays above zero for the
        // remainder in `below`.
        TView* view = desktop.At(1 + below(desktop.Count()));
        switch (view == desktop.background ? 0 : below(6)) {
            case 0: AddProbe(*OpenWindow(anywhere()), TRect(1, 1, 9, 4), static_cast<char>('a' + below(26))); break;
            case 1: view->Locate(anywhere()); break;
            case 2: view->Select(); break;
            // Sends the view behind the others, just above the background.
            case 3: view->PutInFrontOf(desktop.background); break;
            case 4: view->GetState(State::Visible) ? view->Hide() : view->Show(); break;
            default: view->Destroy();
        }
        // Copies what the partial redraws left, then clears the screen, so that a cell which
        // Repaint misses cannot pass by keeping its old content.
        const std::vector<Cell> drawn = terminal.video.cells;
        terminal.video.Reset(terminal.video.size);
        program.Repaint();
        // Stops at the first difference, since later steps would build on a screen that is already
        // wrong.
        ASSERT_TRUE(drawn == terminal.video.cells) << "step " << step;
    }
}

// Colours count from 1: 0 and 9 lie just outside the window's palette, and colour 1 leads to place
// 7 of the program's.
TEST_F(Views, AColourOutsideThePaletteShowsAsAnError) {
    const TWindow* window = OpenWindow({0, 0, 30, 10});
    EXPECT_EQ(window->GetColor(0), kErrorAttr);
    EXPECT_EQ(window->GetColor(9), kErrorAttr);
    EXPECT_EQ(window->GetColor(1), program.GetPalette()[7]);
}

TEST_F(Views, TheCursorShowsOnlyWhereNothingCoversIt) {
    TWindow* window = OpenWindow({10, 2, 40, 12});
    ProbeView* probe = AddProbe(*window, TRect(1, 1, 20, 5), 'x', Option::Selectable);
    probe->SetCursor(3, 1);
    probe->ShowCursor();
    // Column 10 + 1 + 3 = 14 and row 2 + 1 + 1 = 4 on the desktop, which is row 5 of the screen.
    EXPECT_EQ(terminal.video.cursor, (host::Cursor{14, 5, host::CursorShape::Underline}));

    // A view of a single cell, exactly over the cursor.
    AddProbe(desktop, TRect(14, 4, 15, 5));
    probe->DrawView();
    EXPECT_EQ(terminal.video.cursor.shape, host::CursorShape::Hidden);
}

TEST_F(Views, KeysPassThroughThreePhasesAndSkipDisabledViews) {
    TWindow* window = OpenWindow({0, 0, 30, 10});
    std::string order;
    const auto add = [&](char name, Option option) {
        ProbeView* probe = AddProbe(*window, TRect(1, 1, 2, 2), name, option);
        // `name` is copied because it ends with the call of `add`, while `order` outlives the key
        // press and is shared by the probes.
        probe->onEvent = [&order, name](TEvent& event) {
            if (event.Is(EventKind::KeyDown)) order += name;
        };
        return probe;
    };
    add('1', Option::PreProcess);
    add('2', Option::Selectable);
    add('3', Option::PostProcess);
    // It would come in the first phase like '1', so an x in `order` would show that the disabled
    // state was ignored. Broadcasts do reach a disabled view, as the last check shows.
    ProbeView* disabled = add('x', Option::PreProcess);
    disabled->SetState(State::Disabled, true);

    Press("a");
    EXPECT_EQ(order, "123");
    Broadcast(window, Cmd::Default);
    EXPECT_TRUE(disabled->events.back().IsBroadcast(Cmd::Default));
}

TEST_F(Views, AViewThatRefusesKeepsTheFocus) {
    TWindow* window = OpenWindow({0, 0, 30, 10});
    ProbeView* other = AddProbe(*window, TRect(1, 1, 5, 2), 'o', Option::Selectable);
    ProbeView* strict = AddProbe(*window, TRect(1, 2, 5, 3), 's', Options{Option::Selectable, Option::Validate});
    // The view inserted last has the focus, and from here on it refuses to give it up.
    strict->valid = false;
    EXPECT_FALSE(other->Focus());
    EXPECT_TRUE(strict->GetState(State::Focused));

    strict->valid = true;
    // Screen row 2 is desktop row 1, where `other` lies; `strict` is one row further down.
    terminal.Click(1, 2);
    Play();
    EXPECT_TRUE(other->GetState(State::Focused));
}

// A panel that shows its scroll bar when it is selected, as a file panel does; the bar of a damaged desktop file may
// claim to be selectable.
class ShowingWhenSelected : public ProbeView {
public:
    using ProbeView::ProbeView;
    // The base class goes first, so the panel already has its new state when showing the companion
    // changes the group again.
    void SetState(State bit, bool enable) override {
        ProbeView::SetState(bit, enable);
        if (bit == State::Selected && enable && companion) companion->SetState(State::Visible, true);
    }
    // Null until the test sets it; the panel may be selected during Insert, before there is a
    // companion.
    TView* companion = nullptr;
};

TEST_F(Views, AViewThatShowsASelectableViewWhenSelectedTakesTheFocusOnce) {
    TWindow* window = OpenWindow({0, 0, 30, 10});
    ProbeView* bar = AddProbe(*window, TRect(6, 1, 7, 2), 'b', Option::Selectable);
    bar->Hide();
    auto* panel = window->Insert(std::make_unique<ShowingWhenSelected>(TRect(1, 1, 5, 2), 'p', Option::Selectable));
    panel->companion = bar;
    // Hiding and showing the panel selects it again, this time with the companion set. Which of
    // the two ends up with the focus is left open, but one of them must have it.
    panel->Hide();
    panel->Show();
    EXPECT_TRUE(bar->GetState(State::Visible));
    EXPECT_TRUE(panel->GetState(State::Focused) || bar->GetState(State::Focused));
}

TEST_F(Views, AWindowClosedFromANestedLoopLivesUntilItsEventIsDone) {
    bool deleted = false;
    // A ViewRef turns false once its window is closed, even while the object still lives, which a
    // plain pointer could not tell.
    const ViewRef<TWindow> window = Open<MortalWindow>(deleted);
    AddProbe(*window, TRect(1, 1, 2, 2), 'x', Option::Selectable)->onEvent = [&](TEvent& event) {
        if (!event.IsKey(Key::Space)) return;
        // Runs a loop of its own inside the window's event handler. The scripted Close happens in
        // that loop, so the window must outlive this call for the handler to return into it.
        MessageBoxStr("Question", {}, kConfirmationBox);
        EXPECT_FALSE(deleted);
    };
    terminal.Press("Space").Then([&] { window->Close(); }).Press("Tab").Then([&] {
        EXPECT_FALSE(window);
        EXPECT_TRUE(TheTopView()->GetState(State::Focused));
    });
    // Esc ends the box; then the handler returns, its event is done, and the window can be
    // deleted.
    Press("Esc");
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(CommandEnabled(Cmd::Close));
}

TEST_F(Views, AWindowOpenedBehindABoxGetsTheFocusAfterIt) {
    OpenWindow({0, 0, 30, 10});
    TWindow* late = nullptr;
    // Queued beforehand, because MessageBoxStr does not return until a key has ended the box.
    terminal.Then([&] { late = OpenWindow({5, 5, 35, 15}); }).Press("y");
    EXPECT_EQ(MessageBoxStr("Question", {}, kConfirmationBox), Cmd::Yes);
    EXPECT_TRUE(late->GetState({State::Focused, State::Active}));
}

TEST_F(Views, TheLayoutReturnsAfterTheScreenWasTiny) {
    TWindow* window = OpenWindow({7, 3, 60, 19});
    window->StandardScrollBar(BarOption::Vertical);
    AddProbe(*window, TRect(2, 2, 50, 12));
    std::string before;
    // The reference picture is taken with the box already open, as the later one is, so that both
    // show the same views.
    terminal.Then([&] { before = terminal.Text(); }).Resize({40, 12}).Then([&] {
        EXPECT_TRUE(terminal.Shows("Hello"));
    });
    terminal.Resize({255, 80}).Resize({80, 25}).Then([&] { EXPECT_EQ(terminal.Text(), before); }).Press("Esc");
    MessageBoxStr("Hello, this is a text that is wider than a tiny screen", {}, kInformationBox);

    // A desktop without any area is the extreme case: the window must still come back with its 53
    // by 16 cells.
    desktop.ChangeBounds({});
    desktop.ChangeBounds({0, 1, 80, 24});
    EXPECT_EQ(window->GetBounds(), TRect(7, 3, 60, 19));
}

TEST_F(Views, UpdatesComeWhenDueAndEndWithTheView) {
    ProbeView* timed = AddProbe(desktop);
    timed->updateInterval = 4;
    RegisterUpdateView(timed);
    ProbeView* lower = AddProbe(desktop);
    ProbeView* upper = AddProbe(desktop);
    RegisterTopUpdateView(lower);
    RegisterTopUpdateView(upper);

    // 22 ticks hold five whole intervals of 4, ending at 4, 8, 12, 16 and 20; the two ticks left
    // over bring no update.
    terminal.Idle(22 * host::kTick);
    Play();
    EXPECT_EQ(timed->updates, 5);
    // Of the views registered as top, the latest is served; `lower` gets its turn when `upper` is
    // destroyed.
    EXPECT_EQ(lower->updates, 0);

    upper->Destroy();
    Play();
    EXPECT_GT(lower->updates, 0);
}

class StoredWindow : public Views {
protected:
    // The offsets in the frame of a window that has a frame and a scroll bar.
    static constexpr std::size_t kCount = 4 + 34;
    // The count takes four bytes, and the two after it are the marker that opens the first child.
    static constexpr std::size_t kFirstType = kCount + 4 + 2;
    // Past the two children: both have 6 bytes of framing and 34 of common fields, and one has 25
    // more of its own. That gives 38 + 4 + 65 + 40 = 147.
    static constexpr std::size_t kCurrent = kCount + 4 + (6 + 34 + 25) + (6 + 34);
    static constexpr std::size_t kPalette = kCurrent + 2 + 35;
    static constexpr std::size_t kFrame = kPalette + 2;

    StoredWindow() {
        TWindow* window = OpenWindow({3, 2, 43, 12}, "Notes");
        window->StandardScrollBar(BarOption::Vertical)->SetParams(5, 0, 9, 2, 1);
        picture = terminal.Text();
        core::TMemoryStream stream;
        stream.Put(window);
        const std::int64_t size = stream.GetSize();
        stream.Seek(0);
        bytes = stream.ReadBytes(size);
        // Frees the number 1 and empties the desktop, so that a loaded window can take the same
        // place.
        window->Close();
    }

    // Gives a null pointer when the bytes are refused.
    static std::unique_ptr<TWindow> Load(const std::vector<std::uint8_t>& stored) {
        core::TMemoryStream stream;
        stream.Write(stored);
        stream.Seek(0);
        return stream.Get<TWindow>();
    }

    std::vector<std::uint8_t> bytes;
    std::string picture;
};

TEST_F(StoredWindow, ComesBackAsItWas) {
    // After the two bytes at kFrame come the title, a length byte and the five letters of "Notes",
    // and the two bytes that close the object: 186 + 2 + 6 + 2 = 196.
    EXPECT_EQ(bytes.size(), kFrame + 2 + 6 + 2);
    ASSERT_TRUE(program.InsertWindow(Load(bytes)));
    EXPECT_EQ(terminal.Text(), picture);
    // The loaded window took number 1 again, so the next one gets 2.
    EXPECT_EQ(OpenWindow({0, 0, 20, 8})->number, 2);
}

TEST_F(StoredWindow, IsRefusedWhenDamaged) {
    // Numbers are little-endian, so kCount + 3 is the highest byte of the count: 0x7F makes it
    // huge and 0x80 negative. A current view of 3 is one past the two children.
    const std::pair<std::size_t, std::uint8_t> damages[] = {{kCount + 3, 0x7F}, {kCount + 3, 0x80}, {kFirstType, 0},
                                                            {kCurrent, 3},      {kPalette, 4},      {kFrame, 1}};
    for (const auto& [offset, value] : damages) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[offset] = value;
        EXPECT_FALSE(Load(damaged)) << offset;
    }
}

TEST_F(StoredWindow, NoDamagedByteCrashesIt) {
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
            std::vector<std::uint8_t> damaged = bytes;
            damaged[offset] = value;
            // Damage may go unnoticed, as in a letter of the title, so both outcomes are allowed.
            // A window that does load is zoomed, which puts its stored sizes to use, and then
            // removed before the next round.
            if (TWindow* window = program.InsertWindow(Load(damaged))) {
                window->Zoom();
                desktop.Delete(window);
            }
        }
    }
    // Just the background is left.
    EXPECT_EQ(desktop.Count(), 1);
}

}  // namespace
}  // namespace tui
