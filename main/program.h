#pragma once

#include <span>
#include <string_view>

// The program's life, from its first step to its last.

namespace korvalith {

// Returns the exit code, unless the program hands over to the loader.
int RunProgram(std::span<const char* const> arguments);

// Makes the settings take effect, at the start and after each change.
void ApplySettings();

// Gives the terminal back, prints the text and stops.
[[noreturn]] void FatalExit(std::string_view text);

}  // namespace korvalith
