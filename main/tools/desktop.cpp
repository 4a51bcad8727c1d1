// Quitting, the desktop file, the screen, and the small views around the windows.

#include "resources/app/desktop.h"
#include "app/desktop/clock_view.h"
#include "app/desktop/keyboard_macros.h"
#include "app/desktop/layout.h"
#include "app/desktop/trash_can.h"
#include "app/desktop/whole_user_screen.h"
#include "app/run/hand_over.h"
#include "app/savers/screen_savers.h"
#include "app/settings/configuration.h"
#include "app/settings/confirmations.h"
#include "app/settings/system_settings.h"
#include "core/objects/registry.h"
#include "core/screen/window.h"
#include "host/terminal/terminal.h"
#include "main/desktop_file.h"
#include "main/desktop_state.h"
#include "main/program.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/settings.h"
#include "tui/views/dialog_data.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

// A quit command carries this once it was agreed to, for a menu puts it back and it then comes by a second time.
struct Agreed {};

// The screen that an own size toggles back to. Its size counts where no mode has it.
ScreenMode startUpMode = ScreenMode::Color80;
// Both values are replaced in the furnish hook below.
ScreenSize startUpSize;

// On the first pass the question is asked, if the confirmation is switched on, and the disk
// editors are closed. The command then goes on with Agreed as its information, so a second pass
// returns at once without asking again.
void Quit(TEvent& event) {
    if (event.info.Get<Agreed>()) return;
    const bool wanted = !app::ConfirmOptions().Has(app::ConfirmOption::Quit) || Confirm(Text::QuitQuestion);
    // The order matters: a user who answers no keeps the disk editors open. If they cannot all be
    // closed, the quit is refused as well.
    if (wanted && app::CloseDiskEditors()) {
        event.info = EventInfo::Of(Agreed());
        return;
    }
    // A refusal also withdraws a pending close of the terminal window, and the emptied event keeps
    // later handlers from quitting.
    CancelWinClose();
    event = {};
}

// The event carries the button that was pressed, and the button's owner is the group whose fields
// are set from empty data. A button without an owner changes nothing, but the event is used up all
// the same.
void ClearDialog(TEvent& event) {
    DialogData nothing;
    if (const TView* button = event.info.View(); button && button->owner) button->owner->SetData(nothing);
    event = {};
}

// A size counts only along with a change of mode: asking for the current mode with another size
// does nothing.
void SetScreenMode(ScreenMode mode, std::optional<ScreenSize> size = std::nullopt) {
    if (mode != GetScreenMode()) Application()->ReinitScreen(mode, size);
}

// From 80x25 this goes to 80x50; from 80x50, or from any other mode, it goes to 80x25.
void ToggleScreenMode() {
    SetScreenMode(GetScreenMode() == ScreenMode::Text80x25 ? ScreenMode::Text80x50 : ScreenMode::Text80x25);
}

void ToggleUserMode(const TEvent& event) {
    // UserScreenMode1 gives index 0 and UserScreenMode2 gives 1, so the settings need an entry for
    // each command in the row's range.
    const auto which = static_cast<std::size_t>(event.command - Cmd::UserScreenMode1);
    const auto mode = static_cast<ScreenMode>(app::GetSystemSettings().userScreenModes[which]);
    // Giving the same command twice leads back to the start-up screen. If the chosen mode is the
    // start-up mode itself, SetScreenMode finds nothing to change.
    if (mode == GetScreenMode()) return SetScreenMode(startUpMode, startUpSize);
    SetScreenMode(mode);
}

// What another program wrote to the terminal is gone afterwards, not only what the program itself drew.
void RedrawScreen() {
    host::TheTerminal().Repaint();
    Application()->Redraw();
}

// Saving is kept out of ApplySettings because that also runs while the configuration is being
// loaded.
void ApplyAndSaveSettings() {
    ApplySettings();
    app::SaveConfig();
}

// The value is a bool, and the loader must read the same type. Without a command line, false is
// stored.
void StoreCommandLineHidden(TStream& stream) { stream.Write(CommandLine() && !app::CommandLineShown()); }

void LoadCommandLineHidden(TStream& stream) {
    // Only hiding is restored; a stored false leaves the command line as it is.
    if (stream.Read<bool>()) SetCommandLineVisible(false);
}

}  // namespace

Tool DesktopTool() {
    return {
        .commands =
            {
                {Cmd::Quit, Quit},
                {Cmd::SettingsChanged, ApplyAndSaveSettings},
                {Cmd::LoadDesktop, LoadDesktop},
                {Cmd::SaveDesktop, SaveDesktopExplicitly},
                {Cmd::CloseAllWindows, [] { MessageAllViews(EventKind::Command, Cmd::Close); }},
                {Cmd::ClearDialog, ClearDialog},
                {Cmd::RedrawScreen, RedrawScreen},
                {Cmd::ToggleScreenMode, ToggleScreenMode},
                {Cmd::UserScreenMode1, Cmd::UserScreenMode2, ToggleUserMode},
                {Cmd::ShowUserScreen, app::ShowUserScreen},
                {Cmd::ToggleTrashCan, [] { app::TrashCan()->Toggle(); }},
                {Cmd::StartScreenSaver, app::StartRandomScreenSaver},
                {Cmd::PlayMacro1, Cmd::PlayMacro9,
                 [](TEvent& event) { app::Macros().Play(event.command - Cmd::PlayMacro1); }},
            },
        .stateRecords = {{StateTag::CommandLineHidden, StoreCommandLineHidden, LoadCommandLineHidden}},
        .registerTypes =
            [] {
                RegisterType<TDesktopStateView>(TDesktopStateView::kObjType);
                RegisterType<app::TTrashCan>(app::TTrashCan::kObjType);
            },
        .furnish =
            [] {
                // Taken before the desktop is restored, so a mode change made from then on does
                // not alter the way back.
                startUpMode = GetScreenMode();
                startUpSize = {ScreenWidth(), ScreenHeight()};
            },
    };
}

}  // namespace korvalith
