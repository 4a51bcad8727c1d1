#pragma once

#include <cstdint>
#include <string>

#include "tui/views/view.h"

namespace tui {

// One cell in a colour of the application's palette, as a sample.
class TColorMark : public TView {
public:
    TColorMark(const core::TRect& bounds, std::uint8_t paletteIndex) : TView(bounds), markColor(paletteIndex) {}
    explicit TColorMark(core::TStream& stream);

    void Store(core::TStream& stream) const override;
    void Draw() override;

    std::uint8_t markColor;
};

// Two lines of status in a dialog. Whoever changes them calls `DrawView`.
class TTwoLineView : public TView {
public:
    explicit TTwoLineView(const core::TRect& bounds) : TView(bounds) {}
    explicit TTwoLineView(core::TStream& stream) : TView(stream) {}

    void Draw() override;
    Palette GetPalette() const override;

    std::string line1;
    std::string line2;
};

}  // namespace tui
