#pragma once

#include "tui/views/view.h"

namespace tui {

class TScrollBar;

// A view onto contents of the size `limit`, of which its top left cell shows the point `delta`. Its bars move it.
class TScroller : public TView {
public:
    // Either bar may be null.
    TScroller(const core::TRect& bounds, TScrollBar* horizontalBar, TScrollBar* verticalBar);
    explicit TScroller(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);
    // Follows the bars.
    virtual void ScrollDraw();

    void ChangeBounds(const core::TRect& bounds) override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;

    TScrollBar* hScrollBar = nullptr;
    TScrollBar* vScrollBar = nullptr;
    core::TPoint delta;
    core::TPoint limit;

protected:
    // Redraws, or leaves that to `CheckDraw` while `drawLock` is above 0.
    void DrawWhenUnlocked();
    void CheckDraw();

    int drawLock = 0;
    bool drawFlag = false;
};

}  // namespace tui
