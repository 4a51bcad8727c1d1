/*
 * Turns mouse reports into press, release, move and repeat events, and draws the pointer by
 * inverting a screen cell. `GetMouseEvent` works through the waiting reports until one changes
 * something; when none does, a held button may be due to repeat. `Mouse()` holds the state and
 * delays that other code can reach, while `tracking` keeps what is needed between calls: the last
 * press, the repeat timer and the cell under the pointer.
 */
#include "tui/events/mouse.h"

#include <algorithm>
#include <optional>

#include "core/screen/screen.h"
#include "host/clock.h"
#include "tui/events/input_queue.h"
#include "tui/events/wake_up.h"
#include "tui/settings.h"

namespace tui {

using core::TPoint;

namespace {

struct Press {
    host::MouseButtons buttons;
    TPoint where;
    std::int64_t tick = 0;
};

struct DrawnPointer {
    TPoint where;
    std::uint8_t attrBelow;
};

struct Tracking {
    bool seen = false;
    Press lastPress;
    bool doubleClick = false;
    std::int64_t autoStart = 0;
    int autoDelay = 0;
    // Empty while no pointer is drawn.
    std::optional<DrawnPointer> pointer;
} tracking;

host::MouseButtons LogicalButtons(host::MouseButtons buttons) {
    constexpr host::MouseButtons kBoth{MouseButton::Left, MouseButton::Right};
    // Toggling both bits swaps a single button. No button and both buttons are left out, since
    // toggling would turn each into the other.
    if (UiSettings().mouseOptions.Has(MouseOption::SwapButtons) && !buttons.Empty() && buttons != kBoth) {
        buttons.Toggle(kBoth);
    }
    return buttons;
}

void NotePress(const MouseState& mouse) {
    const Press press{mouse.buttons, mouse.where, host::Ticks()};
    const Press& last = tracking.lastPress;
    // With a delay of 8, a press at tick 100 makes one at 107 a double click, but not one at 108.
    // The result stands until the next press, so the release carries it too.
    tracking.doubleClick =
        press.buttons == last.buttons && press.where == last.where && press.tick - last.tick < mouse.doubleDelay;
    tracking.lastPress = press;
    tracking.autoStart = press.tick;
    tracking.autoDelay = mouse.repeatDelay;
}

// A second button that joins or leaves the first changes nothing.
EventKind Follow(const host::MouseReport& report) {
    MouseState& mouse = Mouse();
    const TPoint before = std::exchange(mouse.where, {report.x, report.y});
    tracking.seen = true;
    if (mouse.buttons.Empty() == report.buttons.Empty()) {
        return mouse.where == before ? EventKind::Nothing : EventKind::MouseMove;
    }
    mouse.buttons = LogicalButtons(report.buttons);
    if (mouse.buttons.Empty()) return EventKind::MouseUp;
    NotePress(mouse);
    return EventKind::MouseDown;
}

EventKind Repeat() {
    const MouseState& mouse = Mouse();
    if (mouse.buttons.Empty()) return EventKind::Nothing;

    const bool fast = mouse.repeatDelay == 0;
    const std::int64_t now = host::Ticks();
    // A press at tick 100 with a delay of 8 first repeats at 108, and after that `autoRepeatDelay`
    // counts. The lower bound of 1 keeps a repeat from falling due in the tick it was set.
    const std::int64_t due = tracking.autoStart + (fast ? 1 : std::max(tracking.autoDelay, 1));
    if (now < due) {
        // Without this wish the program could sleep past the repeat.
        WakeWithin(due - now);
        return EventKind::Nothing;
    }
    // Counting from now, not from `due`, means that late repeats are not made up for.
    tracking.autoStart = now;
    tracking.autoDelay = mouse.autoRepeatDelay;
    return fast ? EventKind::MouseMove : EventKind::MouseAuto;
}

EventKind NextChange() {
    while (const std::optional<host::MouseReport> report = NextMouseReport()) {
        // Reports are still taken from the queue while the mouse is off, so they do not come up
        // later.
        if (!Mouse().enabled) continue;
        if (const EventKind kind = Follow(*report); kind != EventKind::Nothing) return kind;
    }
    return Repeat();
}

host::Cell* ScreenCell(TPoint where) {
    if (!core::TRect(0, 0, core::ScreenWidth(), core::ScreenHeight()).Contains(where)) return nullptr;
    return &core::ScreenRow(where.y)[static_cast<std::size_t>(where.x)];
}

}  // namespace

MouseState& Mouse() {
    static MouseState mouse;
    return mouse;
}

void InitMouse() {
    DoneMouse();
    Mouse().enabled = true;
}

void DoneMouse() {
    // Comes first, because `tracking` holds the attribute that has to be put back.
    HideMouse();
    Mouse() = {};
    tracking = {};
}

void GetMouseEvent(TEvent& event) {
    event = {.what = NextChange()};
    if (event.Empty()) return;
    event.buttons = Mouse().buttons;
    event.doubleClick = tracking.doubleClick;
    event.where = Mouse().where;
}

void ShowMouse() {
    // Before the first report the position is unknown. Drawing over a drawn pointer would save the
    // inverted attribute as the one below.
    if (!tracking.seen || tracking.pointer || UiSettings().mouseOptions.Has(MouseOption::DriverPointer)) return;
    constexpr std::uint8_t kWithoutBlink = 0x7F;
    if (host::Cell* cell = ScreenCell(Mouse().where)) {
        tracking.pointer = DrawnPointer{Mouse().where, cell->attr};
        // Attribute 0x1F becomes 0x60: inverted it is 0xE0, and the mask clears the top bit.
        cell->attr = ~cell->attr & kWithoutBlink;
    }
}

void HideMouse() {
    const std::optional<DrawnPointer> pointer = std::exchange(tracking.pointer, std::nullopt);
    // The cell may be gone if the screen has become smaller; then there is nothing to restore.
    if (host::Cell* cell = pointer ? ScreenCell(pointer->where) : nullptr) cell->attr = pointer->attrBelow;
}

}  // namespace tui
