#pragma once

#include <string>
#include <string_view>

namespace app {

// Where the program keeps things. Each is a full path that ends in a separator.
struct ProgramDirectories {
    std::string program;  // the program's own files, which are only read
    std::string start;    // the user's settings, histories, menus and palettes
    std::string temp;
    std::string swap;  // the swap file and the scripts of commands
};

// Start-up fills these in.
ProgramDirectories& Directories();

inline const std::string& ProgramDirectory() { return Directories().program; }
inline const std::string& StartDirectory() { return Directories().start; }
inline const std::string& TempDirectory() { return Directories().temp; }
inline const std::string& SwapDirectory() { return Directories().swap; }

}  // namespace app
