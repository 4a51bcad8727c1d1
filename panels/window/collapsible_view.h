#pragma once

#include "tui/views/view.h"

namespace panels {

// The base of whatever stands in a half of the two-panel window, and of the small views around it.
//
// The window gives the view of a half its whole half through `ChangeBounds`: the rows between the frame lines, with a
// free column at the right for a scroll bar. A view that has companions places them there, and collapses and expands
// them with itself.
class TCollapsibleView : public tui::TView {
public:
    using TView::TView;

    // Shrinks to no width, takes no more events, and hides.
    virtual void Collapse();
    // Shows the view again, once its owner has given it bounds.
    virtual void Expand();
};

}  // namespace panels
