#pragma once

#include "core/objects/geometry.h"
#include "panels/window/collapsible_view.h"

namespace tui {
class TGroup;
}

namespace editor {

// Makes the quick view of a panel window over the half `bounds`, with its scroll bar, and inserts both into the window.
// It shows the files whose names the window sends it, as text or, where the viewer setup says so, in hexadecimal.
panels::TCollapsibleView* MakeQuickViewer(tui::TGroup& window, const core::TRect& bounds);

}  // namespace editor
