/*
 * Scripts key strokes, mouse states, pastes and clock steps on a test terminal and checks which
 * events reach a probe view that fills the desktop. Input is queued first and takes effect when
 * Play runs, so a check that must happen between two inputs is queued with Then. The probe records
 * what it receives until the list is cleared or taken, and the settings, read through a global
 * accessor, change how the same input is translated.
 */
#include "tests/support/tui/probe_view.h"
#include "tests/support/tui/tui_test.h"
#include "tui/events/keyboard.h"
#include "tui/events/mouse.h"
#include "tui/menus/status_line.h"
#include "tui/settings.h"

namespace tui {
namespace {

using host::KeyStroke;
using host::Modifier;

class Input : public test::TuiTest {
protected:
    Input() {
        // The probe member is opened before this body runs, so clearing here drops anything
        // recorded during its opening.
        probe->eventMask = kMouseEvents | EventKind::KeyDown;
        probe->events.clear();
    }

    std::vector<EventKind> Kinds() {
        std::vector<EventKind> kinds;
        // Taking the list empties it, so successive calls in a test see just the events since the
        // last one.
        for (const TEvent& event : std::exchange(probe->events, {})) kinds.push_back(event.what);
        return kinds;
    }

    std::vector<Key> KeysOf(std::initializer_list<KeyStroke> strokes) {
        // Without this the status line could take a key before the probe sees it. It is gone after
        // the first call, hence the check.
        if (program.statusLine) program.statusLine->Destroy();
        probe->events.clear();
        for (const KeyStroke& stroke : strokes) terminal.Send(stroke);
        Play();
        return probe->Keys();
    }

