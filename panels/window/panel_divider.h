#pragma once

#include <cstdint>

#include "panels/window/collapsible_view.h"

namespace panels {

// The two columns between the halves of the two-panel window. The mouse drags it to move the split, which keeps its
// proportion when the window is resized.
class TPanelDivider : public TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 3353;

    // The split starts one column right of the divider's left edge.
    TPanelDivider(const core::TRect& bounds, int windowWidth);
    explicit TPanelDivider(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;

    // The first column of the right half within the window's interior, as measured at a window width of `scale`.
    int position = 0;
    int scale = 1;
};

}  // namespace panels
