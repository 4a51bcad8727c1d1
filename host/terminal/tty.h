#pragma once

#include <string>

#include "host/terminal/terminal.h"

namespace host {

// The real terminal, on the standard input and output. The program reaches it through TheTerminal.
Terminal& ProcessTerminal();

// Input that the loader had already read when the program started. The terminal takes it before any other.
std::string& TypeAhead();

}  // namespace host
