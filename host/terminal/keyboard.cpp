/*
 * Builds key strokes as a PC keyboard and its BIOS would report them: a scan code, the stored code
 * and the modifiers. Keys without a character come from kSpecialKeys, and characters from kRows,
 * where a position in a row gives both the scan code and the characters. Other characters go to
 * PressNational, which falls back on the Latin key in the same place when Ctrl or Alt is held.
 * PressByName reads written names and ends in the same functions.
 */
#include "host/terminal/keyboard.h"

#include <cctype>

namespace host {
namespace {

// The codes that the BIOS stores for a key. Alt outranks Ctrl, and Ctrl outranks Shift.
struct Codes {
    Key plain, shift, ctrl, alt;

    // Ctrl+Alt+F1 therefore gives the code of Alt+F1, although the stroke still carries both
    // modifiers.
    Key With(Modifiers modifiers) const {
        if (modifiers.Has(Modifier::Alt)) return alt;
        if (modifiers.Has(Modifier::Ctrl)) return ctrl;
        return modifiers.HasAny(kAnyShift) ? shift : plain;
    }
};

struct SpecialKey {
    Scan scan;
    Codes codes;
};

using enum Key;
// A key that is not listed, such as a lone Shift, has a scan code but stores nothing. Space has
// one code for all modifiers, so Ctrl+Space can only be known by the modifiers.
constexpr SpecialKey kSpecialKeys[] = {
    {Scan::Esc, {Esc, Esc, Esc, AltEsc}},
    {Scan::Backspace, {Backspace, Backspace, CtrlBackspace, AltBackspace}},
    {Scan::Tab, {Tab, ShiftTab, CtrlTab, AltTab}},
    {Scan::Enter, {Enter, Enter, CtrlEnter, AltEnter}},
    {Scan::Space, {Space, Space, Space, Space}},
    {Scan::F1, {F1, ShiftF1, CtrlF1, AltF1}},
    {Scan::F2, {F2, ShiftF2, CtrlF2, AltF2}},
    {Scan::F3, {F3, ShiftF3, CtrlF3, AltF3}},
    {Scan::F4, {F4, ShiftF4, CtrlF4, AltF4}},
    {Scan::F5, {F5, ShiftF5, CtrlF5, AltF5}},
    {Scan::F6, {F6, ShiftF6, CtrlF6, AltF6}},
    {Scan::F7, {F7, ShiftF7, CtrlF7, AltF7}},
    {Scan::F8, {F8, ShiftF8, CtrlF8, AltF8}},
    {Scan::F9, {F9, ShiftF9, CtrlF9, AltF9}},
    {Scan::F10, {F10, ShiftF10, CtrlF10, AltF10}},
    {Scan::F11, {F11, ShiftF11, CtrlF11, AltF11}},
    {Scan::F12, {F12, ShiftF12, CtrlF12, AltF12}},
    {Scan::Home, {Home, Home, CtrlHome, AltHome}},
    {Scan::Up, {Up, Up, CtrlUp, AltUp}},
    {Scan::PgUp, {PgUp, PgUp, CtrlPgUp, AltPgUp}},
    {Scan::Left, {Left, Left, CtrlLeft, AltLeft}},
    {Scan::Center, {Center, Center, CtrlCenter, None}},
    {Scan::Right, {Right, Right, CtrlRight, AltRight}},
    {Scan::End, {End, End, CtrlEnd, AltEnd}},
    {Scan::Down, {Down, Down, CtrlDown, AltDown}},
    {Scan::PgDn, {PgDn, PgDn, CtrlPgDn, AltPgDn}},
    {Scan::Ins, {Ins, Ins, CtrlIns, AltIns}},
    {Scan::Del, {Del, Del, CtrlDel, AltDel}},
    {Scan::GrayPlus, {GrayPlus, GrayPlus, CtrlGrayPlus, AltGrayPlus}},
    {Scan::GrayMinus, {GrayMinus, GrayMinus, CtrlGrayMinus, AltGrayMinus}},
    {Scan::GrayStar, {GrayStar, GrayStar, CtrlGrayStar, AltGrayStar}},
    {Scan::GraySlash, {GraySlash, GraySlash, CtrlGraySlash, AltGraySlash}},
};

// A run of keys with consecutive scan codes, and the small letters that a Russian keyboard has on them.
struct KeyRow {
    // The index of a character is its distance from firstScan, so plain and shifted must be
    // equally long. The third string may be shorter or empty.
    std::uint8_t firstScan;
    std::string_view plain, shifted, cyrillic;
};

constexpr KeyRow kDigitRow{0x02, "1234567890-=", "!@#$%^&*()_+", ""};
// The rows break where scan codes do: the third ends at 29h, and 2Ah is the left Shift.
constexpr KeyRow kRows[] = {
    kDigitRow,
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}", "\xA9\xE6\xE3\xAA\xA5\xAD\xA3\xE8\xE9\xA7\xE5\xEA"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~", "\xE4\xEB\xA2\xA0\xAF\xE0\xAE\xAB\xA4\xA6\xED\xF1"},
    {0x2B, "\\", "|", ""},
    {0x2C, "zxcvbnm,./", "ZXCVBNM<>?", "\xEF\xE7\xE1\xAC\xA8\xE2\xEC\xA1\xEE"},
};

