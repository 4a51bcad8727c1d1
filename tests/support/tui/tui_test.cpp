/*
 * Sets up a small program around a scripted terminal and plays the script through its main loop.
 * TuiWorld resets the state that tests in one process share. As a base class of TuiTest it is
 * built before the program member, so the program starts with that state already in place.
 */
#include "tests/support/tui/tui_test.h"

#include "core/files/directories.h"
#include "core/objects/string_collections.h"
#include "core/screen/screen.h"
#include "core/screen/window.h"
#include "tests/support/tui/built_resources.h"
#include "tui/colors/color_dialog.h"
#include "tui/colors/palette.h"
#include "tui/dialogs/stream_types.h"
#include "tui/history/history_list.h"
#include "tui/input/line_tools.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/language.h"
#include "tui/resources/strings.h"
#include "tui/settings.h"
#include "tui/views/command_set.h"
#include "tui/views/stream_types.h"
#include "tui/views/updates.h"

namespace test {

using namespace tui;

namespace {

// The application names it, but it holds the keys of every layer.
constexpr DialogId kStatusLineEntry{48};

}  // namespace

TuiWorld::TuiWorld(host::ScreenSize size) : terminal(size) {
    // The built resources are linked rather than copied, so they appear as a directory of the
    // drive Z:.
    home.MakeLink("program", BuiltResourceDirectory());
    for (const char* directory : {"start", "swap", "temp"}) home.MakeDirectory(directory);
    core::ProgramDirectories& directories = core::Directories();
    directories.program = "Z:\\program\\";
    directories.start = "Z:\\start\\";
    directories.swap = "Z:\\swap\\";
    directories.temp = "Z:\\temp\\";

    core::RegisterCollections();
    RegisterViews();
    RegisterDialogs();
    RegisterColorViews();

    // These are objects of the whole process, not of the fixture, and would otherwise carry the
    // colours, settings and screen of one test into the next.
    core::Screen() = {};
    core::HostWindow() = {};
    UiSettings() = {};
    Colors() = {};
    LineTools() = {};
    InitHistory();
    LanguageSettings() = {};
    ResetStringCache();
    CloseResourceFile();
    SetCommands(InitialCommands());
}

std::unique_ptr<TMenuBar> TestProgram::InitMenuBar() {
    return std::make_unique<TMenuBar>(core::TRect(0, 0, size.x, 1), TMenu());
}

std::unique_ptr<TStatusLine> TestProgram::InitStatusLine() {
    std::unique_ptr<TStatusLine> line = LoadResource<TStatusLine>(kStatusLineEntry);
    // The resource brings bounds of its own, which are replaced by the bottom row: on a screen of
    // 80 by 25 that is row 24.
    if (line) line->SetBounds({0, size.y - 1, size.x, size.y});
    return line;
}

// The flag is a reference and is read anew on each turn, because a step of the script sets it
// while the loop runs. An event that is still not empty after HandleEvent goes to EventError.
void TestProgram::RunUntil(const bool& done) {
    while (!done) {
        TEvent event;
        GetEvent(event);
        if (!event.Empty()) HandleEvent(event);
        if (!event.Empty()) EventError(event);
        EventDone();
    }
}

void TestProgram::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    // Keys pass the status line before any view sees them, so a key bound there arrives as its
    // command.
    if (event.what == EventKind::KeyDown && statusLine) statusLine->HandleEvent(event);
}

void TestProgram::HandleEvent(TEvent& event) {
    // Both clipboard commands end here and do not reach TApplication, so a test can set or read
    // the text directly.
    if (event.IsCommand(Cmd::GetClipboardLine)) return event.Answer(clipboardLine);
    if (!event.IsCommand(Cmd::SetClipboardLine)) return TApplication::HandleEvent(event);
    clipboardLine = event.info.Text();
    ClearEvent(event);
}

void TestProgram::EventError(TEvent& event) {
    // Only commands are kept; a key or a mouse event that nobody took is dropped.
    if (event.what == EventKind::Command) unhandledCommands.push_back(event.command);
}

void TestProgram::Idle() {
    TApplication::Idle();
    UpdateViews(true);
}

void TuiTest::Play() {
    bool done = false;
    // This step is queued behind everything the script already holds, so the flag turns true only
    // when all of that has been played. The local flag outlives its use, as RunUntil returns
    // first.
    terminal.Then([&] { done = true; });
    program.RunUntil(done);
}

void TuiTest::Press(std::string_view keys) {
    terminal.Press(keys);
    Play();
}

void TuiTest::Type(std::string_view text) {
    terminal.Type(text);
    Play();
}

}  // namespace test
