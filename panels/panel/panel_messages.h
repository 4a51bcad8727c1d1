#pragma once

#include <memory>
#include <string>

#include "panels/drives/drive.h"

// What tools ask of the panels without knowing them.

namespace panels {

class TFilePanel;

// The directory of the panel that is not the active one, as a target to propose; empty when both show the same. The
// window is that of `panel`, or else the desktop's current one. With `diskOnly`, a panel that shows no disk answers
// with the active directory.
std::string OtherPanelDirectory(tui::TView* panel = nullptr, bool diskOnly = false);

// Has the active panel of the front-most two-panel window install a drive, and gives that panel. Without one the
// result is null, and the drive stays the caller's.
TFilePanel* InstallInActivePanel(std::unique_ptr<TDrive>& drive);

}  // namespace panels
