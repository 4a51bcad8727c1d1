/*
 * Draws a scroll bar and turns keys and mouse actions into changes of its value. Both kinds of
 * input name a part by its number, whose bits give direction, step size and orientation, and end
 * in `SetParams`, which clamps, redraws and notifies the owner. Drawing goes through the virtual
 * `DrawPos`, so that a drag can show a thumb position that is not yet the value and the panel bar
 * can look different.
 */
#include "tui/views/scroll_bar.h"

#include <algorithm>

#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "tui/settings.h"
#include "tui/views/glyphs.h"
#include "tui/views/group.h"

namespace tui {

using namespace core;

namespace {

// Colours count from 1, so the track takes the first palette entry, 4, which is then looked up in
// the palettes of the owners.
enum Color { kTrackColor = 1, kArrowColor, kThumbColor };
constexpr std::uint8_t kPalette[] = {4, 5, 5};

enum CharIndex { kBackArrow, kForwardArrow, kTrack, kThumb, kEmptyTrack };

constexpr int kMinLength = 3;

// The bits of a part's number.
constexpr int kForwardPart = 1;
// The bits match the order of `ScrollPart`: vertical 4, page 2 and forward 1 make 7, which is
// `PageDown`.
constexpr int kPagePart = 2;
constexpr int kVerticalPart = 4;

struct BarKeys {
    // The index here plus the vertical bit is the `ScrollPart`, so the order is backward, forward,
    // page backward, page forward.
    Key parts[4];  // in the order of the parts
    Key toMin;
    Key toMax;
};
constexpr BarKeys kHorizontalKeys{{Key::Left, Key::Right, Key::CtrlLeft, Key::CtrlRight}, Key::Home, Key::End};
constexpr BarKeys kVerticalKeys{{Key::Up, Key::Down, Key::PgUp, Key::PgDn}, Key::CtrlPgUp, Key::CtrlPgDn};

TScrollBar::Chars CharsFor(bool vertical) {
    TScrollBar::Chars chars{vertical ? glyph::kUp : glyph::kLeft, vertical ? glyph::kDown : glyph::kRight,
                            glyph::kMediumShade, glyph::kSquare, glyph::kDarkShade};
    // A set of characters from the settings counts only if it has exactly five; otherwise the
    // default glyphs stay.
    const std::string& chosen = vertical ? UiSettings().vertScrollBarChars : UiSettings().horizScrollBarChars;
    if (chosen.size() == chars.size()) std::copy(chosen.begin(), chosen.end(), chars.begin());
    return chars;
}

// value * to / from, rounded.
std::int64_t Scale(std::int64_t value, std::int64_t from, std::int64_t to) { return (value * to + from / 2) / from; }

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds), chars(CharsFor(Vertical())) {
    growMode = kGrowWithOwner | (Vertical() ? Grow::Left : Grow::Top);
}

TScrollBar::TScrollBar(TStream& stream) : TView(stream) {
    // The fields are read in the order in which `Store` writes them.
    for (int* field : {&value, &min, &max, &pgStep, &arStep}) *field = stream.Read<std::int32_t>();
    for (char& c : chars) c = stream.Read<char>();
    // `std::clamp` needs `min` not above `max`, which stored numbers do not guarantee.
    max = std::max(max, min);
    value = std::clamp(value, min, max);
}

void TScrollBar::Store(TStream& stream) const {
    TView::Store(stream);
    for (int field : {value, min, max, pgStep, arStep}) stream.Write<std::int32_t>(field);
    stream.WriteChars({chars.data(), chars.size()});
}

void TScrollBar::SetParams(int newValue, int newMin, int newMax, int newPgStep, int newArStep) {
    newMax = std::max(newMax, newMin);
    newValue = std::clamp(newValue, newMin, newMax);
    // Shrinking the range can move the value too: with value 8, a new range of 0 to 5 makes it 5
    // and is broadcast. A new range that leaves the value alone only redraws.
    const bool moved = newValue != value;
    if (moved || newMin != min || newMax != max) {
        value = newValue;
        min = newMin;
        max = newMax;
        DrawView();
        if (moved) ScrollDraw();
    }
    pgStep = newPgStep;
    arStep = newArStep;
}

void TScrollBar::ScrollDraw() { Broadcast(owner, Cmd::ScrollBarChanged, this); }

int TScrollBar::ScrollStep(ScrollPart part) {
    const int bits = static_cast<int>(part);
    const int step = bits & kPagePart ? pgStep : arStep;
    return bits & kForwardPart ? step : -step;
}

// Counting a shorter bar as 3 cells, two arrows and one of track, keeps the subtractions of
// `kMinLength` from going negative.
int TScrollBar::GetSize() const { return std::max(Vertical() ? size.y : size.x, kMinLength); }

int TScrollBar::GetPos() const {
    if (max <= min) return 1;
    // In a bar of 10 cells with range 0 to 10, value 5 gives 1 + (5 * 7 + 5) / 10 = 5, and value
    // 10 gives 8, the last cell before the arrow.
    return 1 + static_cast<int>(Scale(std::int64_t{value} - min, std::int64_t{max} - min, GetSize() - kMinLength));
}

Palette TScrollBar::GetPalette() const { return kPalette; }

void TScrollBar::Draw() { DrawPos(GetPos()); }

void TScrollBar::DrawPos(int thumb) {
    const int last = GetSize() - 1;
    TDrawBuffer cells;
    cells.MoveChar(1, chars[max == min ? kEmptyTrack : kTrack], GetColor(kTrackColor), last - 1);
    if (max != min) cells[thumb] = {chars[kThumb], GetColor(kThumbColor)};
    cells[0] = {chars[kBackArrow], GetColor(kArrowColor)};
    cells[last] = {chars[kForwardArrow], GetColor(kArrowColor)};
    // `WriteBuf` takes further cells for each line, so the same buffer runs down a bar one column
    // wide and along a bar one line high.
    WriteBuf(0, 0, size.x, size.y, cells);
}

// The pointer may stray one cell from the bar.
std::optional<int> TScrollBar::TrackPosition(TPoint where) const {
    TRect area = GetExtent();
    area.Grow(1, 1);
    const TPoint at = MakeLocal(where);
    if (!area.Contains(at)) return std::nullopt;
    return Vertical() ? at.y : at.x;
}

std::optional<ScrollPart> TScrollBar::PartAt(TPoint where) const {
    const std::optional<int> position = TrackPosition(where);
    if (!position) return std::nullopt;
    // The thumb is tested first because it lies on the track. With the thumb of a vertical bar of
    // 10 cells at 5, position 7 gives `PageDown` and position 9 gives `DownArrow`.
    if (*position == GetPos()) return ScrollPart::Thumb;
    const bool onTrack = *position >= 1 && *position < GetSize() - 1;
    return static_cast<ScrollPart>((Vertical() ? kVerticalPart : 0) | (onTrack ? kPagePart : 0) |
                                   (*position > GetPos() ? kForwardPart : 0));
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == EventKind::KeyDown && GetState(State::Visible)) return HandleKey(event);
    if (event.what != EventKind::MouseDown) return;

