// The two-panel window: its stream types, the command that opens it, and what the lower layers ask of the panels.

#include <optional>
#include <string>

#include "app/main/tool.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/objects/registry.h"
#include "panels/drives/drive.h"
#include "panels/drives/drive_menu.h"
#include "panels/drives/stream_types.h"
#include "panels/info/info_panel.h"
#include "panels/panel/file_panel.h"
#include "panels/tree/choose_directory.h"
#include "panels/tree/tree_cache.h"
#include "panels/tree/tree_view.h"
#include "panels/window/half_views.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/app/main_menu.h"
#include "resources/panels/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

namespace app_main {
namespace {

using namespace core;
using namespace tui;

// What core/ needs of the panels, which it cannot see.
class PanelDirectories : public core::PanelDirectories {
public:
    std::optional<std::string> ActiveDir() override {
        const panels::TFilePanel* panel = panels::ActivePanel();
        if (!panel || !panel->OnDisk()) return std::nullopt;
        return panel->dirText;
    }
    void DirChanged(const std::string& dir) override { panels::RereadPanelsForPath(dir); }
};

enum class WithTree : bool { No, Yes };

void OpenPanelWindow(int drive, WithTree tree = WithTree::No) {
    if (!Desktop()) return;
    auto window = std::make_unique<panels::TPanelWindow>(Desktop()->GetExtent(), drive);
    if (tree == WithTree::Yes) SendCommand(window.get(), Cmd::ToggleTree);
    Application()->InsertWindow(std::move(window));
}

int DriveNumberOf(char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0; }

// The drive menu at the middle of the desktop's width first; only a drive letter opens the window.
void OpenPanelWindowOnChosenDrive() {
    if (!Desktop()) return;
    const std::string choice =
        panels::DriveMenu({Desktop()->size.x / 2, 1}, GetDriveLetter(), panels::DriveChoice::LettersOnly);
    if (choice.size() < 2 || choice[1] != ':') return;
    if (const int drive = DriveNumberOf(choice.front())) OpenPanelWindow(drive);
}

// A directory chosen in the tree becomes the current one, and the new window shows the tree beside its files.
void OpenPanelWindowByTree() {
    const std::string dir = panels::SelectDirByTree(GetString(Text::NewPanelsAtTitle));
    if (dir.size() < 2 || dir[1] != ':' || !ChDirPath(dir)) return;
    // The panels keep the program's current directory there, and go back to it after every read.
    panels::ActivePanelDir() = dir;
    OpenPanelWindow(DriveNumberOf(dir.front()), WithTree::Yes);
}

}  // namespace

Tool PanelsTool() {
    return {
        .commands = {{Cmd::NewPanelWindow, [] { OpenPanelWindow(0); }},
                     {Cmd::NewPanelWindowOnDrive, OpenPanelWindowOnChosenDrive},
                     {Cmd::NewPanelWindowByTree, OpenPanelWindowByTree}},
        .registerTypes =
            [] {
                panels::RegisterDrives();
                panels::RegisterPanelViews();
                core::RegisterType<panels::TInfoPanel>(panels::TInfoPanel::kObjType);
                panels::RegisterTreeViews();
            },
        .connect =
            [] {
                static PanelDirectories directories;
                core::SetPanelDirectories(&directories);
                panels::MakerOf(panels::HalfMode::Information) = panels::MakeInfoPanel;
                panels::MakerOf(panels::HalfMode::Tree) = panels::MakeTreePanel;
            },
        // Beside the desktop, so that it hears of every changed tree and is never stored with the windows.
        .start = [] { Application()->Insert(std::make_unique<panels::TTreeCacheWatcher>()); },
    };
}

}  // namespace app_main
