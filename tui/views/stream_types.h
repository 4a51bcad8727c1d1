#pragma once

namespace tui {

// Registers the plain view, group, window, frame, scroll bars, menus, status line, desktop and background.
void RegisterViews();

}  // namespace tui
