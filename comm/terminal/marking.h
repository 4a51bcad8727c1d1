#pragma once

#include "core/objects/geometry.h"
#include "host/keys.h"

namespace comm {

// Moves a marked block by one cell for an arrow key, or with Shift makes it smaller or larger, from one cell up to the
// view's size. False for any other key.
bool MoveMark(core::TRect& mark, host::Key key, bool shift, core::TPoint viewSize);

// Brings a block inside the lines that can be shown and cuts it to the view, and gives the scroll offset from which
// the whole block is seen.
core::TPoint FitMark(core::TRect& mark, core::TPoint viewSize, core::TPoint limit, core::TPoint offset);

}  // namespace comm