struct NamedCharacter {
    std::string_view name;
    char character;
};

constexpr NamedCharacter kPunctuation[] = {
    {"Minus", '-'},     {"Equal", '='},  {"LeftBracket", '['}, {"RightBracket", ']'},
    {"Semicolon", ';'}, {"Quote", '\''}, {"Grave", '`'},       {"Backslash", '\\'},
    {"Comma", ','},     {"Period", '.'}, {"Slash", '/'},
};

// Returns 0 where Ctrl gives no character, as for the digits other than 6. "c" is 63h and gives 3,
// "6" stands for "^" and gives 1Eh, and "-" stands for "_" and gives 1Fh.
char ControlCharacter(char plain) {
    constexpr char kControlBits = 0x1F;
    if (plain == '6') return '^' & kControlBits;
    if (plain == '-') return '_' & kControlBits;
    return plain >= '[' && plain != '`' ? static_cast<char>(plain & kControlBits) : '\0';
}

KeyStroke PressInRow(const KeyRow& row, std::size_t index, Modifiers modifiers) {
    const auto scan = static_cast<std::uint8_t>(row.firstScan + index);
    // With Alt, the digit row stores scan codes of its own, counted from that of Alt1: for Alt+3
    // the index is 2. The stroke itself keeps the real scan code.
    const auto altScan = static_cast<std::uint8_t>(row.firstScan == kDigitRow.firstScan ? ScanOf(Alt1) + index : scan);
    const char control = ControlCharacter(row.plain[index]);
    // An Alt code has character 0, so only the scan code in it tells the keys apart.
    const Codes codes{MakeKey(scan, row.plain[index]), MakeKey(scan, row.shifted[index]),
                      control ? MakeKey(scan, control) : None, MakeKey(altScan, 0)};
    return {scan, codes.With(modifiers), modifiers};
}

// The capitals are one run in cp866 but the small letters are two, hence two distances: 8Fh
// becomes AFh, and 90h becomes E0h. Anything else comes back unchanged.
char SmallCyrillic(char letter) {
    const auto code = static_cast<std::uint8_t>(letter);
    if (code >= 0x80 && code < 0x90) return static_cast<char>(code + 0x20);
    if (code >= 0x90 && code < 0xA0) return static_cast<char>(code + 0x50);
    return code == 0xF0 ? '\xF1' : letter;
}

KeyStroke PressNational(char character, Modifiers modifiers) {
    const char small = SmallCyrillic(character);
    if (small != character) modifiers.Set(Modifier::LeftShift);
    // Plain typing stores the character with scan code 0, and no key is looked for.
    if (!modifiers.HasAny({Modifier::Ctrl, Modifier::Alt})) return {0, MakeKey(0, character), modifiers};
    // A command goes by the key's place: 91h becomes E1h, at index 2 of the row that starts at
    // 2Ch, so with Ctrl it is the key of "c", scan code 2Eh.
    for (const KeyRow& row : kRows) {
        if (const auto index = row.cyrillic.find(small); index != row.cyrillic.npos) {
            return PressInRow(row, index, modifiers);
        }
    }
    return {0, None, modifiers};
}

// Takes "Ctrl" or "Ctrl+" off the front of a name that goes on after it.
bool TakePrefix(std::string_view& name, std::string_view prefix) {
    // A name that is only the prefix is left whole, since no key would remain.
    if (!name.starts_with(prefix) || name == prefix) return false;
    name.remove_prefix(prefix.size());
    // A last "+" is the key itself: "Ctrl+" and "Ctrl++" both leave "+".
    if (name.size() > 1 && name.front() == '+') name.remove_prefix(1);
    return true;
}

