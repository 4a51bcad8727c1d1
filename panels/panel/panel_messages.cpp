/*
 * Finds a two-panel window from a view or from the desktop and passes the request on to it, giving
 * an empty string or null when there is none.
 */
#include "panels/panel/panel_messages.h"

#include "panels/panel/file_panel.h"
#include "panels/panel/navigation.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "tui/program/program.h"

namespace panels {

using namespace tui;

namespace {

TPanelWindow* WindowOf(TView* view) {
    // The walk starts at the view itself, so a window passed in finds itself; a null view goes
    // straight to the desktop.
    for (TView* each = view; each; each = each->owner) {
        if (auto* window = dynamic_cast<TPanelWindow*>(each)) return window;
    }
    if (!Desktop()) return nullptr;
    if (auto* window = dynamic_cast<TPanelWindow*>(Desktop()->current)) return window;
    return Desktop()->Find<TPanelWindow>();
}

}  // namespace

std::string OtherPanelDirectory(TView* panel, bool diskOnly) {
    TPanelWindow* window = WindowOf(panel);
    if (!window) return {};
    std::string answer;
    SendCommand(window, diskOnly ? Cmd::GetOtherDiskDirectory : Cmd::GetOtherDirectory, &answer);
    return answer;
}

TFilePanel* InstallInActivePanel(std::unique_ptr<TDrive>& drive) {
    TPanelWindow* window = WindowOf(nullptr);
    // Tested before the move, so a failed call leaves the drive with its owner.
    if (!window || !drive) return nullptr;
    TFilePanel& panel = window->Panel(window->ActiveSide());
    InstallDrive(panel, std::move(drive));
    return &panel;
}

}  // namespace panels
