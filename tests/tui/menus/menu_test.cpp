/*
 * Plays keys and mouse events against a menu bar, menu boxes, a popup and the status line, and
 * checks which command comes out. The fixture fills the program's own bar with a File menu, which
 * holds a submenu, and an Edit menu, and gives the status line a single key. Commands chosen in
 * the bar have no handler, so they end up in program.unhandledCommands, where Outcome picks up the
 * last one. Boxes run through ExecView return their command directly.
 */
#include "core/streams/memory_stream.h"
#include "resources/tui/commands.h"
#include "tests/support/tui/probe_view.h"
#include "tests/support/tui/tui_test.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/menu_box.h"
#include "tui/menus/status_line.h"
#include "tui/views/command_set.h"

namespace tui {
namespace {

using core::TRect;

constexpr CommandId kOpen{60001};
constexpr CommandId kSave{60002};
constexpr CommandId kDeep{60003};
constexpr CommandId kUndo{60004};
constexpr CommandId kFirstNumbered{61000};

class Menus : public test::TuiTest {
protected:
    Menus() {
        TMenu more;
        more.NewItem("~D~eep", kDeep);
        TMenu file;
        file.NewItem("~O~pen", "F3", Key::F3, kOpen);
        file.NewItem("~C~lose", Cmd::Close);
        file.NewLine();
        file.NewSubMenu("~M~ore", kNoHelp, std::move(more));
        file.NewItem("~S~ave", kSave);
        TMenu edit;
        edit.NewItem("~U~ndo", kUndo);
        bar->menu->NewSubMenu("~F~ile", kNoHelp, std::move(file));
        bar->menu->NewSubMenu("~E~dit", kNoHelp, std::move(edit));
        // The bar was on the screen before its menu was filled, so it has to be drawn again.
        bar->DrawView();
        program.statusLine->defs = {{kNoHelp, HelpId{0xFFFF}, {{"~F9~ Menu", Key::F9, Cmd::Menu}}}};
        program.statusLine->DrawView();
    }

    // The command that the script so far leads to. The menu must be gone by then, without a trace.
    CommandId Outcome() {
        const std::vector<Cell> before = terminal.video.cells;
        program.unhandledCommands.clear();
        Play();
        EXPECT_TRUE(terminal.video.cells == before) << terminal.Text();
        // A menu remembers the item last chosen. Without this reset the next case would start
        // there, and "Alt+F Enter" would no longer mean Open.
        bar->menu->defaultItem = bar->menu->items[0].subMenu->defaultItem = 0;
        return program.unhandledCommands.empty() ? kNoCommand : program.unhandledCommands.back();
    }

    static TMenu Numbered(int count) {
        TMenu menu;
        for (int item = 1; item <= count; ++item) menu.NewItem("Item " + std::to_string(item), kFirstNumbered + item);
        return menu;
    }