// Takes prefixes in any order until none is left, and shortens the caller's name to the key alone.
Modifiers TakeModifiers(std::string_view& name) {
    if (TakePrefix(name, "Ctrl")) return TakeModifiers(name) | Modifier::Ctrl;
    if (TakePrefix(name, "Alt")) return TakeModifiers(name) | Modifier::Alt;
    if (TakePrefix(name, "Shift")) return TakeModifiers(name) | Modifier::LeftShift;
    return {};
}

}  // namespace

KeyStroke PressKey(Scan scan, Modifiers modifiers) {
    KeyStroke stroke{static_cast<std::uint8_t>(scan), None, modifiers};
    for (const SpecialKey& special : kSpecialKeys) {
        if (special.scan == scan) stroke.key = special.codes.With(modifiers);
    }
    return stroke;
}

// Space is in no row and goes first. A character found among the shifted ones brings Shift with
// it: "!" is scan code 02h with LeftShift.
KeyStroke PressCharacter(char character, Modifiers modifiers) {
    if (character == ' ') return PressKey(Scan::Space, modifiers);
    for (const KeyRow& row : kRows) {
        if (const auto index = row.plain.find(character); index != row.plain.npos) {
            return PressInRow(row, index, modifiers);
        }
        if (const auto index = row.shifted.find(character); index != row.shifted.npos) {
            return PressInRow(row, index, modifiers | Modifier::LeftShift);
        }
    }
    return PressNational(character, modifiers);
}

// The character must be a digit or the point, as anything else would index outside the table.
KeyStroke PressKeypad(char character, Modifiers modifiers) {
    constexpr Scan kDigits[] = {Scan::Ins,    Scan::End,   Scan::Down, Scan::PgDn, Scan::Left,
                                Scan::Center, Scan::Right, Scan::Home, Scan::Up,   Scan::PgUp};
    KeyStroke stroke = PressKey(character == '.' ? Scan::Del : kDigits[character - '0'], modifiers);
    // Without Ctrl or Alt the key stores the character: 7 has the scan code of Home and the
    // character "7". With Ctrl it stays the code of Ctrl+Home.
    if (!modifiers.HasAny({Modifier::Ctrl, Modifier::Alt})) stroke.key = MakeKey(stroke.scan, character);
    stroke.keypad = true;
    return stroke;
}

// The scan code of Alt, 38h, becomes B8h. A release stores no code.
KeyStroke ReleaseKey(std::uint8_t scan, Modifiers modifiers) {
    return {static_cast<std::uint8_t>(scan | kScanReleased), None, modifiers};
}

// The input decoder guesses a release after silence for these keys alone.
bool ReleaseMatters(const KeyStroke& press) {
    const auto scan = static_cast<Scan>(press.scan);
    return scan == Scan::Up || scan == Scan::Down || scan == Scan::Del || scan == Scan::Backspace;
}

std::optional<KeyStroke> PressByName(std::string_view name) {
    const Modifiers modifiers = TakeModifiers(name);
    if (name.size() == 1) {
        // The X of "Alt+X" is the key's label, and asks for no Shift.
        const auto label = static_cast<unsigned char>(name.front());
        // "X" alone is a capital and implies Shift, while "Alt+X" is looked up as "x".
        return PressCharacter(static_cast<char>(modifiers.Empty() ? label : std::tolower(label)), modifiers);
    }
    for (const NamedCharacter& named : kPunctuation) {
        if (named.name == name) return PressCharacter(named.character, modifiers);
    }
    for (const SpecialKey& special : kSpecialKeys) {
        // Names are those of the plain codes, so "CtrlF5" is first cut to "F5" and then matched.
        if (KeyName(special.codes.plain) == name) return PressKey(special.scan, modifiers);
    }
    return std::nullopt;
}

char UnshiftedCharacter(std::uint8_t scan) {
    for (const KeyRow& row : kRows) {
        // For a scan code below the row the difference is negative and wraps to a huge index, so
        // one comparison covers both ends. 1Fh is 1 in the row from 1Eh, hence "s".
        const auto index = static_cast<std::size_t>(scan - row.firstScan);
        if (index < row.plain.size()) return row.plain[index];
    }
    return '\0';
}

}  // namespace host
