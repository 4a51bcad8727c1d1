/*
 * Attaches a temporary background over the whole program and runs an event loop of its own until
 * something is pressed, then puts the palette and the command line back.
 */
#include "app/desktop/whole_user_screen.h"

#include "app/settings/system_settings.h"
#include "core/screen/vga_palette.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/program.h"

namespace app {
namespace {

using namespace tui;

ViewRef<> userScreen;

void DisableCommandLine(bool disable) {
    if (CommandLine()) CommandLine()->SetState(State::Disabled, disable);
}

// The status line turns some keys into commands, so those count too.
bool IsPress(const TEvent& event) {
    // Releases do not count, or letting go of the key that opened this screen could close it at
    // once.
    return event.Is({EventKind::MouseDown, EventKind::Command}) ||
           (event.what == EventKind::KeyDown && !IsKeyRelease(event.keyCode));
}

void AwaitPress(TProgram& program) {
    TEvent event;
    while (!IsPress(event)) program.GetEvent(event);
    // Quit is put back for the program to act on; other presses are used up here.
    if (event.IsCommand(Cmd::Quit)) program.PutEvent(event);
}

}  // namespace

void ShowUserScreen() {
    TProgram& program = *Application();
    // This is read before RestorePalette can change the colours, and set again at the end.
    const core::Palette16 palette = core::ReadPalette16();
    TBackground background(program.GetExtent(), ' ');
    userScreen = &background;

    DisableCommandLine(true);
    program.Attach(background);
    core::SetCursorShape(core::CursorShape::Hidden);
    if (GetSystemSettings().startup.Has(StartupOption::ProgramPalette)) core::RestorePalette(false);
    AwaitPress(program);
    core::SetPalette16(palette);
    DisableCommandLine(false);
}

bool UserScreenShown() { return userScreen != nullptr; }

}  // namespace app