    test::ProbeView* probe = Open<test::ProbeView>(desktop.GetExtent(), 'x', Option::Selectable);
};

// Shift is dropped with Ctrl+Enter but kept with Ctrl+Tab. The last two cases both carry '8' with
// the left Shift: from scan code 0x48 it becomes Up, from 0x09 it stays a character.
TEST_F(Input, TheRemapTableDecidesTheKeyCodes) {
    constexpr host::Modifiers kCtrlShift{Modifier::Ctrl, Modifier::RightShift};
    const std::pair<KeyStroke, Key> cases[] = {
        {{0x04, Key::None, kCtrlShift}, Key::CtrlShift3},
        {{0x0B, Key::None, Modifier::Ctrl}, Key::Ctrl0},
        {{0x39, Key::Space, Modifier::Alt}, Key::AltSpace},
        {{0x58, Key::AltF12, {Modifier::Ctrl, Modifier::Alt}}, Key::CtrlAltF12},
        {{0x1C, Key::Enter, kCtrlShift}, Key::CtrlEnter},
        {{0x52, Key::Ins, {Modifier::LeftShift, Modifier::NumLock}}, Key::ShiftIns},
        {{0x0F, Key::CtrlTab, kCtrlShift}, Key::CtrlShiftTab},
        {{0xD0}, Key::DownReleased},
        {{0x48, host::MakeKey(0x48, '8'), Modifier::LeftShift, true}, Key::Up},
        {{0x09, host::MakeKey(0x09, '8'), Modifier::LeftShift}, host::MakeKey(0x09, '8')},
    };
    for (const auto& [stroke, key] : cases) EXPECT_EQ(KeysOf({stroke}), std::vector{key}) << host::KeyName(key);

    // One stroke with two readings: Alt1 while altGrAsAlt is on, as it is by default, and the
    // typed '|' once it is off.
    const KeyStroke altGrOne{0x02, host::MakeKey(0x02, '|'), Modifier::Alt};
    EXPECT_EQ(KeysOf({altGrOne}), std::vector{Key::Alt1});
    UiSettings().altGrAsAlt = false;
    EXPECT_EQ(KeysOf({altGrOne}), std::vector{altGrOne.key});
}

// The tap can't be reported when Alt goes down, since a key may still follow: down, A, up gives
// AltA alone.
TEST_F(Input, AltIsAKeyOnlyWhenTappedAlone) {
    const KeyStroke down{host::kScanAlt, Key::None, Modifier::Alt};
    const KeyStroke up{host::kScanAlt | host::kScanReleased};
    EXPECT_EQ(KeysOf({down, up}), std::vector{Key::AltTap});
    EXPECT_EQ(KeysOf({down, {0x1E, Key::AltA, Modifier::Alt}, up}), std::vector{Key::AltA});
}

TEST(AltKeys, CharactersAndCodesAreInverse) {
    for (char c : std::string_view("QPALZM10=\x04")) EXPECT_EQ(GetAltChar(GetAltCode(c)), c);
    EXPECT_EQ(GetAltCode('x'), Key::AltX);
    EXPECT_EQ(GetAltChar(Key::F1), 0);
    EXPECT_EQ(GetAltChar(Key::AltEsc), 0);
}

TEST_F(Input, ASecondClickIsDoubleWithinEightTicks) {
    for (const auto& [ticks, isDouble] : {std::pair{7, true}, {8, false}}) {
        // The long pause keeps the first click of this round from pairing with the last click of
        // the round before.
        terminal.clock.AdvanceTicks(100);
        terminal.Mouse(5, 5, MouseButton::Left).Mouse(5, 5, {});
        terminal.Then([this, ticks] { terminal.clock.AdvanceTicks(ticks); });
        terminal.Mouse(5, 5, MouseButton::Left).Mouse(5, 5, {});
        Play();
        EXPECT_EQ(probe->events.back().doubleClick, isDouble);
    }
}

// Seven ticks of holding give nothing after the press; each of the next four gives one repeat.
TEST_F(Input, AHeldButtonRepeatsOnceATickAfterADelay) {
    terminal.Mouse(5, 5, MouseButton::Left).Idle(7 * host::kTick);
    Play();
    EXPECT_EQ(Kinds(), std::vector{EventKind::MouseDown});

    terminal.Idle(4 * host::kTick);
    Play();
    EXPECT_EQ(Kinds(), std::vector(4, EventKind::MouseAuto));

    const FastMouseRepeat fast;
    terminal.Idle(3 * host::kTick);
    Play();
    EXPECT_EQ(Kinds(), std::vector(3, EventKind::MouseMove));
}

// A left click arrives as Right, while a state with both buttons down is the same set after the
// exchange.
TEST_F(Input, SwappedButtonsLeaveBothAlone) {
    constexpr host::MouseButtons kBoth{MouseButton::Left, MouseButton::Right};
    UiSettings().mouseOptions.Set(MouseOption::SwapButtons);
    terminal.Click(5, 5).Mouse(9, 9, kBoth);
    Play();
    EXPECT_EQ(probe->events.front().buttons, MouseButton::Right);
    EXPECT_EQ(probe->events.back().buttons, kBoth);
}

TEST_F(Input, TheOwnPointerLeavesNoTrace) {
    UiSettings().mouseOptions.Clear(MouseOption::DriverPointer);
    // The pointer is drawn by recolouring its cell, so the old cell must have its own attribute
    // back after a move of one column.
    terminal.Mouse(5, 5, {}).Then([&] { EXPECT_EQ(terminal.At(5, 5).attr, 0x60); });
    terminal.Mouse(6, 5, {}).Then([&] { EXPECT_EQ(terminal.At(5, 5).attr, test::ProbeView::kAttr); });
    Play();
}

TEST_F(Input, APasteIsTypedOnlyIntoAViewThatTakesText) {
    terminal.Paste("y\n");
    Play();
    EXPECT_TRUE(probe->Keys().empty());

    // In Line mode the inner newline becomes a space and the last one is dropped: "a\nb\n" is
    // typed as a, space, b.
    probe->pasteMode = PasteMode::Line;
    terminal.Paste("a\nb\n");
    Play();
    EXPECT_EQ(probe->Keys(), (std::vector{host::MakeKey(0, 'a'), Key::Space, host::MakeKey(0, 'b')}));
}

TEST_F(Input, AnEventOutlivesTheViewThatItNames) {
    struct Note {
        int value;
    } note{1};
    const EventInfo view = probe;
    probe->Destroy();
    // Not empty, yet without a view: a reader can tell an event whose view has died from one that
    // named nothing, and must check View() for null.
    EXPECT_FALSE(view.Empty());
    EXPECT_EQ(view.View(), nullptr);

    EXPECT_EQ(EventInfo(&note).Get<Note>(), &note);
    EXPECT_EQ(EventInfo::Of(Note{2}).Get<Note>()->value, 2);
    // Get compares the type asked for with the type stored and gives null on a mismatch.
    EXPECT_EQ(EventInfo(&note).Get<core::TPoint>(), nullptr);
}

}  // namespace
}  // namespace tui
