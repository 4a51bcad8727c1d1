#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tui/views/view.h"

namespace tui {

enum class ScrollPart { LeftArrow, RightArrow, PageLeft, PageRight, UpArrow, DownArrow, PageUp, PageDown, Thumb };

// Shows a value within a range, lets the user change it, and tells its owner by the broadcasts `Cmd::ScrollBarClicked`
// and `Cmd::ScrollBarChanged`. A bar one column wide is vertical.
class TScrollBar : public TView {
public:
    // The backward arrow, the forward arrow, the track, the thumb, and the track of an empty range.
    using Chars = std::array<char, 5>;

    explicit TScrollBar(const core::TRect& bounds);
    explicit TScrollBar(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void SetParams(int newValue, int newMin, int newMax, int newPgStep, int newArStep);
    void SetValue(int newValue) { SetParams(newValue, min, max, pgStep, arStep); }
    void SetRange(int newMin, int newMax) { SetParams(value, newMin, newMax, pgStep, arStep); }
    void SetStep(int newPgStep, int newArStep) { SetParams(value, min, max, newPgStep, newArStep); }

    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // The value has changed.
    virtual void ScrollDraw();
    virtual int ScrollStep(ScrollPart part);

    int value = 0;
    int min = 0;
    int max = 0;
    int pgStep = 1;
    int arStep = 1;
    Chars chars{};

protected:
    bool Vertical() const { return size.x == 1; }
    // The bar's length, and the cell of the thumb within it.
    int GetSize() const;
    int GetPos() const;
    virtual void DrawPos(int thumb);
    std::optional<ScrollPart> PartAt(core::TPoint where) const;

private:
    std::optional<int> TrackPosition(core::TPoint where) const;
    void Step(ScrollPart part);
    void RepeatPart(TEvent& event, ScrollPart part);
    void DragThumb(TEvent& event);
    void HandleKey(TEvent& event);
};

// The bar between two panels: a plain double line unless panel scroll bars are switched on.
class TPanelScrollBar : public TScrollBar {
public:
    using TScrollBar::TScrollBar;

protected:
    void DrawPos(int thumb) override;
};

}  // namespace tui
