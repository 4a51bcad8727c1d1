/*
 * Passes a drive's change first to the panels, by a root such as "C:\", then to the views as
 * commands, with the tree notice only for changed directories.
 */
#include "disktools/notices/changed_disk.h"

#include <string>

#include "editor/viewer/file_viewer.h"
#include "resources/app/commands.h"
#include "tui/program/all_views.h"

namespace disktools {

void TellViewsOfChangedDisk(char letter, DiskChange change) {
    const std::string root{letter, ':', '\\'};
    editor::TellPanelsOfChange(root);
    tui::MessageAllViews(tui::EventKind::Command, Cmd::CurrentDirChanged);
    if (change == DiskChange::Directories) tui::MessageAllViews(tui::EventKind::Command, Cmd::TreeChanged, root);
}

}  // namespace disktools
