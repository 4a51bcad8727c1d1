// More two-panel windows, on a chosen drive or directory, and the tree that fills in a directory of a dialog.

#include <memory>
#include <string>

#include "core/files/file_utils.h"
#include "main/tool.h"
#include "panels/drives/drive_menu.h"
#include "panels/panel/file_panel.h"
#include "panels/tree/choose_directory.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/app/panel_windows.h"
#include "resources/panels/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/dialog_data.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

constexpr int kMenuRow = 3;

panels::TPanelWindow* InsertPanelWindow(int drive) {
    if (!Desktop()) return nullptr;
    return Application()->InsertWindow(std::make_unique<panels::TPanelWindow>(Desktop()->GetExtent(), drive));
}

// 1 is A:, as the panel window counts drives.
int DriveNumber(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;
}

void OpenPanelWindowOnDrive() {
    if (!Desktop()) return;
    const TPoint centre = Desktop()->MakeGlobal({Desktop()->size.x / 2, kMenuRow});
    const std::string current = GetDirEx();
    const std::string choice =
        panels::DriveMenu(centre, current.empty() ? '\0' : current[0], panels::DriveChoice::LettersOnly);
    if (const int drive = DriveNumber(choice)) InsertPanelWindow(drive);
}

void OpenPanelWindowByTree() {
    const std::string dir = panels::SelectDirByTree(GetString(Text::PanelWindowTreeTitle));
    if (dir.empty() || !ChDirPath(dir)) return;
    // The panels bring the program back to the active panel's directory whenever they read one.
    panels::ActivePanelDir() = dir;
    if (CommandLine()) SendCommand(CommandLine(), Cmd::CurrentDirChanged);
    // It opens with the tree beside the files, the chosen directory in both.
    if (panels::TPanelWindow* window = InsertPanelWindow(DriveNumber(dir))) SendCommand(window, Cmd::ToggleTree);
}

// The button's dialog has a path as its first field.
void BrowseDirectory(TEvent& event) {
    TView* button = event.info.View();
    event = {};
    TGroup* dialog = button ? button->owner : nullptr;
    if (!dialog) return;
    const std::string dir = panels::SelectDirByTree(GetString(Text::BrowseDirectoryTitle));
    if (dir.empty()) return;
    DialogData data;
    dialog->GetData(data);
    DialogData changed;
    bool first = true;
    for (const DialogData::Value& value : data.Values()) {
        if (first && std::holds_alternative<std::string>(value)) {
            changed.AddText(dir);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            changed.AddText(*text);
        } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
            changed.AddNumber(*number);
        } else {
            changed.AddList(std::get<ListData>(value));
        }
        first = false;
    }
    dialog->SetData(changed);
    dialog->DrawView();
}

}  // namespace

Tool PanelWindowsTool() {
    return {
        .commands =
            {
                {Cmd::NewPanelWindowOnDrive, OpenPanelWindowOnDrive},
                {Cmd::NewPanelWindowByTree, OpenPanelWindowByTree},
                {Cmd::BrowseDirectory, BrowseDirectory},
            },
    };
}

}  // namespace korvalith
