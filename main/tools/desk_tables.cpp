// The spreadsheet and the database window, which open the files that the shell gives them.

#include "app/open/file_tools.h"
#include "desk/dbf/dbf_window.h"
#include "desk/sheet/sheet_window.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "resources/desk/sheet.h"
#include "resources/editor/common.h"
#include "resources/tui/file_dialog.h"
#include "tui/files/file_dialog.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

namespace korvalith {
namespace {

using namespace tui;

// Passed to the file dialog as its history, so it must stay apart from the ids of other histories.
constexpr HistoryId kSheetFileHistory = 211;

// An empty path means a new sheet: the window gets the untitled text as its title, while its path
// stays empty. Otherwise the path serves as both.
void OpenSheetWindow(const std::string& path) {
    const std::string shown = path.empty() ? GetString(Text::SheetUntitled) : path;
    auto window = desk::NewSheetWindow({.file = {.path = path, .title = shown}});
    // Without a window or an application nothing is inserted, and the window is destroyed here.
    if (window && Application()) Application()->InsertWindow(std::move(window));
}

void OpenSheetPrompt() {
    const std::string path = ExecFileDialog("*.WKZ", GetString(Text::SheetOpenTitle), GetString(Text::OpenNameLabel),
                                            kOpenFileButtons, kSheetFileHistory);
    // Without this test, a dialog that returns no name would open an untitled sheet.
    if (!path.empty()) OpenSheetWindow(path);
}

}  // namespace

Tool DeskTablesTool() {
    return {
        .commands = {{Cmd::NewSheet, [] { OpenSheetWindow(""); }}, {Cmd::OpenSheet, OpenSheetPrompt}},
        .registerTypes =
            [] {
                desk::RegisterSheet();
                desk::RegisterDbf();
            },
        .connect =
            [] {
                // Through these two pointers the file opening code makes the windows without
                // including the desk headers. NewSheetWindow is also what OpenSheetWindow above
                // calls, so both ways lead to the same kind of window.
                app::FileTools().newDatabase = desk::NewDbfWindow;
                app::FileTools().newSheet = desk::NewSheetWindow;
            },
    };
}

}  // namespace korvalith
