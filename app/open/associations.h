#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/input.h"

// QV.EXT, which says what Enter (in "{}"), Shift+Enter ("()") and Alt+Enter ("[]", a user menu) do with a file:
//
//     txt,diz {less #.#}
//     c;cpp ( cc -o # #.#
//             ./# )
//
// Each line of a block is a command, with the signs of the user menus. "}}" stands for "}" in a block.

namespace app {

struct Association {
    char bracket = '{';
    std::vector<std::string> lines;  // trimmed, and still with their signs
};

// The opening bracket for these modifiers.
char AssociationBracket(host::Modifiers modifiers);

// The first block of this bracket whose masks match the name.
std::optional<Association> FindAssociation(const std::vector<std::string>& lines, std::string_view name, char bracket);

// Extensions, as "txt;c*", or whole names, as "*.txt;read*".
bool MatchesFileMasks(std::string_view masks, std::string_view name);

// The file's own record, as the signs of a command see it.
struct PanelFile;
PanelFile PanelFileOf(std::string_view path);

// Enter on a file in a panel: runs the program, or what QV.EXT says for it. False when there is nothing to run.
bool RunFileUnderCursor(std::string_view path);

}  // namespace app
