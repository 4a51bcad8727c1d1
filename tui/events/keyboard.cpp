/*
 * Delivers key strokes and pastes as events, and converts between key codes and characters.
 * `GetKeyEvent` takes input from the shared queue and sends each stroke through `Translate`, which
 * detects taps of a lone Ctrl or Alt, remaps the rest and then corrects Tab and keypad keys.
 * Between strokes `tap` remembers a modifier that may still become a key. `GetAltChar` and
 * `GetAltCode` read the same rows, so letters replaced by `SetAltLetters` count in both
 * directions.
 */
#include "tui/events/keyboard.h"

#include <algorithm>
#include <string>

#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "host/terminal/terminal.h"
#include "tui/events/input_queue.h"
#include "tui/events/key_remap.h"
#include "tui/settings.h"

namespace tui {

using host::KeyStroke;
using host::Modifier;
using namespace std::string_view_literals;

namespace {

// The characters of a run of Alt keys, in the order of their scan codes.
struct AltRow {
    Key first;
    std::string characters;
};

// The index is the distance in scan codes from the first key, and zeros fill the places without a
// letter: A has index 14, after ten letters and four zeros. The `sv` suffix keeps those zeros, at
// which a plain literal would end.
AltRow altRows[] = {
    {Key::AltQ, std::string("QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM\0\0"sv)},
    {Key::Alt1, "1234567890-="},
};

// A modifier that went down alone is a key of its own if it comes up before anything else happens.
struct Tap {
    // 0 while no tap is under way.
    std::uint8_t scan = 0;
    int mousePresses = 0;
} tap;

// Shift or the other of the two modifiers, if already held, makes it a combination and not a tap.
bool BeginsTap(const KeyStroke& stroke) {
    if (stroke.scan != host::kScanAlt && stroke.scan != host::kScanCtrl) return false;
    const Modifier other = stroke.scan == host::kScanAlt ? Modifier::Ctrl : Modifier::Alt;
    return !stroke.modifiers.HasAny(host::kAnyShift | other);
}

Key TapOrKey(const KeyStroke& stroke) {
    if (!(stroke.scan & host::kScanReleased)) {
        // Any press replaces the tap, so a key struck while Ctrl is down cancels it. The release
        // of another key leaves it alone.
        tap = BeginsTap(stroke) ? Tap{stroke.scan, MousePresses()} : Tap{};
    } else if (tap.scan != 0 && stroke.scan == (tap.scan | host::kScanReleased)) {
        const Tap ended = std::exchange(tap, {});
        // An unchanged count means that no button was reported down in between; otherwise the
        // release is remapped like any other.
        if (ended.mousePresses == MousePresses()) return host::MakeKey(ended.scan, 0);
    }
    return RemapKey(stroke);
}

Key Translate(const KeyStroke& stroke) {
    const Key key = TapOrKey(stroke);
    const bool shifted = stroke.modifiers.HasAny(host::kAnyShift);
    if (key == Key::CtrlTab && shifted) return Key::CtrlShiftTab;
    if (!stroke.keypad) return key;

    // With NumLock those keys typed digits; with Shift the digits move the cursor.
    if (stroke.modifiers.Has(Modifier::NumLock) && (key == Key::UpReleased || key == Key::DownReleased)) {
        return Key::None;
    }
    // Dropping the character and keeping the scan code turns the digit into the cursor key in the
    // same place.
    return shifted && core::IsDigit(host::CharOf(key)) ? host::MakeKey(host::ScanOf(key), 0) : key;
}

char SystemMenuChar() { return static_cast<char>(UiSettings().systemMenuChar); }

}  // namespace

void GetKeyEvent(TEvent& event) {
    event = {};
    // A stroke that translates to `Key::None` is skipped and the next one is asked for.
    while (event.Empty()) {
        std::optional<host::Input> input = NextKeyInput();
        if (!input) return;
        if (auto* paste = std::get_if<host::Paste>(&*input)) {
            event = {.what = EventKind::Paste, .info = std::move(paste->text)};
        } else if (const Key key = Translate(std::get<KeyStroke>(*input)); key != Key::None) {
            event = TEvent::OfKey(key);
        }
    }
}

bool IsKeyRelease(Key key) {
    return key == Key::UpReleased || key == Key::DownReleased || key == Key::DelReleased ||
           key == Key::BackspaceReleased;
}

host::Modifiers ShiftState() { return host::TheTerminal().HeldModifiers(); }

char GetAltChar(Key key) {
    if (host::CharOf(key) != 0) return 0;
    if (key == Key::AltSpace) return SystemMenuChar();
    for (const AltRow& row : altRows) {
        // A scan code below the row's first wraps round to a huge index, so the one comparison
        // rejects both ends.
        const auto index = static_cast<std::size_t>(host::ScanOf(key) - host::ScanOf(row.first));
        if (index < row.characters.size()) return row.characters[index];
    }
    return 0;
}

Key GetAltCode(char character) {
    const char upper = core::UpCase(character);
    // Without this test, 0 would be found among the filling zeros of the first row.
    if (upper == 0) return Key::None;
    if (upper == SystemMenuChar()) return Key::AltSpace;
    for (const AltRow& row : altRows) {
        const std::size_t index = row.characters.find(upper);
        if (index != std::string::npos)
            return host::MakeKey(static_cast<std::uint8_t>(host::ScanOf(row.first) + index), 0);
    }
    return Key::None;
}

char GetCtrlChar(Key key) {
    constexpr int kLetters = 26;
    const char code = host::CharOf(key);
    // Code 1 gives A, 3 gives C and 26 gives Z.
    return code >= 1 && code <= kLetters ? static_cast<char>('A' + code - 1) : '\0';
}

void SetAltLetters(std::string_view letters) {
    std::string& row = altRows[0].characters;
    // The row keeps its length, and with it the link between index and scan code. The letters
    // should be upper case, because `GetAltCode` looks for the upper-case form.
    std::copy_n(letters.begin(), std::min(letters.size(), row.size()), row.begin());
}

}  // namespace tui
