#pragma once

namespace tui {

// Registers the dialog and all its controls, the validators, the lists and scrollers, and the file dialog.
void RegisterDialogs();

}  // namespace tui
