// What the keys do with each kind of window in front: the key that a menu item shows beside its caption does what the
// item does, the menu, quit and window keys work, and input lines take what is typed. The items are read from the
// loaded menu bars, and the kinds of window are those that the main menu's items open, so that a new item or window
// is checked as soon as it is declared.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys.h"
#include "resources/app/commands.h"
#include "resources/app/main_menu.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tests/support/main/typed_characters.h"
#include "tests/support/main/window_kinds.h"
#include "tui/input/input_line.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/views/command_set.h"
#include "tui/views/window.h"

namespace korvalith {
namespace {

using namespace tui;

// The key names of a shown key: "Gray +" is one key, and "Ctrl+P, its letter" begins with Ctrl+P. The terminal's
// Ctrl+Space arrives as a tap of Alt.
std::string KeyNames(std::string shown) {
    shown = shown.substr(0, shown.find(','));
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"Gray +", "GrayPlus"}, {"Gray -", "GrayMinus"}, {"Gray *", "GrayStar"}, {"Ctrl+Space", "AltTap"}};
    for (const auto& [text, name] : kNames) {
        if (const std::size_t at = shown.find(text); at != std::string::npos) shown.replace(at, text.size(), name);
    }
    return shown;
}

// The lines where two screens differ, each as the first shows it and then as the second does.
std::string Difference(const std::string& first, const std::string& second) {
    std::istringstream a(first), b(second);
    std::string difference;
    for (std::string lineA, lineB; a || b; lineA.clear(), lineB.clear()) {
        std::getline(a, lineA);
        std::getline(b, lineB);
        if (lineA != lineB) difference += "\n  " + lineA + "\n  " + lineB;
    }
    return difference;
}

// Items whose key is meant to differ from choosing them.
const std::map<CommandId, std::string_view> kDifferOnPurpose{
    {Cmd::ScreenGrab, "the first grab from the menu tells how to mark; the key starts marking at once"},
};

struct ShownItem {
    std::string caption;
    std::string keys;
    CommandId command;
};

void CollectShown(const TMenu& menu, std::vector<ShownItem>& into) {
    for (const TMenuItem& item : menu.items) {
        if (item.subMenu) {
            CollectShown(*item.subMenu, into);
        } else if (!item.param.empty() && item.command != kNoCommand) {
            into.push_back({item.name, KeyNames(item.param), item.command});
        }
    }
}

class ShownKeys : public test::WindowKindsTest {
protected:
    // The commands that the keys send, as the event loop would hand them on, kept from running. Commands that a view
    // puts back, or that the status line and the menu bar make of a key, all count.
    std::vector<CommandId> CommandsOf(std::string_view keys) {
        const auto done = std::make_shared<bool>(false);
        // A key that a view answers itself with a dialog or a message is answered with Esc.
        leave_ = [this, done] {
            if (!TheTopView()) {
                *done = true;
            } else if (escapes_-- > 0) {
                terminal.Press("Esc").Then(leave_);
            }
        };
        escapes_ = kEscapes;
        terminal.Press(keys).Then(leave_);
        std::vector<CommandId> sent;
        while (!*done) {
            TEvent event;
            program->TApplication::GetEvent(event);
            if (event.what == EventKind::KeyDown) program->statusLine->HandleEvent(event);
            if (event.what == EventKind::Command) {
                sent.push_back(event.command);
            } else if (!event.Empty()) {
                program->HandleEvent(event);
            }
            DeleteDestroyedViews();
        }
        return sent;
    }

    // With the window that `opener` opens in front, each key that the menu shows for an item that can be chosen
    // there leaves the screen as choosing the item does.
    int ExpectEachKeyDoesWhatItsItemDoes(const TMenu& menu, CommandId opener, std::string_view where) {
        std::vector<ShownItem> items;
        CollectShown(menu, items);
        EXPECT_FALSE(items.empty());
        int checked = 0;
        for (const ShownItem& item : items) {
            if (kDifferOnPurpose.contains(item.command)) continue;
            StartFresh(opener);
            if (!CommandAvailable(item.command)) continue;
            ++checked;
            const std::string shown = std::string(where) + ": \"" + item.caption + "\" shows " + item.keys;
            const std::string byKey = ScreenAfter([&] { terminal.Press(item.keys); });
            StartFresh(opener);
            const std::string byItem = ScreenAfter([&] { program->PutCommand(item.command); });
            if (byKey == byItem) continue;
            StartFresh(opener);
            if (WindowsOwnUse(item)) continue;
            ADD_FAILURE() << shown << ", which does something else:" << Difference(byKey, byItem);
        }
        return checked;
    }

    // Whether the window in front uses the item's key for work of its own, which wins over the main menu's: its
    // status line gives the key another command, or says that the window answers it itself. Then the main menu
    // does not show the key beside the item.
    bool WindowsOwnUse(const ShownItem& item) {
        const std::optional<host::Key> key = host::KeyFromName(item.keys);
        if (!key) return false;
        program->statusLine->Update();
        for (const TStatusItem& bound : program->statusLine->Items()) {
            if (bound.keyCode != *key) continue;
            if (bound.command == item.command) return false;
            const TMenuItem* shown = FindMenuItem(*program->menuBar->menu, item.command);
            EXPECT_TRUE(shown && program->menuBar->ShownKey(*shown).empty())
                << "\"" << item.caption << "\" shows " << item.keys << ", which the window of help context "
                << Number(FrontContext()) << " gives other work";
            ++givenOtherWork_;
            return true;
        }
        return false;
    }

