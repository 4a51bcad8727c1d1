#pragma once

#include <string_view>

namespace app {

// Whether a file that holds commands may be taken at its word: the user's own, or root's, and writable by nobody else.
bool IsTrustedCommandFile(std::string_view path);

// Asks the user, showing the command, before one is run that such a file does not vouch for. True to run it.
bool MayRunCommandFrom(std::string_view path, std::string_view command, bool askOutsideStartDirectory = false);

}  // namespace app
