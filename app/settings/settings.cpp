/*
 * Owns the application's settings as one object and gives out its parts by reference through the
 * Get functions. ResetSettings puts that object, and the settings kept by the core and tui layers,
 * back to their defaults and then publishes the result. Since it assigns in place, references
 * taken before a reset stay valid and show the new values.
 */
#include "tui/settings.h"
#include "app/settings/archive_settings.h"
#include "app/settings/config_state.h"
#include "app/settings/configuration.h"
#include "app/settings/confirmations.h"
#include "app/settings/desk_settings.h"
#include "app/settings/editor_settings.h"
#include "app/settings/file_groups.h"
#include "app/settings/file_op_settings.h"
#include "app/settings/interface_settings.h"
#include "app/settings/panel_settings.h"
#include "app/settings/saver_settings.h"
#include "app/settings/system_settings.h"
#include "app/settings/terminal_settings.h"
#include "app/settings/view_modes.h"
#include "app/settings/viewer_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/files/drive_settings.h"
#include "core/files/name_column.h"
#include "core/screen/screen.h"
#include "core/screen/window.h"
#include "core/text/country.h"
#include "core/text/letter_case.h"
#include "tui/colors/palette.h"
#include "tui/resources/language.h"

namespace app {
namespace {

struct Settings {
    SystemSettings system;
    InterfaceSettings interface;
    // A bare set of flags carries no defaults of its own, so they are given here, and a reset
    // restores them from here too.
    host::Flags<ConfirmOption> confirm = kDefaultConfirmOptions;
    SaverSettings saver;
    PanelSettings panels;
    ViewModeSettings viewModes;
    FileGroupSettings fileGroups;
    FileOpSettings fileOps;
    EditorSettings editor;
    ViewerSettings viewer;
    ArchiveSettings archives;
    DeskSettings desk;
    TerminalSettings terminal;
    ConfigState files;
};

// The object is built on the first call, so code that runs during static initialization can use
// the settings as well.
Settings& All() {
    static Settings settings;
    return settings;
}

// Those of the screen, the window and the clipboard share their structs with what is no setting.
void ResetCoreSettings() {
    core::GetDriveSettings() = {};
    core::TheNameMarks() = {};
    core::CountrySettings() = {};
    core::InitXlatTables();
    // Freshly built objects supply the default values, so these are written down in their own
    // structs alone. What the clipboard holds and the rest of the window and screen state stay as
    // they are.
    core::TheClipboard().maxClipboardSize = core::Clipboard().maxClipboardSize;
    core::HostWindow().smartWindowsBoxClose = core::WindowState().smartWindowsBoxClose;

    const core::ScreenState fresh;
    core::Screen().fadeDelay = fresh.fadeDelay;
    core::Screen().blinking = fresh.blinking;
    core::Screen().palette = fresh.palette;
}

}  // namespace

SystemSettings& GetSystemSettings() { return All().system; }
InterfaceSettings& GetInterfaceSettings() { return All().interface; }
host::Flags<ConfirmOption>& ConfirmOptions() { return All().confirm; }
SaverSettings& GetSaverSettings() { return All().saver; }
PanelSettings& GetPanelSettings() { return All().panels; }
ViewModeSettings& GetViewModes() { return All().viewModes; }
FileGroupSettings& GetFileGroups() { return All().fileGroups; }
FileOpSettings& GetFileOpSettings() { return All().fileOps; }
EditorSettings& GetEditorSettings() { return All().editor; }
ViewerSettings& GetViewerSettings() { return All().viewer; }
ArchiveSettings& GetArchiveSettings() { return All().archives; }
DeskSettings& GetDeskSettings() { return All().desk; }
TerminalSettings& GetTerminalSettings() { return All().terminal; }
ConfigState& GetConfigState() { return All().files; }

void ResetSettings() {
    // The empty braces bring back the initializers of the members, not zeros: the saver's delay
    // becomes 10 again, and the view mode tables are built anew.
    All() = {};
    ResetCoreSettings();
    tui::UiSettings() = {};
    tui::Colors() = {};
    tui::LanguageSettings() = {};
    // Publishing comes last, when all the groups above hold their defaults.
    PublishSettings();
}

}  // namespace app
