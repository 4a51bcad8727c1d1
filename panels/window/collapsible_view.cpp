#include "panels/window/collapsible_view.h"

namespace panels {

void TCollapsibleView::Collapse() {
    SetBounds({origin, {origin.x, origin.y + size.y}});
    eventMask = {};
    Hide();
}

void TCollapsibleView::Expand() {
    eventMask = tui::kAllEvents;
    Show();
}

}  // namespace panels
