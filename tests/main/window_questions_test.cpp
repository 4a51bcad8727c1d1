#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/open/open_file.h"
#include "app/open/viewed_file.h"
#include "app/settings/editor_settings.h"
#include "app/settings/viewer_settings.h"
#include "resources/app/commands.h"
#include "resources/app/open.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"

// The questions that the shell asks every window, "do you show this file?" for the viewers and the editors, are
// answered by every window kind in one form: the window that shows it comes to the front and answers
// `kFileShownAnswer`, and every other window stays silent. Window reuse and opening a file twice rest on it.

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

class WindowQuestions : public test::MainAppTest {
protected:
    WindowQuestions() {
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
    const auto title = [] { return SendCommand(Desktop()->current, Cmd::GetWindowTitle).Text(); };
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
        EXPECT_NE(title().find(path), std::string::npos) << path << ": \"" << title() << "\"";
        Send(Cmd::CloseAllWindows);
    }
    for (const CommandId command : {Cmd::NewPanelWindow, Cmd::Calculator, Cmd::Calendar, Cmd::Game, Cmd::NewSheet,
                                    Cmd::OpenJotterix, Cmd::OpenClipboard, Cmd::UserScreenWindow}) {
        Send(command);
        EXPECT_FALSE(title().empty()) << Number(command);
        Send(Cmd::CloseAllWindows);
    }
}

// Every other window kind leaves the questions to the windows that show files.
TEST_F(WindowQuestions, TheOtherKindsStaySilent) {
    for (const CommandId command : {Cmd::NewPanelWindow, Cmd::Calculator, Cmd::Calendar, Cmd::Game, Cmd::NewSheet,
                                    Cmd::OpenJotterix, Cmd::OpenClipboard, Cmd::UserScreenWindow}) {
        Send(command);
        for (const CommandId question : {Cmd::FindViewer, Cmd::FindEditor}) {
            EXPECT_TRUE(Broadcast(Desktop(), question, std::string("C:\\a.txt")).Empty()) << Number(command);
        }
        Send(Cmd::CloseAllWindows);
    }
}

}  // namespace
}  // namespace korvalith