    Broadcast(owner, Cmd::ScrollBarClicked, this);
    const std::optional<ScrollPart> part = PartAt(event.where);
    if (part == ScrollPart::Thumb) {
        DragThumb(event);
    } else if (part) {
        RepeatPart(event, *part);
    }
    ClearEvent(event);
}

void TScrollBar::Step(ScrollPart part) {
    // The sum is made in 64 bits, since a step from a value near the limit of `int` could overflow
    // before it is clamped.
    SetValue(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} + ScrollStep(part), min, max)));
}

void TScrollBar::RepeatPart(TEvent& event, ScrollPart part) {
    do {
        // Steps pause while the pointer is off the pressed part, so paging stops once the thumb
        // arrives under the pointer.
        if (PartAt(event.where) == part) Step(part);
    } while (WaitMouseEvent(event, EventKind::MouseAuto));
}

void TScrollBar::DragThumb(TEvent& event) {
    // Until the button is released only the picture changes. A pointer that strays too far shows
    // the thumb back at the present value, and a release there keeps that value.
    const auto thumbAt = [this](int position) { return std::clamp(position, 1, GetSize() - 2); };
    while (WaitMouseEvent(event, EventKind::MouseMove)) DrawPos(thumbAt(TrackPosition(event.where).value_or(GetPos())));

    const std::optional<int> position = TrackPosition(event.where);
    // A bar of 3 cells has a single thumb position, and scaling from it would divide by zero. With
    // 10 cells and range 0 to 100, a thumb at 4 gives (3 * 100 + 3) / 7 = 43.
    if (position && GetSize() > kMinLength) {
        SetValue(
            static_cast<int>(min + Scale(thumbAt(*position) - 1, GetSize() - kMinLength, std::int64_t{max} - min)));
    }
    // `SetValue` does not redraw when the value stays the same, so this puts the dragged thumb
    // back in place.
    DrawView();
}

void TScrollBar::HandleKey(TEvent& event) {
    const bool horizontal = size.y == 1;
    const BarKeys& keys = horizontal ? kHorizontalKeys : kVerticalKeys;
    const Key key = event.keyCode;
    const Key* part = std::find(std::begin(keys.parts), std::end(keys.parts), key);
    // Other keys leave the event as it is, for somebody else to handle.
    if (part == std::end(keys.parts) && key != keys.toMin && key != keys.toMax) return;

    Broadcast(owner, Cmd::ScrollBarClicked, this);
    if (part != std::end(keys.parts)) {
        Step(static_cast<ScrollPart>((horizontal ? 0 : kVerticalPart) + (part - keys.parts)));
    } else {
        SetValue(key == keys.toMin ? min : max);
    }
    ClearEvent(event);
}

void TPanelScrollBar::DrawPos(int thumb) {
    // Only the picture differs: keys and mouse still change the value while the plain line is
    // shown.
    if (UiSettings().panelScrollBarsShown) return TScrollBar::DrawPos(thumb);
    TDrawBuffer cells;
    cells.MoveChar(0, glyph::kDouble.vertical, GetColor(kTrackColor), size.x);
    WriteLine(0, 0, size.x, size.y, cells);
}

}  // namespace tui
