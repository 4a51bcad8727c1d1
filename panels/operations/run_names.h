#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/usermenu/panel_files.h"
#include "tui/events/event.h"

// Running the panel's current file, and handing its names to the command line, the clipboard and the user menus.
// Names go out as words of a shell command, so that whatever they hold, they stay one name each.

namespace panels {

class TFilePanel;

// Runs the current file by its path, or views it where it cannot run.
void RunCurrent(TFilePanel& panel, tui::TEvent& event);
// The current name, or with `withDirectory` (or Shift) its full path, into the command line.
void PasteName(TFilePanel& panel, bool withDirectory = false);
// The selected names, or the current one, to the clipboard line.
void NamesToClipboard(TFilePanel& panel);

// One path as a word of a command line: the host's path, quoted as needed.
std::string CommandWord(std::string_view path);

// The full path of the current file; empty for an entry that lives in no directory of a disk.
std::string CurrentFileName(const TFilePanel& panel);
// What the user menus are told of a panel: nothing while it is hidden. With `names`, its selected names too.
void FillPanelFile(const TFilePanel& panel, std::optional<app::PanelFile>& file, std::vector<std::string>* names);

}  // namespace panels
