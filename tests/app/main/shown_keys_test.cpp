// Every key that an item of a menu bar shows beside its caption sends the item's command in the window where the menu
// opens. The items are read from the loaded menu bars, so that a new one is checked as soon as it is declared.

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/configuration.h"
#include "resources/app/commands.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tests/support/app/main/main_app_test.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"

namespace app_main {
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

// The screen without what changes by itself: the clock, and the free space of the real disk under C:.
std::string Still(const std::string& screen) {
    static const std::regex clock("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
    static const std::regex space("[0-9][0-9,]*K? bytes");
    return std::regex_replace(std::regex_replace(screen, clock, ""), space, "some bytes");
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

class ShownKeys : public test::MainAppTest {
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

    // The screen when the program first waits for the user after `start`, from two fresh panels; a dialog or
    // message that opens is seen and then left with Esc.
    std::string ScreenAfter(const std::function<void()>& start) {
        app::ResetSettings();
        Restart();
        Send(Cmd::NewPanelWindow);
        std::string screen;
        const auto done = std::make_shared<bool>(false);
        leave_ = [this, done, &screen] {
            if (screen.empty()) screen = Still(terminal.Text());
            if (!TheTopView()) {
                *done = true;
            } else if (escapes_-- > 0) {
                terminal.Press("Esc").Then(leave_);
            }
        };
        escapes_ = kEscapes;
        start();
        terminal.Then(leave_);
        try {
            while (!*done && program->endState == kNoCommand) {
                TEvent event;
                program->GetEvent(event);
                if (!event.Empty()) program->HandleEvent(event);
                DeleteDestroyedViews();
            }
        } catch (const std::exception&) {
            // A view that waits in a loop of its own, as the user screen does, asked for more keys than the script
            // has; what it showed first is what counts. The next start begins afresh.
            if (screen.empty()) throw;
        }
        return program->endState == kNoCommand ? screen : "the program ends";
    }

    // Each key that the menu shows, pressed in the panels, leaves the screen as the item's command does.
    void ExpectEachKeyDoesWhatItsItemDoes(const TMenu& menu, std::string_view where) {
        std::vector<ShownItem> items;
        CollectShown(menu, items);
        EXPECT_FALSE(items.empty());
        for (const ShownItem& item : items) {
            if (kDifferOnPurpose.contains(item.command)) continue;
            const std::string shown = std::string(where) + ": \"" + item.caption + "\" shows " + item.keys;
            const std::string byKey = ScreenAfter([&] { terminal.Press(item.keys); });
            const std::string byItem = ScreenAfter([&] { program->PutCommand(item.command); });
            EXPECT_EQ(byKey, byItem) << shown << ", which does something else:" << Difference(byKey, byItem);
        }
        RecordProperty("items", static_cast<int>(items.size()));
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

private:
    static constexpr int kEscapes = 4;
    std::function<void()> leave_;
    int escapes_ = 0;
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
    ExpectEachKeyDoesWhatItsItemDoes(*program->menuBar->menu, "the panels");
}

}  // namespace
}  // namespace app_main
