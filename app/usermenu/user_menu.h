#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Cmd::LocalUserMenu and Cmd::MainUserMenu: shows the menu of qv.mnu and runs the chosen item's block. The local menu
// is the nearest qv.mnu from the current directory up, the main menu the start directory's.
void UserMenu(bool main);

// The same for a menu file of this instance, which an association wrote; it is erased afterwards.
void UserMenuFromFile(std::string_view path);

// Shift+Ctrl+F1 to F10: the command that runs block N of QV.XRN, which Cmd::RunCommandString then runs.
std::optional<std::string> RunCommandBlock(int number);

// Writes the names of the selected files of both panels into lists, and gives their paths; empty for none. A list
// holds the host's exact bytes of each name, each ended by a NUL, and "./" before one that begins with "-". Nothing,
// after a message, when a name cannot be passed or a list cannot be written.
struct PanelLists {
    std::string active;
    std::string other;
};
std::optional<PanelLists> WritePanelLists();

}  // namespace app
