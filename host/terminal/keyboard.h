#pragma once

#include <optional>
#include <string_view>

#include "host/terminal/input.h"

// The PC's keyboard with the US layout, and what its BIOS makes of each key.
namespace host {

// The keys that type no character of the main block, by their scan codes.
enum class Scan : std::uint8_t {
    Esc = 0x01,
    Backspace = 0x0E,
    Tab = 0x0F,
    Enter = 0x1C,
    Ctrl = kScanCtrl,
    LeftShift = kScanLeftShift,
    GraySlash = 0x35,
    RightShift = kScanRightShift,
    GrayStar = 0x37,
    Alt = kScanAlt,
    Space = 0x39,
    CapsLock = kScanCapsLock,
    F1 = 0x3B,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Home = 0x47,
    Up,
    PgUp,
    GrayMinus,
    Left,
    Center,
    Right,
    GrayPlus,
    End,
    Down,
    PgDn,
    Ins,
    Del,
    F11 = 0x57,
    F12,
};

KeyStroke PressKey(Scan scan, Modifiers modifiers = {});

// The press that types a printable cp866 character, with Shift added where the character needs it. With Ctrl or Alt
// a Cyrillic letter means the key that bears it.
KeyStroke PressCharacter(char character, Modifiers modifiers = {});

// A digit or the point of the keypad, with Num Lock on.
KeyStroke PressKeypad(char character, Modifiers modifiers = {});

KeyStroke ReleaseKey(std::uint8_t scan, Modifiers modifiers = {});

// Whether the program acts on this key's release, so that one is made up where the terminal reports none.
bool ReleaseMatters(const KeyStroke& press);

// The press named "F5", "Ctrl+PgUp", "AltShiftBackspace", "Alt+X", "CtrlComma" or just "y".
std::optional<KeyStroke> PressByName(std::string_view name);

// What a key of the main block types without Shift; 0 for any other key.
char UnshiftedCharacter(std::uint8_t scan);

}  // namespace host
