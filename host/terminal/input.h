#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "host/flags.h"
#include "host/keys.h"

namespace host {

// The bits of the BIOS keyboard flag byte.
enum class Modifier : std::uint8_t {
    RightShift = 0x01,
    LeftShift = 0x02,
    Ctrl = 0x04,
    Alt = 0x08,
    ScrollLock = 0x10,
    NumLock = 0x20,
    CapsLock = 0x40,
};
using Modifiers = Flags<Modifier>;

inline constexpr Modifiers kAnyShift{Modifier::RightShift, Modifier::LeftShift};

inline constexpr std::uint8_t kScanCtrl = 0x1D;
inline constexpr std::uint8_t kScanLeftShift = 0x2A;
inline constexpr std::uint8_t kScanRightShift = 0x36;
inline constexpr std::uint8_t kScanAlt = 0x38;
inline constexpr std::uint8_t kScanCapsLock = 0x3A;
inline constexpr std::uint8_t kScanReleased = 0x80;

// One keyboard interrupt: a key went down, repeated or came up.
//
// Most terminals report neither releases nor lone modifiers. There a pause stands for the release of Up, Down, Del and
// Backspace. On every terminal Ctrl+Space stands for a tap of Alt, and arrives as its press and its release.
struct KeyStroke {
    std::uint8_t scan = 0;  // As the keyboard sends it, with kScanReleased for a release; 0 for a national letter.
    Key key = Key::None;    // What the BIOS stores, if anything. Grey cursor keys and Enter have the keypad's codes.
    Modifiers modifiers;
    bool keypad = false;  // A digit or cursor key that is known to be the keypad's.

    bool operator==(const KeyStroke&) const = default;
};

enum class MouseButton : std::uint8_t { Left = 0x01, Right = 0x02 };
using MouseButtons = Flags<MouseButton>;

// The state of the mouse after it moved or a button changed. The wheel arrives as the keys Up and Down instead.
struct MouseReport {
    MouseButtons buttons;
    int x = 0;
    int y = 0;
    Modifiers modifiers;

    bool operator==(const MouseReport&) const = default;
};

// Text that was pasted into the terminal: cp866, with "\n" between lines and no other control character than the tab.
// It is data to insert, never keys to obey. It is also what the outside clipboard holds from now on.
struct Paste {
    std::string text;
    bool typed = false;  // Not from the clipboard: the escape for one typed character that cp866 lacks.

    bool operator==(const Paste&) const = default;
};

using Input = std::variant<KeyStroke, MouseReport, Paste>;

}  // namespace host
