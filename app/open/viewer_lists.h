#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lists of outside programs for viewing and editing, each line a mask list, a colon and a command with the signs of
// the user menus: "*.pdf: mupdf #.#". A leading "*" of the command is dropped. ";" begins a comment line.

namespace app {

enum class ViewerList { Usual, Alternative, Editor };

// The command of the first line whose masks match the name, still with its signs.
std::optional<std::string> FindListCommand(const std::vector<std::string>& lines, std::string_view name);

// Runs the program that the list names for the file. False when none does, or the user or a window refused.
bool RunAssociatedProgram(ViewerList list, std::string_view path);

}  // namespace app
