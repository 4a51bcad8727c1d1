/*
 * Moves and sizes a marked rectangle, whose `b` corner lies one cell past the last marked one, and
 * works out the scroll offset that shows it. MoveMark looks only at the block's size and can push
 * it over the edges of the text, so FitMark has to follow before the cells are used.
 */
#include "comm/terminal/marking.h"

#include <algorithm>

namespace comm {

bool MoveMark(core::TRect& mark, host::Key key, bool shift, core::TPoint viewSize) {
    switch (key) {
        case host::Key::Left:
            shift ? void(mark.b.x = std::max(mark.b.x - 1, mark.a.x + 1)) : mark.Move(-1, 0);
            return true;
        case host::Key::Right:
            shift ? void(mark.b.x = std::min(mark.b.x + 1, mark.a.x + viewSize.x)) : mark.Move(1, 0);
            return true;
        case host::Key::Up:
            shift ? void(mark.b.y = std::max(mark.b.y - 1, mark.a.y + 1)) : mark.Move(0, -1);
            return true;
        case host::Key::Down:
            shift ? void(mark.b.y = std::min(mark.b.y + 1, mark.a.y + viewSize.y)) : mark.Move(0, 1);
            return true;
        default: return false;
    }
}

// The cut to the view comes before the shift back to `limit`, so that the shift works with the
// final size. With a view 80 wide, a limit of 132 and an offset of 0, a mark ending at 90 gives an
// offset of 10.
core::TPoint FitMark(core::TRect& mark, core::TPoint viewSize, core::TPoint limit, core::TPoint offset) {
    if (mark.a.x < 0) mark.Move(-mark.a.x, 0);
    if (mark.a.y < 0) mark.Move(0, -mark.a.y);
    mark.b.x = std::min(mark.b.x, mark.a.x + viewSize.x);
    mark.b.y = std::min(mark.b.y, mark.a.y + viewSize.y);
    if (mark.b.x > limit.x) mark.Move(limit.x - mark.b.x, 0);
    if (mark.b.y > limit.y) mark.Move(0, limit.y - mark.b.y);
    if (mark.a.x < offset.x) offset.x = mark.a.x;
    if (mark.b.x > offset.x + viewSize.x) offset.x = mark.b.x - viewSize.x;
    if (mark.a.y < offset.y) offset.y = mark.a.y;
    if (mark.b.y > offset.y + viewSize.y) offset.y = mark.b.y - viewSize.y;
    return {std::max(offset.x, 0), std::max(offset.y, 0)};
}

}  // namespace comm
