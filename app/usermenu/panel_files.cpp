/*
 * Asks the panels about their files by broadcasting a query to the desktop, which receivers fill
 * in through the pointer before it is returned.
 */
#include "app/usermenu/panel_files.h"

#include "resources/app/commands.h"
#include "tui/program/desktop.h"

namespace app {

PanelFilesQuery AskPanelFiles() {
    PanelFilesQuery query;
    tui::Broadcast(tui::Desktop(), Cmd::QueryPanelFiles, &query);
    return query;
}

PanelFilesQuery AskPanelFileLists() {
    PanelFilesQuery query;
    tui::Broadcast(tui::Desktop(), Cmd::QueryPanelFileLists, &query);
    return query;
}

}  // namespace app
