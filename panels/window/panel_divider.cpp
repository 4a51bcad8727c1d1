/*
 * Draws the two columns between the halves as the facing borders of two frames, and turns a mouse
 * drag into a new split. The divider never moves itself: it records `position` and `scale`, then
 * has its owner lay itself out again from them.
 */
#include "panels/window/panel_divider.h"

#include "core/streams/stream.h"
#include "tui/views/group.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr int kPassiveColor = 1;
constexpr int kActiveColor = 2;
constexpr int kDraggedColor = 3;

struct Lines {
    char top;
    char middle;
    char bottom;
};

// The left and the right column, double while the window is active.
constexpr Lines kActiveLeft{'\xBB', '\xBA', '\xBC'};
constexpr Lines kActiveRight{'\xC9', '\xBA', '\xC8'};
constexpr Lines kPassiveLeft{'\xBF', '\xB3', '\xD9'};
constexpr Lines kPassiveRight{'\xDA', '\xB3', '\xC0'};

// The top is tested first, so a divider one row high shows the top corner.
char LineAt(const Lines& lines, int y, int height) {
    if (y == 0) return lines.top;
    return y == height - 1 ? lines.bottom : lines.middle;
}

}  // namespace

TPanelDivider::TPanelDivider(const TRect& bounds, int windowWidth)
    : TCollapsibleView(bounds), position(bounds.a.x + 1), scale(std::max(1, windowWidth)) {
    eventMask = kAllEvents;
}

TPanelDivider::TPanelDivider(TStream& stream) : TCollapsibleView(stream) {
    position = stream.Read<std::int16_t>();
    scale = stream.Read<std::int16_t>();
    if (scale <= 0 || position < 0) stream.Reject();
}

void TPanelDivider::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    stream.WriteChecked<std::int16_t>(position);
    stream.WriteChecked<std::int16_t>(scale);
}

void TPanelDivider::Draw() {
    const bool active = owner && owner->GetState(State::Active);
    const bool dragged = owner && owner->GetState(State::Dragging);
    // Dragging wins over active, in the colour here and in the choice of single lines below.
    const int color = dragged ? kDraggedColor : (active ? kActiveColor : kPassiveColor);
    const bool doubled = active && !dragged;
    const Lines& left = doubled ? kActiveLeft : kPassiveLeft;
    const Lines& right = doubled ? kActiveRight : kPassiveRight;
    const Attr attr = GetColor(color);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line(attr);
        line.MoveChar(0, LineAt(left, y, size.y), attr);
        line.MoveChar(1, LineAt(right, y, size.y), attr);
        WriteLine(0, y, size.x, 1, line);
    }
}

void TPanelDivider::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    if (event.what != EventKind::MouseDown || !owner) return;
    // Which of the two columns was grabbed, 0 or 1. Subtracting it keeps that column under the
    // pointer: grabbed at 1 and dragged to 40, the divider's left edge is 39 and `position` 40.
    const int grip = MakeLocal(event.where).x;
    TEvent mouse = event;
    while (WaitMouseEvent(mouse, EventKind::MouseMove)) {
        const int x = owner->MakeLocal(mouse.where).x;
        // A pointer on or beyond the window's borders leaves the last split, and the drag goes on.
        if (x <= 0 || x >= owner->size.x - 2) continue;
        position = x - grip + 1;
        scale = owner->size.x;
        // The bounds stay the same; the call makes the owner read the two fields just set.
        owner->ChangeBounds(owner->GetBounds());
    }
    ClearEvent(event);
}

}  // namespace panels
