#pragma once

#include "core/objects/geometry.h"

// How the screen is shared out, by the interface options.

namespace app {

core::TRect DesktopBounds(core::TPoint screen, bool commandLineShown);
// The row below the desktop; of height 0 when it is not shown.
core::TRect CommandLineBounds(core::TPoint screen, bool shown);

bool CommandLineShown();

}  // namespace app
