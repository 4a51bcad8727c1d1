/*
 * Shows a 64-bit position as a thumb between two arrows and turns the mouse into messages to the
 * owner. `KeyAt` sorts a click into a key, which `RepeatKey` sends while the button is held;
 * `longValue` stays as it is until a new value comes in through `SetValue` or its command. A press
 * on the thumb goes to `DragThumb`, which sets the value itself on release.
 */
#include "tui/lists/long_scroll_bar.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "resources/tui/commands.h"
#include "tui/events/mouse.h"
#include "tui/settings.h"
#include "tui/views/group.h"

using namespace core;

namespace tui {
namespace {

enum Color { kTrack = 1, kArrows, kDraggedThumb };
constexpr std::uint8_t kPalette[] = {4, 5, 5};

enum Glyph { kUpArrow, kDownArrow, kTrackChar, kThumbChar };
constexpr std::string_view kStandardChars = "\x1E\x1F\xB1\xFE\xB2";

// `value * numerator / denominator`, whose product may pass 64 bits.
std::int64_t Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    return static_cast<std::int64_t>(static_cast<long double>(value) * numerator / denominator);
}

}  // namespace

void TLongScrollBar::SetValue(std::int64_t value) {
    longValue = value;
    DrawView();
}

// Leaves room for two arrows and one row of track even if the view is lower; `DrawBar` still
// writes `size.y` cells.
int TLongScrollBar::Length() const { return std::max(size.y, 3); }

int TLongScrollBar::ThumbRow() const {
    // This test and the next keep a `longMax` of 0 from being divided by. The last row is kept for
    // the end itself: with a length of 13 and a `longMax` of 1000, 500 gives row 6 and 999 gives
    // row 10, not 11.
    if (longValue >= longMax) return Length() - 2;
    return longValue <= 0 ? 1 : static_cast<int>(Scale(longValue, Length() - 3, longMax)) + 1;
}

void TLongScrollBar::Draw() {
    const std::string_view chars = UiSettings().vertScrollBarChars;
    // A setting of another length is passed over, so that the `Glyph` indexes fit the string.
    DrawBar(chars.size() == kStandardChars.size() ? chars : kStandardChars, ThumbRow(), kArrows);
}

void TLongScrollBar::DrawBar(std::string_view chars, int thumbRow, int thumbColor) {
    TDrawBuffer cells;
    cells.MoveChar(0, chars[kUpArrow], GetColor(kArrows));
    cells.MoveChar(1, chars[kTrackChar], GetColor(kTrack), Length() - 2);
    cells.MoveChar(thumbRow, chars[kThumbChar], GetColor(thumbColor));
    cells.MoveChar(Length() - 1, chars[kDownArrow], GetColor(kArrows));
    WriteBuf(0, 0, 1, size.y, cells);
}

Palette TLongScrollBar::GetPalette() const { return kPalette; }

void TLongScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.IsCommand(Cmd::LongScrollValue)) {
        SetValue(event.info.Number());
    } else if (event.what != EventKind::MouseDown || longMax <= 0) {
        return;
    } else if (const Key key = KeyAt(MakeLocal(event.where).y); key != Key::None) {
        RepeatKey(event, key);
    } else {
        DragThumb(event);
    }
    ClearEvent(event);
}

// None on the thumb.
Key TLongScrollBar::KeyAt(int row) const {
    if (row == 0) return Key::Up;
    if (row == Length() - 1) return Key::Down;
    return row < ThumbRow() ? Key::PgUp : row > ThumbRow() ? Key::PgDn : Key::None;
}

// The pointer may stray by one cell.
bool TLongScrollBar::StillOn(Key key, TPoint local) const {
    if (std::abs(local.x) > 1) return false;
    switch (key) {
        case Key::Up: return std::abs(local.y) <= 1;
        case Key::Down: return std::abs(local.y - (Length() - 1)) <= 1;
        // `ThumbRow` is asked anew each time, so paging stops once the thumb has reached the
        // pointer.
        case Key::PgUp: return local.y < ThumbRow();
        default: return local.y > ThumbRow();
    }
}

void TLongScrollBar::RepeatKey(TEvent& event, Key key) {
    std::optional<FastMouseRepeat> fast;
    if (key == Key::Up || key == Key::Down) fast.emplace();
    do {
        if (StillOn(key, MakeLocal(event.where))) SendKey(owner, key);
    } while (WaitMouseEvent(event, kMouseHeld));
}

// The thumb keeps its last row while the pointer is outside, and `longValue` waits for the
// release. With a length of 13 and a `longMax` of 1005, row 4 gives 301 + 1 = 302, which
// `ThumbRow` puts on row 4 again; 301 would fall on row 3. The shortest bar has row 1 alone, which
// gives 0 without dividing by `Length() - 3`.
void TLongScrollBar::DragThumb(TEvent& event) {
    int row = ThumbRow();
    do {
        if (MouseInView(event.where)) row = std::clamp(MakeLocal(event.where).y, 1, Length() - 2);
        DrawBar(kStandardChars, row, kDraggedThumb);
    } while (WaitMouseEvent(event, EventKind::MouseMove));

    // One more, so that rounding down does not put the thumb back a row; but never past the end.
    SetValue(row == 1 ? 0 : std::min(Scale(longMax, row - 1, Length() - 3) + 1, longMax));
    SendCommand(owner, Cmd::ScrollBarChanged, longValue);
}

}  // namespace tui
