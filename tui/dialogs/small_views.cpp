/*
 * Two display-only views for dialogs, one a sample of a colour and the other a pair of text lines
 * that are not stored.
 */
#include "tui/dialogs/small_views.h"

#include "core/streams/stream.h"
#include "tui/program/program.h"
#include "tui/views/glyphs.h"

using namespace core;

namespace tui {

TColorMark::TColorMark(TStream& stream) : TView(stream), markColor(stream.Read<std::uint8_t>()) {}

void TColorMark::Store(TStream& stream) const {
    TView::Store(stream);
    stream.Write<std::uint8_t>(markColor);
}

void TColorMark::Draw() {
    TDrawBuffer line;
    // Asks the application itself, so `markColor` is not mapped through the palettes of the views
    // in between.
    line.MoveChar(0, glyph::kSquare, Application()->GetColor(markColor));
    WriteLine(0, 0, 1, 1, line);
}

void TTwoLineView::Draw() {
    const Attr color = GetColor(1);
    for (int y = 0; y < 2; ++y) {
        TDrawBuffer row(color);
        row.MoveStr(0, y == 0 ? line1 : line2, color);
        WriteLine(y, row);
    }
}

Palette TTwoLineView::GetPalette() const {
    static constexpr std::uint8_t kPalette[] = {30};
    return kPalette;
}

}  // namespace tui
