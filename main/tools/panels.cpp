// The two-panel window: its stream types, the command that opens it, and what the lower layers ask of the panels.

#include <algorithm>
#include <optional>
#include <string>

#include "core/files/directories.h"
#include "core/objects/registry.h"
#include "core/text/letter_case.h"
#include "main/tool.h"
#include "panels/drives/drive.h"
#include "panels/drives/stream_types.h"
#include "panels/drives/temp_list.h"
#include "panels/info/info_panel.h"
#include "panels/panel/file_panel.h"
#include "panels/quick/quick_dirs.h"
#include "panels/tree/tree_cache.h"
#include "panels/tree/tree_view.h"
#include "panels/tree/tree_window.h"
#include "panels/window/half_views.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/program.h"

namespace korvalith {
namespace {

using namespace tui;

// What core/ needs of the panels, which it cannot see.
class PanelDirectories : public core::PanelDirectories {
public:
    std::optional<std::string> ActiveDir() override {
        const panels::TFilePanel* panel = panels::ActivePanel();
        if (!panel || !panel->OnDisk()) return std::nullopt;
        return panel->dirText;
    }
    void DirChanged(const std::string& dir) override {
        panels::RereadPanelsForPath(dir);
        MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
        MessageAllViews(EventKind::Command, Cmd::TreeChanged, dir);
    }
};

void OpenPanelWindow(int drive) {
    if (!Desktop()) return;
    Application()->InsertWindow(std::make_unique<panels::TPanelWindow>(Desktop()->GetExtent(), drive));
}

// Beside the panels, on the active panel's drive and directory, as tall as the desktop.
void OpenTreeWindow() {
    if (!Desktop()) return;
    constexpr int kWidth = 44;
    const core::TPoint room = Desktop()->size;
    const panels::TFilePanel* panel = panels::ActivePanel();
    const bool onDisk = panel && panel->OnDisk() && !panel->dirText.empty();
    const int drive = onDisk ? core::UpCase(panel->dirText.front()) - 'A' + 1 : 0;
    auto window =
        std::make_unique<panels::TDirTreeWindow>(core::TRect{std::max(0, room.x - kWidth), 0, room.x, room.y}, drive);
    if (onDisk) window->tree->GoToPath(panel->dirText);
    Application()->InsertWindow(std::move(window));
}

}  // namespace

Tool PanelsTool() {
    return {
        .commands = {{Cmd::NewPanelWindow, [] { OpenPanelWindow(0); }},
                     {Cmd::QuickDirsMenu, panels::QuickDirsMenu},
                     {Cmd::OpenTreeWindow, OpenTreeWindow}},
        .stateRecords = {{StateTag::TempList, panels::StoreTempList, panels::LoadTempList}},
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

}  // namespace korvalith
