#pragma once

#include <cstdint>
#include <string_view>

#include "tui/views/view.h"

namespace tui {

// A vertical indicator of a position in something as long as a file. It moves nothing itself: a click sends its owner
// Up, Down, PgUp or PgDn, and dragging the thumb sends it the command `Cmd::ScrollBarChanged` with the new value.
class TLongScrollBar : public TView {
public:
    explicit TLongScrollBar(const core::TRect& bounds) : TView(bounds) {}
    explicit TLongScrollBar(core::TStream& stream) : TView(stream) {}

    // The command `Cmd::LongScrollValue` does the same.
    void SetValue(std::int64_t value);

    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    std::int64_t longMax = 0;
    std::int64_t longValue = 0;

private:
    int Length() const;
    int ThumbRow() const;
    host::Key KeyAt(int row) const;
    bool StillOn(host::Key key, core::TPoint local) const;
    void DrawBar(std::string_view chars, int thumbRow, int thumbColor);
    void DragThumb(TEvent& event);
    void RepeatKey(TEvent& event, host::Key key);
};

}  // namespace tui
