#pragma once

#include <optional>

#include "host/terminal/input.h"

// Parts the terminal's one stream of input between the keyboard and the mouse, keeping its order.

namespace tui {

// The next key stroke or paste. A mouse report that comes first is put aside, and nothing is returned.
std::optional<host::Input> NextKeyInput();
// The next mouse report, unless a key comes first.
std::optional<host::MouseReport> NextMouseReport();
// Counts the mouse reports with a button down, so that Ctrl with a click is not taken for a tap of Ctrl.
int MousePresses();

void DropPendingInput();

}  // namespace tui
