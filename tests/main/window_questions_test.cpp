#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/open/open_file.h"
#include "app/open/viewed_file.h"
#include "app/settings/editor_settings.h"
#include "app/settings/viewer_settings.h"
#include "resources/app/commands.h"
#include "resources/app/main_menu.h"
#include "resources/app/open.h"
#include "resources/tui/commands.h"
#include "tests/support/main/window_kinds.h"
#include "tui/menus/menu_bar.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"

// The questions that the shell asks every window, "do you show this file?" for the viewers and the editors, are
// answered by every window kind in one form: the window that shows it comes to the front and answers
// `kFileShownAnswer`, and every other window stays silent. Window reuse and opening a file twice rest on it. The kinds
// are those that the main menu's items open, so that a new one is asked as soon as an item opens it; the kinds that
// show a file are opened by the file's own kind as well, which no item chooses, and are listed with a file of that
// kind.

namespace korvalith {
namespace {

using namespace std::string_literals;
using namespace tui;

// A dBase III table of one character column and one row.
std::string SmallTable() {
    const std::string field =
        std::string("NAME") + std::string(7, '\0') + 'C' + std::string(4, '\0') + '\x0A' + std::string(15, '\0');
    std::string header(32, '\0');
    header[0] = '\x03';
    header[1] = 126;
    header[2] = 12;
    header[3] = 29;
    header[4] = 1;
    header[8] = 32 + 32 + 1;
    header[10] = 1 + 10;
    return header + field + '\x0D' + " Korvalith " + '\x1A';
}

// A sheet with -1.5 in B3.
std::string SmallSheet() {
    return std::string(256, 11) + "\x24\x04\1\0\x0A\0\x0A\0"s + "\1\2\0\6\0\2\x81\0\0\0\0\xC0\4-1.5\0"s;
}

class WindowQuestions : public test::WindowKindsTest {
protected:
    WindowQuestions() {
        // The file under the panel's cursor, which the viewer and the editor of the menu show.
        drive.Write("a.txt", "hello\n");
        drive.Write("b.txt", "other\n");
        drive.Write("c.dbf", SmallTable());
        drive.Write("d.wkz", SmallSheet());
    }

    static int Windows() {
        int count = 0;
        Desktop()->ForEach([&](TView& view) { count += view.options.Has(Option::Selectable) ? 1 : 0; });
        return count;
    }

    // The kinds of window that the items of the main menu open, each with the item that opens it, and the panels,
    // which open with none.
    std::vector<CommandId> Openers() {
        const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::MainMenu);
        std::vector<CommandId> openers;
        if (!bar) return openers;
        for (const auto& [context, opener] : WindowKinds(*bar->menu)) {
            openers.push_back(opener);
        }
        return openers;
    }

    static std::string FrontTitle() { return SendCommand(Desktop()->current, Cmd::GetWindowTitle).Text(); }
};

struct ShowingKind {
    const char* name;
    const char* path;
    CommandId question;
    std::function<void(const std::string&)> open;
};

TEST_F(WindowQuestions, EveryKindThatShowsAFileAnswersForItInOneFormAndIsNotOpenedTwice) {
    app::GetViewerSettings().reuseViewers = app::WindowReuse::Always;
    app::GetEditorSettings().reuseEditors = app::WindowReuse::Always;
    const auto view = [](const std::string& path) { app::OpenViewer(app::ViewerChoice::AsBefore, {.path = path}); };
    const ShowingKind kinds[] = {
        {"viewer", "C:\\a.txt", Cmd::FindViewer, view},
        {"editor", "C:\\a.txt", Cmd::FindEditor, [](const std::string& path) { app::OpenBuiltInEditor(path); }},
        {"database", "C:\\c.dbf", Cmd::FindViewer, view},
        {"sheet", "C:\\d.wkz", Cmd::FindViewer, view},
    };
    for (const ShowingKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.open(kind.path);
        Play();
        TView* shown = Desktop()->current;
        ASSERT_NE(shown, nullptr);
        const int windows = Windows();
        Send(Cmd::NewPanelWindow);
        ASSERT_NE(Desktop()->current, shown);

        EXPECT_EQ(Broadcast(Desktop(), kind.question, std::string(kind.path)).Number(), app::kFileShownAnswer);
        EXPECT_EQ(Desktop()->current, shown) << "it did not come to the front";
        EXPECT_TRUE(Broadcast(Desktop(), kind.question, std::string("C:\\b.txt")).Empty());

        // Opening it again through the shell brings the same window to the front.
        kind.open(kind.path);
        Play();
        EXPECT_EQ(Windows(), windows + 1) << "a second window was opened";
        EXPECT_EQ(Desktop()->current, shown);
        Send(Cmd::CloseAllWindows);
    }
}

// The window list knows every window by the title that it answers, and one that shows a file by that file.
TEST_F(WindowQuestions, EveryKindAnswersForTheWindowListWithItsTitle) {
    const auto view = [](const std::string& path) { app::OpenViewer(app::ViewerChoice::AsBefore, {.path = path}); };
    const std::pair<std::string, std::function<void()>> files[] = {
        {"C:\\a.txt", [&] { view("C:\\a.txt"); }},
        {"C:\\a.txt", [] { app::OpenBuiltInEditor("C:\\a.txt"); }},
        {"C:\\c.dbf", [&] { view("C:\\c.dbf"); }},
        {"C:\\d.wkz", [&] { view("C:\\d.wkz"); }},
    };
    for (const auto& [path, open] : files) {
        open();
        Play();
        EXPECT_NE(FrontTitle().find(path), std::string::npos) << path << ": \"" << FrontTitle() << "\"";
        Send(Cmd::CloseAllWindows);
    }
    const std::vector<CommandId> openers = Openers();
    EXPECT_GT(openers.size(), 5u);
    for (const CommandId opener : openers) {
        StartFresh(opener);
        EXPECT_FALSE(FrontTitle().empty()) << "the window that item " << Number(opener) << " opens";
    }
}

// A window answers the questions only for a file that it shows, and then in the one form; every other kind leaves
// them to the windows that show files.
TEST_F(WindowQuestions, EveryKindAnswersOnlyForAFileThatItShows) {
    const std::vector<CommandId> openers = Openers();
    EXPECT_GT(openers.size(), 5u);
    for (const CommandId opener : openers) {
        StartFresh(opener);
        for (const CommandId question : {Cmd::FindViewer, Cmd::FindEditor}) {
            SCOPED_TRACE("the window that item " + std::to_string(Number(opener)) + " opens, asked " +
                         std::to_string(Number(question)));
            EXPECT_TRUE(Broadcast(Desktop(), question, std::string("C:\\b.txt")).Empty()) << "a file it does not show";
            const EventInfo answer = Broadcast(Desktop(), question, std::string("C:\\a.txt"));
            EXPECT_TRUE(answer.Empty() || answer.Number() == app::kFileShownAnswer) << "in a form of its own";
        }
    }
}

}  // namespace
}  // namespace korvalith
