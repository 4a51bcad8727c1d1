#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The full paths of the files under the two cursors. The panel window fills it in on `Cmd::FillCurrentFileNames`.
struct CurrentFileNames {
    std::string active;
    std::string other;
};

CurrentFileNames AskCurrentFileNames();

// Replaces, in a typed command, %1 to %6 by the active file's name and extension, directory, name, extension, directory
// without its last separator, and drive; %11 to %16 by the same of the other file; and %% by %. Each is escaped for
// the shell. Nothing comes of a command that asks for a directory which other programs cannot reach.
std::optional<std::string> ExpandNameMacros(std::string_view command, const CurrentFileNames& files);

}  // namespace app
