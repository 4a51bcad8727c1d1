#pragma once

#include "tui/views/view.h"

namespace tui {

class TWindow;

// The border of a window with its title, number and icons. It turns clicks into window commands and dragging.
class TFrame : public TView {
public:
    explicit TFrame(const core::TRect& bounds);
    explicit TFrame(core::TStream& stream) : TView(stream) {}

    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;

private:
    TWindow* Window() const;
    TDrawBuffer FrameLine(int y, bool doubled, Attr attr) const;
    void DrawTitle(TDrawBuffer& line, const TWindow& window, Attr attr) const;
    void DrawIcons(TDrawBuffer& line, const TWindow& window, ColorPair colors) const;
    void HandleClick(TEvent& event, TWindow& window);
};

}  // namespace tui
