#pragma once

#include "tui/events/event.h"

namespace tui {

// The mouse as it was last seen, and its timing in ticks.
struct MouseState {
    bool enabled = false;
    host::MouseButtons buttons;
    core::TPoint where;
    int doubleDelay = 8;
    int repeatDelay = 8;  // with 0, a held button gives `MouseMove` events as fast as is of use
    int autoRepeatDelay = 1;
};

MouseState& Mouse();

void InitMouse();
void DoneMouse();

// The next mouse event, or an empty one. It never sleeps, and lets no click overtake a key.
void GetMouseEvent(TEvent& event);

// The program's own pointer, an inverted cell, shows only while the program sleeps.
void ShowMouse();
void HideMouse();

// Makes a held button repeat at once, for a scope.
class FastMouseRepeat {
public:
    FastMouseRepeat() : saved_(std::exchange(Mouse().repeatDelay, 0)) {}
    FastMouseRepeat(const FastMouseRepeat&) = delete;
    FastMouseRepeat& operator=(const FastMouseRepeat&) = delete;
    ~FastMouseRepeat() { Mouse().repeatDelay = saved_; }

private:
    int saved_;
};

}  // namespace tui
