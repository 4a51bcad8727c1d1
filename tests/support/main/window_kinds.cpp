/*
 * Chooses the items of a menu one at a time, each in a freshly started program, and sorts out
 * which of them add a new kind of window to the desktop. ScreenAfter plays a command and notes the
 * state at the first wait for the user. WindowKinds then judges the item by those notes, so they
 * are valid only for the latest ScreenAfter call. StartFresh clears what an earlier run could
 * leave behind.
 */
#include "tests/support/main/window_kinds.h"

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string_view>

#include "app/desktop/editor_place.h"
#include "app/history/histories.h"
#include "app/settings/configuration.h"
#include "editor/viewer/viewer_window.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tui/menus/menu.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/views/group.h"

namespace test {

using namespace tui;

namespace {

// Items that are not chosen to find the windows that they open, each for its reason.
const std::map<CommandId, std::string_view> kNeverOpened{
    {Cmd::Quit, "ends the program"},
    {Cmd::SaveDesktop, "writes the desktop that every later start would bring back"},
};

// Walks the submenus depth first, so the commands come in menu order, and WindowKinds can name the
// first item that opens a kind. A command that stands in several menus is collected each time.
void CollectCommands(const TMenu& menu, std::vector<CommandId>& into) {
    for (const TMenuItem& item : menu.items) {
        if (item.subMenu) CollectCommands(*item.subMenu, into);
        if (!item.subMenu && item.command != kNoCommand) into.push_back(item.command);
    }
}

// The screen without what changes by itself: the clock, and the free space of the real disk under C:.
std::string Still(const std::string& screen) {
    // Both "9:05" and "12:34:56" vanish altogether, while the pattern below turns "1,234K bytes"
    // into "some bytes".
    static const std::regex clock("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
    static const std::regex space("[0-9][0-9,]*K? bytes");
    return std::regex_replace(std::regex_replace(screen, clock, ""), space, "some bytes");
}

}  // namespace

std::vector<std::pair<HelpId, CommandId>> WindowKindsTest::WindowKinds(const TMenu& menu) {
    std::vector<CommandId> commands;
    CollectCommands(menu, commands);
    std::vector<std::pair<HelpId, CommandId>> kinds{{kNoHelp, kNoCommand}};
    std::set<HelpId> seen;
    for (const CommandId command : commands) {
        if (kNeverOpened.contains(command)) continue;
        StartFresh(kNoCommand);
        // Done once, after the first fresh start: the context of the bare panels counts as seen,
        // so an item that only opens more panels adds no second entry for them.
        if (seen.empty()) seen.insert(FrontContext());
        const int before = Desktop()->Count();
        const std::size_t handedOver = handOvers.size();
        ScreenAfter([&] { program->PutCommand(command); });
        // Everything here was noted while the opened view was still up, except the hand-overs and
        // the end state, which are read now that the command has run its course.
        if (modal_ || windows_ <= before || handOvers.size() != handedOver || program->endState != kNoCommand) {
            continue;
        }
        if (seen.insert(front_).second) kinds.emplace_back(front_, command);
    }
    return kinds;
}

void WindowKindsTest::StartFresh(CommandId opener) {
    app::ResetSettings();
    // The histories and the remembered places are emptied after the restart, but before any window
    // opens that could make use of them.
    Restart();
    // A file is viewed again where it was left, as the histories and the desktop of the run before remember.
    app::GetHistories() = {};
    app::GetEditorPlace() = {};
    editor::LastViewerPlace() = {};
    Send(Cmd::NewPanelWindow);
    if (opener != kNoCommand) Send(opener);
}

std::string WindowKindsTest::ScreenAfter(const std::function<void()>& start) {
    std::string screen;
    const auto done = std::make_shared<bool>(false);
    // Queues itself again after each Esc while a modal view remains. With kEscapes at 4, that
    // makes at most five presses, counting the one that follows the snapshot.
    std::function<void()> leave = [this, done, &leave] {
        if (!TheTopView()) {
            *done = true;
        } else if (escapes_-- > 0) {
            terminal.Press("Esc").Then(leave);
        }
    };
    escapes_ = kEscapes;
    start();
    // This step is queued before the loop below runs, so it is also played when the command opens
    // a view that waits inside HandleEvent. The notes must be taken before Esc closes what they
    // describe.
    terminal.Then([&] {
        screen = Still(terminal.Text()) + (withColours_ ? Colours() : "");
        modal_ = TheTopView() != nullptr;
        front_ = FrontContext();
        windows_ = Desktop() ? Desktop()->Count() : 0;
        terminal.Press("Esc").Then(leave);
    });
    while (!*done && program->endState == kNoCommand) {
        TEvent event;
        program->GetEvent(event);
        if (!event.Empty()) program->HandleEvent(event);
        DeleteDestroyedViews();
    }
    // When the program ends, this fixed text stands in for the screen.
    return program->endState == kNoCommand ? screen : "the program ends";
}

HelpId WindowKindsTest::FrontContext() const {
    const TView* front = Desktop() ? Desktop()->current : nullptr;
    return front ? front->GetHelpCtx() : kNoHelp;
}

// One byte for each cell, row by row. ScreenAfter appends this to the text, so two screens with
// the same characters still differ when a colour does.
std::string WindowKindsTest::Colours() {
    std::string colours;
    const host::ScreenSize size = terminal.Size();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) colours += static_cast<char>(terminal.At(x, y).attr);
    }
    return colours;
}

}  // namespace test
