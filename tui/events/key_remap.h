#pragma once

#include "host/terminal/input.h"

namespace tui {

// The program's own code for a stroke, where the BIOS has none or one that does not tell it from another; else the
// BIOS's code.
host::Key RemapKey(const host::KeyStroke& stroke);

}  // namespace tui
