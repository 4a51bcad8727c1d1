#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tui/resources/ids.h"

// The nine quick directories. Slots count from 0; the user sees them from 1.

namespace tui {
struct TMenu;
}

namespace panels {

// The slot that a command from `Cmd::FirstQuickDir` to `Cmd::LastQuickDir` stands for.
std::optional<int> QuickDirSlotOf(tui::CommandId command);
// Empty for a free slot.
const std::string& QuickDir(int slot);
// Saves the settings too.
void SetQuickDir(int slot, std::string_view path);

// Adds a slot's line to a menu. The format puts its digit, as "%c", before the path.
void AddQuickDirItem(tui::TMenu& menu, int slot, std::string_view digitFormat, int pathWidth);

// The menu in which they are chosen and edited. The chosen one's command goes to the desktop.
void QuickDirsMenu();

}  // namespace panels
