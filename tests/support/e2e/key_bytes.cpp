/*
 * Turns key names into the bytes a terminal would send for them. KeyBytes parses the names into
 * strokes and joins what BytesOf gives for each. BytesOf settles the special cases first, then
 * looks for the scan code in the sequence table, and leaves the remaining keys to
 * BytesOfCharacterKey.
 */
#include "tests/support/e2e/key_bytes.h"

#include <map>
#include <stdexcept>

#include "host/terminal/keyboard.h"
#include "tests/support/host/key_names.h"

namespace test {
namespace {

using namespace host;
using enum Scan;

struct Sequence {
    int number;
    char final;
};

// Enter, Tab, Space and Backspace are looked up here just when a modifier is held, as BytesOf
// answers their plain forms earlier.
const std::map<Scan, Sequence> kSequences{
    {Up, {1, 'A'}},
    {Down, {1, 'B'}},
    {Right, {1, 'C'}},
    {Left, {1, 'D'}},
    {Center, {1, 'E'}},
    {End, {1, 'F'}},
    {Home, {1, 'H'}},
    {Ins, {2, '~'}},
    {Del, {3, '~'}},
    {PgUp, {5, '~'}},
    {PgDn, {6, '~'}},
    {F1, {11, '~'}},
    {F2, {12, '~'}},
    {F3, {13, '~'}},
    {F4, {14, '~'}},
    {F5, {15, '~'}},
    {F6, {17, '~'}},
    {F7, {18, '~'}},
    {F8, {19, '~'}},
    {F9, {20, '~'}},
    {F10, {21, '~'}},
    {F11, {23, '~'}},
    {F12, {24, '~'}},
    {Esc, {27, 'u'}},
    {Tab, {9, 'u'}},
    {Enter, {13, 'u'}},
    {Backspace, {127, 'u'}},
    {Space, {32, 'u'}},
    {GraySlash, {57410, 'u'}},
    {GrayStar, {57411, 'u'}},
    {GrayMinus, {57412, 'u'}},
    {GrayPlus, {57413, 'u'}},
};

std::string Csi(Sequence sequence, Modifiers modifiers) {
    // Shift counts 1, Alt 2 and Ctrl 4, and the sum is sent plus one. Ctrl+PgUp becomes ESC [5;5~
    // and Alt+Up ESC [1;3A, while a plain Up drops its number and becomes ESC [A.
    const int bits =
        modifiers.HasAny(kAnyShift) | modifiers.Has(Modifier::Alt) << 1 | modifiers.Has(Modifier::Ctrl) << 2;
    std::string parameters = std::to_string(sequence.number);
    if (bits != 0) parameters += ';' + std::to_string(bits + 1);
    return "\x1b[" + (parameters == "1" ? "" : parameters) + sequence.final;
}

std::string BytesOfCharacterKey(const KeyStroke& stroke) {
    const char plain = UnshiftedCharacter(stroke.scan);
    const bool letter = plain >= 'a' && plain <= 'z';
    const bool ownControlCode = letter && std::string_view("ijm").find(plain) == std::string_view::npos;
    if (!stroke.modifiers.HasAny({Modifier::Ctrl, Modifier::Alt})) return {CharOf(stroke.key)};
    if (stroke.modifiers == Modifier::Ctrl && ownControlCode) return {CharOf(stroke.key)};
    // Alt+X is ESC followed by "x". With Shift or Ctrl held as well, the stroke falls through to
    // the long form, which names every modifier.
    if (stroke.modifiers == Modifier::Alt && letter) return {'\x1b', plain};
    return Csi({plain, 'u'}, stroke.modifiers);
}

std::string BytesOf(const KeyStroke& stroke) {
    const auto scan = static_cast<Scan>(stroke.scan);
    if (stroke.scan & kScanReleased) return {};
    // This is a text of one NUL byte, not an empty one.
    if (scan == Alt) return {'\0'};
    if (scan == Ctrl) throw std::invalid_argument("A plain terminal cannot tap Ctrl");
    if (stroke.modifiers.Empty()) {
        if (scan == Enter || scan == Tab || scan == Space) return {CharOf(stroke.key)};
        if (scan == Backspace) return "\x7F";
    }
    // The slash of the main block shares its scan code with the keypad's.
    const bool mainSlash = scan == GraySlash && stroke != PressKey(GraySlash, stroke.modifiers);
    const auto sequence = kSequences.find(scan);
    return sequence == kSequences.end() || mainSlash ? BytesOfCharacterKey(stroke)
                                                     : Csi(sequence->second, stroke.modifiers);
}

}  // namespace

std::string KeyBytes(std::string_view names) {
    std::string bytes;
    for (const KeyStroke& stroke : ParseKeys(names)) bytes += BytesOf(stroke);
    return bytes;
}

}  // namespace test
