#pragma once

#include <cstdint>
#include <utility>

#include "core/objects/geometry.h"
#include "host/flags.h"
#include "host/keys.h"
#include "host/terminal/input.h"
#include "tui/events/event_info.h"
#include "tui/resources/ids.h"

namespace tui {

using host::Key;
using host::MouseButton;

enum class EventKind : std::uint16_t {
    Nothing = 0,
    MouseDown = 0x001,
    MouseUp = 0x002,
    MouseMove = 0x004,
    MouseAuto = 0x008,  // a button is still held
    KeyDown = 0x010,
    Paste = 0x020,  // text pasted into the terminal, in `info`; it goes where keys go
    Command = 0x100,
    Broadcast = 0x200,
};
using EventMask = host::Flags<EventKind>;

inline constexpr EventMask kMouseEvents{EventKind::MouseDown, EventKind::MouseUp, EventKind::MouseMove,
                                        EventKind::MouseAuto};
inline constexpr EventMask kMouseHeld{EventKind::MouseMove, EventKind::MouseAuto};
inline constexpr EventMask kAllEvents = EventMask::FromBits(0xFFFF);

// Something that the user did or that a view announces. Whoever handles it clears it.
struct TEvent {
    EventKind what = EventKind::Nothing;

    host::MouseButtons buttons;
    bool doubleClick = false;
    core::TPoint where;  // on the screen

    Key keyCode = Key::None;

    CommandId command = kNoCommand;
    EventInfo info;

    static TEvent OfKey(Key key) { return {.what = EventKind::KeyDown, .keyCode = key}; }
    static TEvent OfCommand(CommandId command, EventInfo info = {}) {
        return {.what = EventKind::Command, .command = command, .info = std::move(info)};
    }
    static TEvent OfBroadcast(CommandId command, EventInfo info = {}) {
        return {.what = EventKind::Broadcast, .command = command, .info = std::move(info)};
    }

    bool Empty() const { return what == EventKind::Nothing; }
    bool Is(EventMask kinds) const { return kinds.HasAny(what); }
    bool IsKey(Key key) const { return what == EventKind::KeyDown && keyCode == key; }
    bool IsCommand(CommandId id) const { return what == EventKind::Command && command == id; }
    bool IsBroadcast(CommandId id) const { return what == EventKind::Broadcast && command == id; }

    char CharCode() const { return host::CharOf(keyCode); }
    std::uint8_t ScanCode() const { return host::ScanOf(keyCode); }

    // Clears the event and leaves a result for the sender of a `Message`.
    void Answer(EventInfo answer) {
        what = EventKind::Nothing;
        info = std::move(answer);
    }
};

}  // namespace tui
