/*
 * Lets the user move or resize a view in a loop of its own, by mouse or by keys, until the drag
 * ends. `TView::DragView` picks the loop from the event that started it; both loops draw events
 * through `Next`, which handles Esc, and send each new position through `Place`, which applies the
 * limits. The result is false only when Esc has put the view back.
 */
#include <algorithm>

#include "tui/events/keyboard.h"
#include "tui/events/mouse.h"
#include "tui/views/view.h"

namespace tui {

using core::TPoint;
using core::TRect;

namespace {

struct KeyStep {
    Key key;
    TPoint step;
};

constexpr int kLongStep = 8;
constexpr KeyStep kKeySteps[] = {
    {Key::Left, {-1, 0}},
    {Key::ShiftTab, {-1, 0}},
    {Key::Right, {1, 0}},
    {Key::Tab, {1, 0}},
    {Key::Up, {0, -1}},
    {Key::Down, {0, 1}},
    {Key::CtrlLeft, {-kLongStep, 0}},
    {Key::CtrlRight, {kLongStep, 0}},
};

// One moving or resizing of a view by the user. Esc undoes it.
class Dragging {
public:
    Dragging(TView& view, DragMode mode, const TRect& limits, const SizeRange& sizes)
        : view_(view), mode_(mode), limits_(limits), sizes_(sizes), start_(view.GetBounds()) {}

    bool ByMouse(TPoint grip) {
        for (TEvent event; Next(event) && event.what != EventKind::MouseUp;) {
            // An empty event with no button held also ends the drag, so it does not hang on when
            // no release event arrives.
            if (event.Empty() && Mouse().buttons.Empty()) return true;
            if (event.what != EventKind::MouseMove) continue;
            // Measured from the grip and applied to the starting bounds, not to the last position,
            // so clamping leaves no drift. With the left edge at 10 and the grip at 15, a pointer
            // at 20 puts the edge at 15.
            const TPoint moved = event.where - grip;
            if (mode_.Has(Drag::Move)) {
                Place(start_.a + moved, view_.size);
            } else {
                Place(view_.origin, start_.Size() + moved);
            }
        }
        return !undone_;
    }

    bool ByKeys() {
        for (TEvent event; Next(event) && !event.IsKey(Key::Enter);) {
            if (event.what == EventKind::KeyDown) ApplyKey(event.keyCode);
        }
        return !undone_;
    }

private:
    bool Next(TEvent& event) {
        view_.GetEvent(event);
        if (!event.IsKey(Key::Esc)) return true;
        // Goes to `Locate` directly, since `Place` could clamp the original bounds to something
        // else.
        view_.Locate(start_);
        undone_ = true;
        return false;
    }

    void ApplyKey(Key key) {
        TPoint origin = view_.origin;
        TPoint size = view_.size;
        switch (key) {
            case Key::Home: origin.x = limits_.a.x; break;
            case Key::End: origin.x = limits_.b.x - size.x; break;
            case Key::PgUp: origin.y = limits_.a.y; break;
            case Key::PgDn: origin.y = limits_.b.y - size.y; break;
            default: break;
        }
        for (const auto& [stepKey, step] : kKeySteps) {
            // Shift turns a step from moving into growing; a step whose kind the mode lacks is
            // dropped.
            if (stepKey == key && mode_.Has(ShiftHeld() ? Drag::Grow : Drag::Move))
                (ShiftHeld() ? size : origin) += step;
        }
        Place(origin, size);
    }

    // At least one cell stays within the limits.
    void Place(TPoint origin, TPoint size) {
        // The size is settled first because the origin's bounds below depend on it. With limits
        // from 0 to 80 and a width of 20, x may run from -19 to 79; `LimitLeft` raises the low end
        // to 0 and `LimitRight` lowers the high end to 60.
        size.x = std::min(std::max(size.x, sizes_.min.x), sizes_.max.x);
        size.y = std::min(std::max(size.y, sizes_.min.y), sizes_.max.y);
        origin.x = std::min(std::max(origin.x, limits_.a.x - size.x + 1), limits_.b.x - 1);
        origin.y = std::min(std::max(origin.y, limits_.a.y - size.y + 1), limits_.b.y - 1);
        if (mode_.Has(Drag::LimitLeft)) origin.x = std::max(origin.x, limits_.a.x);
        if (mode_.Has(Drag::LimitTop)) origin.y = std::max(origin.y, limits_.a.y);
        // Applied after the left limit, so the right one wins when the view is wider than the
        // limits.
        if (mode_.Has(Drag::LimitRight)) origin.x = std::min(origin.x, limits_.b.x - size.x);
        if (mode_.Has(Drag::LimitBottom)) origin.y = std::min(origin.y, limits_.b.y - size.y);
        view_.Locate({origin, origin + size});
    }

    TView& view_;
    DragMode mode_;
    TRect limits_;
    SizeRange sizes_;
    TRect start_;
    bool undone_ = false;
};

}  // namespace

bool TView::DragView(const TEvent& event, DragMode mode, const TRect& limits, const SizeRange& sizes) {
    // Built before anything moves, because its constructor records the bounds that Esc restores.
    Dragging dragging(*this, mode, limits, sizes);
    SetState(State::Dragging, true);
    const bool done = event.what == EventKind::MouseDown ? dragging.ByMouse(event.where) : dragging.ByKeys();
    SetState(State::Dragging, false);
    return done;
}

}  // namespace tui