    TMenuBar* bar = program.menuBar;
};

TEST_F(Menus, KeysChooseAndLeave) {
    // Up from the first item goes round to Save, and Down passes over the separator, so two
    // presses lead from Open to More. Close gives no command here, neither by its letter nor by
    // Enter, and the menu stays open until Esc. F3 works with another menu open too.
    const std::pair<const char*, CommandId> cases[] = {
        {"F3", kOpen},
        {"Alt+F Enter", kOpen},
        {"Alt+F s", kSave},
        {"Alt+F Up Enter", kSave},
        {"Alt+F Down Down Enter Enter", kDeep},
        {"Alt+F m Left s", kSave},
        {"Alt+F m Esc End Enter", kSave},
        {"Alt+F Right u", kUndo},
        {"Alt+F Alt+E Enter", kUndo},
        {"Alt+E F3", kOpen},
        {"F9 Right Down Enter", kUndo},
        {"Alt+F c Down Enter Esc", kNoCommand},
        {"F9 Enter F9", kNoCommand},
        {"Alt+F AltTap AltTap", kNoCommand},
    };
    for (const auto& [keys, command] : cases) {
        terminal.Press(keys);
        EXPECT_EQ(Outcome(), command) << keys;
    }
}

TEST_F(Menus, TheMouseChoosesByClicksOrByDragging) {
    terminal.ClickOn("File").ClickOn("More").ClickOn("Deep");
    EXPECT_EQ(Outcome(), kDeep);
    terminal.ClickOn("File").ClickOn("Edit").ClickOn("Undo");
    EXPECT_EQ(Outcome(), kUndo);
    // Pressing on File, dragging to row 6 and letting go chooses Save: the frame is row 1 and Open
    // row 2, and the separator takes a row of its own.
    terminal.Mouse(3, 0, MouseButton::Left).Mouse(4, 6, MouseButton::Left).Mouse(4, 6, {});
    EXPECT_EQ(Outcome(), kSave);
    terminal.ClickOn("File").Click(60, 15);
    EXPECT_EQ(Outcome(), kNoCommand);
    // A click on a line of a box that the keys opened closes it; the bar opens it again and waits.
    terminal.Press("Alt+F").Click(5, 4).Press("Enter");
    EXPECT_EQ(Outcome(), kOpen);
}

TEST_F(Menus, ABoxShowsKeysLinesAndSubmenusAndSurvivesAResize) {
    const auto check = [&] {
        EXPECT_EQ(terminal.Row(1), " ┌──────────┐");
        EXPECT_EQ(terminal.Row(2), " │ Open  F3 │");
        EXPECT_EQ(terminal.Row(4), " ├──────────┤");
        EXPECT_EQ(terminal.Row(5), " │ More   ► │");
    };
    // The open box must look the same after the screen has shrunk and grown. The last size is the
    // first one again, since Outcome compares the whole screen with the cells from before.
    terminal.Press("Alt+F").Then(check).Resize({40, 12}).Resize({255, 80}).Resize({80, 25}).Then(check).Press("Esc");
    Outcome();
}

TEST_F(Menus, AKeyThatDoesOtherWorkJustNowIsNotShownThoughItsItemStays) {
    bar->keyShown = [](const TMenuItem& item) { return item.command != kOpen; };
    terminal.Press("Alt+F").Then([&] { EXPECT_EQ(terminal.Row(2), " │ Open     │"); }).Press("Esc");
    Outcome();
}

TEST_F(Menus, ALongBoxScrolls) {
    desktop.GrowTo(80, 12);
    TMenu menu = Numbered(30);
    // The box takes its size from the menu: the desktop's full 12 rows leave ten for items, and it
    // moves left from column 70 to end at the edge.
    TMenuBox box({70, 5, 70, 5}, menu);
    terminal.Press("PgDn Down").Then([&] {
        EXPECT_EQ(box.GetBounds(), TRect(67, 0, 80, 12));
        EXPECT_TRUE(terminal.Row(11).ends_with("Item 12 │"));
        EXPECT_TRUE(terminal.Shows(" ▲ ") && terminal.Shows(" ▼ "));
    });
    // The click on the lower frame, where the arrow is, moves on from item 12 to item 13. The box
    // works on the caller's menu, so that keeps the zero-based index 12 as its default.
    terminal.Click(72, 12).Press("Enter");
    EXPECT_EQ(desktop.ExecView(box), kFirstNumbered + 13);
    EXPECT_EQ(menu.defaultItem, 12);
}

TEST_F(Menus, ASubmenuThatOpensOverTheClickStaysClosedUntilAskedAgain) {
    desktop.GrowTo(80, 12);
    TMenu deep;
    deep.NewItem("~D~eep", kDeep);
    TMenu menu = Numbered(4);
    menu.NewSubMenu("~M~ore", kNoHelp, std::move(deep));
    TMenuBox box({10, 4, 10, 4}, menu);
    // The last line has no room below it, so the submenu's frame lies on the item that was clicked.
    terminal.Click(14, 10).Press("Enter Enter");
    EXPECT_EQ(desktop.ExecView(box), kDeep);
}

TEST_F(Menus, AHeldKeyStopsAtTheEndAndAFreshPressGoesRound) {
    TMenu menu = Numbered(5);
    TMenuBox box({}, menu);
    // Nine presses without a release count as one held key and stop at index 4, the last of five.
    // 0xD0 is 0x50 with the high bit set, the scan code of the release; the next Down is then a
    // fresh press and goes round to the first item.
    for (int repeat = 0; repeat < 9; ++repeat) terminal.Send(host::KeyStroke{0x50, Key::Down});
    terminal.Then([&] { EXPECT_EQ(box.current, 4); }).Send(host::KeyStroke{0xD0}).Press("Down Enter");
    EXPECT_EQ(desktop.ExecView(box), kFirstNumbered + 1);
}

TEST_F(Menus, APopupTurnsCtrlAndAHotKeyOrAShortcutIntoItsCommand) {
    TMenu menu;
    menu.NewItem("~O~pen", "F3", Key::F3, kOpen);
    menu.NewItem("~S~ave", kSave);
    desktop.Insert(std::make_unique<TPopupMenu>(TRect(10, 5, 10, 5), menu));
    auto* focused = Open<test::ProbeView>(TRect(0, 0, 5, 5), 'x', Option::Selectable);

    // Ctrl+S and F3 become commands though another view has the focus. Alt+Q matches no item and
    // gives none, and a plain s goes to the focused view as an ordinary key.
    Press("Ctrl+S F3 Alt+Q s");
    EXPECT_EQ(program.unhandledCommands, (std::vector{kSave, kOpen}));
    ASSERT_EQ(focused->Keys().size(), 1U);
    EXPECT_EQ(host::CharOf(focused->Keys()[0]), 's');
}

TEST_F(Menus, TheStoredFormKeepsItemsAndPositions) {
    core::TMemoryStream stream;
    stream.Put(bar);
    // The position changes after the bar has been stored, so the 3 read back can come only from
    // StoreMenuPositions. The reads must follow the order of the writes.
    bar->menu->items[0].subMenu->defaultItem = 3;
    StoreMenuPositions(*bar->menu, stream);
    stream.Seek(0);
    const auto loaded = stream.Get<TMenuBar>();
    ASSERT_TRUE(loaded);
    LoadMenuPositions(*loaded->menu, stream);
    EXPECT_TRUE(stream.Ok() && stream.Eof());
    EXPECT_EQ(FindMenuItem(*loaded->menu, kOpen)->param, "F3");
    EXPECT_EQ(FindMenuItem(*loaded->menu, kDeep)->name, "~D~eep");
    EXPECT_EQ(loaded->menu->items[0].subMenu->defaultItem, 3);
}

TEST_F(Menus, TheStatusLineFollowsTheFocusWithinABurstOfKeys) {
    constexpr HelpId kContext{7};
    // The narrow set stands first, because the second one's range also covers context 7.
    program.statusLine->defs = {{kContext, kContext, {{"~F2~ Save", Key::F2, kSave}}},
                                {kNoHelp, HelpId{0xFFFF}, {{"~F2~ Undo", Key::F2, kUndo}}}};
    auto* probe = Open<test::ProbeView>(TRect(0, 0, 5, 5), 'x', Option::Selectable);
    probe->onEvent = [probe](TEvent& event) { probe->helpCtx = event.IsKey(Key::Space) ? kContext : probe->helpCtx; };
    // All three keys are waiting at once, so the status line must follow the new context between
    // two of them: the first F2 means Undo, the one after Space means Save.
    terminal.TypeAhead("F2 Space F2").ClickOn("Save");
    Play();
    EXPECT_EQ(program.unhandledCommands, (std::vector{kUndo, kSave, kSave}));
}

TEST_F(Menus, TheStatusLineShowsTheKeysOfAHeldModifier) {
    terminal.reportsReleases = true;
    program.statusLine->defs[0].items.push_back({"+~F2~ Save", Key::CtrlF2, kSave});
    terminal.Then([&] { EXPECT_EQ(terminal.Row(24), " F9 Menu"); });
    // Ctrl goes down and is not released, so the row still shows the items marked with "+" when
    // the script ends.
    terminal.Send(host::KeyStroke{host::kScanCtrl, Key::None, host::Modifier::Ctrl});
    Play();
    EXPECT_EQ(terminal.Row(24), " F2 Save");
}

}  // namespace
}  // namespace tui
