#pragma once

#include <optional>
#include <string>

#include "host/keys.h"
#include "tui/events/event.h"

// The parts of a file panel's event handling that its keys and its commands share.

namespace panels {

class TFilePanel;

void HandlePanelCommand(TFilePanel& panel, tui::TEvent& event);
void HandlePanelBroadcast(TFilePanel& panel, tui::TEvent& event);

// Enters the current directory, or runs or opens the current file.
void EnterOrRun(TFilePanel& panel, tui::TEvent& event);
void StartQuickSearch(TFilePanel& panel, std::optional<host::Key> first);
// Alt+1 to Alt+9: goes to that quick directory, or with Shift or Ctrl makes the panel's directory that one.
void QuickDirectoryKey(TFilePanel& panel, int slot);

// What the command line holds; empty while it is hidden.
std::string CommandLineText();

}  // namespace panels
