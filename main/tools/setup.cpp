// The setup dialogs, palettes, histories, the window list and the logo.

#include "app/desktop/logo_view.h"
#include "app/desktop/window_list.h"
#include "app/history/history_dialogs.h"
#include "app/history/history_file.h"
#include "app/palettes/palette_file.h"
#include "app/settings/ini_settings.h"
#include "app/setup/choice_menus.h"
#include "app/setup/environment_editor.h"
#include "app/setup/setup_dialogs.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tui/resources/language.h"

namespace korvalith {

Tool SetupTool() {
    return {
        .commands =
            {
                {Cmd::SystemSetup, app::SystemSetup},
                {Cmd::MultitaskingSetup, app::MultitaskingSetup},
                {Cmd::InterfaceSetup, app::InterfaceSetup},
                {Cmd::ConfirmationSetup, app::ConfirmationSetup},
                {Cmd::MouseSetup, app::MouseSetup},
                {Cmd::CountrySetup, app::CountrySetup},
                {Cmd::ScreenSaverSetup, app::ScreenSaverSetup},
                {Cmd::ColorSetup, app::ColorSetup},
                {Cmd::FileManagerSetup, app::FileManagerSetup},
                {Cmd::PanelDefaultsSetup, app::PanelDefaultsSetup},
                {Cmd::InfoPanelSetup, app::InfoPanelSetup},
                {Cmd::HighlightGroupsSetup, app::HighlightGroupsSetup},
                {Cmd::DrivePanelModesSetup, app::DrivePanelModesSetup},
                {Cmd::FindPanelModesSetup, app::FindPanelModesSetup},
                {Cmd::TempPanelModesSetup, app::TempPanelModesSetup},
                {Cmd::ArcPanelModesSetup, app::ArcPanelModesSetup},
                {Cmd::ArvidPanelModesSetup, app::ArvidPanelModesSetup},
                {Cmd::EditorSetup, app::EditorSetup},
                {Cmd::ViewerSetup, app::ViewerSetup},
                {Cmd::TerminalSetup, app::TerminalSetup},
                {Cmd::SavePalette, app::SavePaletteFile},
                {Cmd::LoadPalette, app::LoadPaletteFile},
                {Cmd::VideoModeMenu, app::VideoModeMenu},
                {Cmd::ChooseLanguage, app::ChooseLanguage},
                {Cmd::EditEnvironment, app::EditEnvironment},
                {Cmd::CommandHistory, app::ChooseFromCommandHistory},
                {Cmd::EditHistory, app::ChooseFromEditHistory},
                {Cmd::ViewHistory, app::ChooseFromViewHistory},
                {Cmd::WindowList, app::WindowListDialog},
                {Cmd::ShowLogo, app::ShowLogo},
            },
        .registerTypes =
            [] {
                app::RegisterHistoryTypes();
                app::RegisterSetupViews();
            },
        .connect = [] { tui::LanguageSettings().save = [] { app::SaveIni("ActiveLanguage"); }; },
    };
}

}  // namespace korvalith
