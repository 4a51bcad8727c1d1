/*
 * Collapse keeps the height, and its zero width later tells TPanelWindow::SetMode the view is
 * free.
 */
#include "panels/window/collapsible_view.h"

namespace panels {

void TCollapsibleView::Collapse() {
    GrowTo(0, size.y);
    eventMask = {};
    Hide();
}

void TCollapsibleView::Expand() {
    eventMask = tui::kAllEvents;
    Show();
}

}  // namespace panels
