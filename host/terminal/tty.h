#pragma once

#include "host/terminal/terminal.h"

namespace host {

// The real terminal, on the standard input and output. The program reaches it through TheTerminal.
Terminal& ProcessTerminal();

}  // namespace host
