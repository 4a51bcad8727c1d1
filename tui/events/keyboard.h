#pragma once

#include <string_view>

#include "tui/events/event.h"

namespace tui {

// The next key or paste, or an empty event. It never sleeps, and leaves mouse reports for `GetMouseEvent`.
void GetKeyEvent(TEvent& event);

// Whether the code tells only that a key came up, which "press any key" must not take for a key.
bool IsKeyRelease(Key key);

// The modifiers of the key or click that is being handled.
host::Modifiers ShiftState();
inline bool ShiftHeld() { return ShiftState().HasAny(host::kAnyShift); }
inline bool CtrlHeld() { return ShiftState().Has(host::Modifier::Ctrl); }
inline bool AltHeld() { return ShiftState().Has(host::Modifier::Alt); }

// The letter or digit of an Alt key, and the reverse. Alt+Space has the character of the system menu. 0 for none.
char GetAltChar(Key key);
Key GetAltCode(char character);
// The letter of a Ctrl key, or 0.
char GetCtrlChar(Key key);
// Replaces the start of the letters that the Alt keys stand for, which are in the order of their scan codes from Q.
void SetAltLetters(std::string_view letters);

}  // namespace tui
