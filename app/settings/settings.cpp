#include "app/settings/archive_settings.h"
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

namespace app {
namespace {

struct Settings {
    SystemSettings system;
    InterfaceSettings interface;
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
};

Settings& All() {
    static Settings settings;
    return settings;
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

}  // namespace app