    void ExpectEachKeySendsItsItem(const TMenu& menu, std::string_view where) {
        std::vector<ShownItem> items;
        CollectShown(menu, items);
        EXPECT_FALSE(items.empty());
        for (const ShownItem& item : items) {
            const std::vector<CommandId> sent = CommandsOf(item.keys);
            EXPECT_EQ(sent.empty() ? 0 : Number(sent.front()), Number(item.command))
                << where << ": \"" << item.caption << "\" shows " << item.keys << ", which sends another command";
        }
        RecordProperty("items", static_cast<int>(items.size()));
    }

    // The keys left out, with a window in front that uses them for work of its own.
    int givenOtherWork_ = 0;

private:
    std::function<void()> leave_;
};

TEST_F(ShownKeys, EveryKeyThatTheEditorMenuShowsSendsItsItemInTheEditor) {
    drive.Write("a.txt", "hello\nsecond line\n");
    Send(Cmd::EditFile, "C:\\a.txt");
    const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::EditorMenu);
    ASSERT_NE(bar, nullptr);
    ExpectEachKeySendsItsItem(*bar->menu, "the editor");
}

TEST_F(ShownKeys, EveryKeyThatTheMainMenuShowsDoesWhatItsItemDoesInThePanels) {
    drive.Write("a.txt", "hello\n");
    const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::MainMenu);
    ASSERT_NE(bar, nullptr);
    RecordProperty("keysChecked", ExpectEachKeyDoesWhatItsItemDoes(*bar->menu, kNoCommand, "the panels"));
}

// With each kind of window that the main menu opens in front of the panels, the main menu's keys keep their promise.
TEST_F(ShownKeys, EveryKeyThatTheMainMenuShowsDoesWhatItsItemDoesWithEveryWindowKindInFront) {
    drive.Write("a.txt", "hello\n");
    const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::MainMenu);
    ASSERT_NE(bar, nullptr);
    int checked = 0;
    const std::vector<std::pair<HelpId, CommandId>> kinds = WindowKinds(*bar->menu);
    for (const auto& [context, opener] : kinds) {
        if (opener == kNoCommand) continue;
        const std::string where = "the window of help context " + std::to_string(Number(context));
        checked += ExpectEachKeyDoesWhatItsItemDoes(*bar->menu, opener, where);
    }
    RecordProperty("windowKinds", static_cast<int>(kinds.size()));
    RecordProperty("keysChecked", checked);
    RecordProperty("keysGivenOtherWork", givenOtherWork_);
}

// The keys that work whatever window is in front: the menu, quitting, and the window menu's list, moving, zooming,
// closing, next and previous.
constexpr std::string_view kZoomKey = "Alt+F5";  // for a window that can zoom, and is not zoomed yet
constexpr std::string_view kWindowKeys[] = {"F9",     "F10",     "Alt+X",   "Alt+0", "Ctrl+F5",
                                            "Alt+F5", "Ctrl+F4", "Ctrl+F9", "Alt+F9"};

// With each kind of window that the main menu opens in front of the panels, each of those keys does something.
TEST_F(ShownKeys, TheMenuQuitAndWindowKeysWorkWithEveryWindowKindInFront) {
    drive.Write("a.txt", "hello\n");
    // The bar's own copy, since each start makes a new program.
    const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::MainMenu);
    ASSERT_NE(bar, nullptr);
    const std::vector<std::pair<HelpId, CommandId>> kinds = WindowKinds(*bar->menu);
    withColours_ = true;
    for (const auto& [context, opener] : kinds) {
        // Alone, the panels have no other window to go to.
        if (opener == kNoCommand) continue;
        StartFresh(opener);
        // A window that already fills the desktop, and never was smaller, has nothing to zoom to.
        const auto* window = dynamic_cast<const TWindow*>(Desktop()->current);
        const bool zooms = window && window->flags.Has(WindowFlag::Zoom) && window->size != Desktop()->size;
        const std::string still = ScreenAfter([] {});
        for (const std::string_view key : kWindowKeys) {
            if (key == kZoomKey && !zooms) continue;
            StartFresh(opener);
            const std::string pressed = ScreenAfter([&] { terminal.Press(key); });
            EXPECT_NE(pressed, still) << key << " does nothing with the window of help context " << Number(context)
                                      << " in front, which item " << Number(opener) << " opens";
        }
    }
    RecordProperty("windowKinds", static_cast<int>(kinds.size()));
}

// The input lines of the windows that the main menu opens, as those of dialogs, take every character typed into them.
TEST_F(ShownKeys, EveryInputLineOfEveryWindowKindTakesEveryPrintableCharacter) {
    const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::MainMenu);
    ASSERT_NE(bar, nullptr);
    int lines = 0;
    for (const auto& [context, opener] : WindowKinds(*bar->menu)) {
        if (opener == kNoCommand) continue;
        StartFresh(opener);
        auto* window = dynamic_cast<TGroup*>(Desktop()->current);
        if (!window) continue;
        for (TInputLine* line : test::InputLinesOf(*window)) {
            ++lines;
            EXPECT_EQ(test::CharactersNotReaching(*program, *line), "")
                << "an input line of the window of help context " << Number(context) << ", which item "
                << Number(opener) << " opens, does not get these characters";
        }
    }
    RecordProperty("inputLines", lines);
}

}  // namespace
}  // namespace korvalith
