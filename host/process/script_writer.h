#pragma once

#include <string>
#include <string_view>

// Turns the program's commands and batch texts into source for a POSIX shell, in the host's bytes.

namespace host {

std::string CommandToScript(std::string_view command);

// A batch is a command of many lines that may also use the batch verbs: "@echo off", "@DEL", "@" before any other
// line, and the parameters %1 to %3 (%%1 for "%1" itself). Outside quotes %3 is split into words; the others never are.
std::string BatchToScript(std::string_view batch);

}  // namespace host
