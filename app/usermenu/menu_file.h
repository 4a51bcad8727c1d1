#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys.h"

// The user's batch programs: the menus of qv.mnu and the numbered blocks of QV.XRN.
//
//     >1 F3 ~C~ompile              an item of the top menu; F1 to F12 at the start give it that key
//     <=#.c                        the default text of the question for %3
//     <Which file                  and its label
//     cc -o # %3
//     >>1 Run it                   ">>" waits for a key after the command
//     >2 ...                       a level deeper: the item before opens a submenu
//
// In QV.XRN, ">5" begins the block that Shift+Ctrl+F5 runs, and ";" begins a comment anywhere.

namespace app {

struct UserMenuItem {
    std::string title;  // as written; empty for a line
    int level = 1;
    int line = 0;  // of the header, counted from 1
    bool loaderOption = false;
    host::Key hotKey = host::Key::None;
};

// What follows a header.
struct MenuBlock {
    std::vector<std::string> commands;
    std::string label;
    std::string defaultText;
    bool asksParameter = false;  // a "<" line, or "%3" in a command
};

// The lines of a file in the program's text, as they are, and trimmed at both ends.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view path);
std::optional<std::vector<std::string>> ReadMenuLines(std::string_view path);

std::vector<UserMenuItem> ReadMenuItems(const std::vector<std::string>& lines);
// The lines after the item's header, up to the next header.
MenuBlock ReadMenuBlock(const std::vector<std::string>& lines, const UserMenuItem& item);

struct CommandBlock {
    char sessionPrefix = '\0';  // "[", "]", ">" or "<", or none
    MenuBlock block;
};
std::optional<CommandBlock> FindCommandBlock(const std::vector<std::string>& lines, int number);

}  // namespace app
