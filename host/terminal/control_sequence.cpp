/*
 * Turns the finished escape sequences of a terminal into key strokes. Parse splits the inner
 * characters into numbers, and the readers then take the modifiers from a parameter, choose a
 * table or a character by the final letter, and build the stroke with the functions of keyboard.h.
 * A missing number reads as 0 throughout, so short and long forms share one path. Sequences with a
 * marker, or with Super or Hyper held, give no key.
 */
#include "host/terminal/control_sequence.h"

#include "host/terminal/keyboard.h"
#include "host/text/cp866.h"

namespace host {
namespace {

// Parse compares with this before it appends a digit, so a stored value can pass it by one digit
// but cannot overflow an int.
constexpr int kLargestParameter = 0x10FFFF;
constexpr int kOtherKey = 27;

struct CodedKey {
    int code;
    Scan scan;
};

template <std::size_t N>
std::optional<KeyStroke> LookUp(const CodedKey (&table)[N], int code, Modifiers modifiers) {
    for (const CodedKey& entry : table) {
        if (entry.code == code) return PressKey(entry.scan, modifiers);
    }
    return std::nullopt;
}

using enum Scan;

constexpr CodedKey kByFinal[] = {{'A', Up},   {'B', Down}, {'C', Right}, {'D', Left}, {'E', Center}, {'F', End},
                                 {'H', Home}, {'P', F1},   {'Q', F2},    {'R', F3},   {'S', F4}};

// Terminals disagree on Home and End, hence 1 and 7 for the one, 4 and 8 for the other. Numbers in
// the gaps, such as 16, give no key.
constexpr CodedKey kByNumber[] = {{1, Home}, {2, Ins}, {3, Del}, {4, End},  {5, PgUp}, {6, PgDn}, {7, Home},
                                  {8, End},  {11, F1}, {12, F2}, {13, F3},  {14, F4},  {15, F5},  {17, F6},
                                  {18, F7},  {19, F8}, {20, F9}, {21, F10}, {23, F11}, {24, F12}, {57427, Center}};

constexpr CodedKey kApplicationKeypad[] = {
    {'j', GrayStar}, {'k', GrayPlus}, {'m', GrayMinus}, {'o', GraySlash}, {'M', Enter}};

// Looked up before the other control characters, so 9 is Tab and not Ctrl+I, and 13 is Enter and
// not Ctrl+M.
constexpr CodedKey kByCharacter[] = {{'\t', Tab}, {'\r', Enter}, {0x1B, Esc}, {0x7F, Backspace}};

// The kitty protocol numbers its other keys in Unicode's private area.
constexpr int kKittyKeypad0 = 57399;
constexpr int kKittyKeypadPoint = 57409;
// Left and right Ctrl share a scan code here, as do left and right Alt, while the two Shift keys
// keep their own.
constexpr CodedKey kKittyKeys[] = {
    {57358, CapsLock}, {57410, GraySlash}, {57411, GrayStar},   {57412, GrayMinus}, {57413, GrayPlus},
    {57414, Enter},    {57417, Left},      {57418, Right},      {57419, Up},        {57420, Down},
    {57421, PgUp},     {57422, PgDn},      {57423, Home},       {57424, End},       {57425, Ins},
    {57426, Del},      {57427, Center},    {57441, LeftShift},  {57442, Ctrl},      {57443, Alt},
    {57448, Ctrl},     {57449, Alt},       {57447, RightShift},
};
constexpr int kKittyRelease = 3;

// A modifier parameter is these bits plus one. Keys held with Super or Hyper are the desktop's.
enum class SentModifier : int { Shift = 1, Alt = 2, Ctrl = 4, Super = 8, Hyper = 16, Meta = 32, CapsLock = 64 };

// A parameter of 6 is 5 after the subtraction, so Shift and Ctrl; 0, for none given, counts as no
// modifiers. Nothing is returned for the desktop's keys, which callers must tell apart from an
// empty set.
std::optional<Modifiers> ModifiersOf(int parameter) {
    const auto sent = Flags<SentModifier>::FromBits(parameter > 0 ? parameter - 1 : 0);
    if (sent.HasAny({SentModifier::Super, SentModifier::Hyper})) return std::nullopt;
    Modifiers modifiers;
    modifiers.Set(Modifier::LeftShift, sent.Has(SentModifier::Shift));
    modifiers.Set(Modifier::Alt, sent.HasAny({SentModifier::Alt, SentModifier::Meta}));
    modifiers.Set(Modifier::Ctrl, sent.Has(SentModifier::Ctrl));
    modifiers.Set(Modifier::CapsLock, sent.Has(SentModifier::CapsLock));
    return modifiers;
}

// Both Shift keys answer LeftShift because ModifiersOf knows no other, so that KeyOfCsi adds and
// removes the same bit.
Modifiers HeldBy(std::uint8_t scan) {
    switch (static_cast<Scan>(scan)) {
        case LeftShift:
        case RightShift: return Modifier::LeftShift;
        case Ctrl: return Modifier::Ctrl;
        case Alt: return Modifier::Alt;
        default: return {};
    }
}

// A key whose character is known. The layout has had its say, so a Shift that came with it does not change it again.
std::optional<KeyStroke> KeyOfText(int character, Modifiers modifiers) {
    // Looked up without modifiers and given them afterwards: an "A" typed under CapsLock keeps the
    // code of "A" but reports CapsLock alone, not the Shift that PressCharacter would add.
    auto stroke = KeyOfCharacter(static_cast<char32_t>(character), {});
    if (stroke) stroke->modifiers = modifiers;
    return stroke;
}

bool IsCommand(Modifiers modifiers) { return modifiers.HasAny({Modifier::Ctrl, Modifier::Alt}); }

// "CSI 27 ; modifiers ; character ~"
std::optional<KeyStroke> OtherKey(int character, Modifiers modifiers) {
    // Must come first, since KeyOfCharacter reads this character as Ctrl+H.
    if (character == '\b') return PressKey(Backspace, modifiers);
    if (character > ' ' && character != 0x7F && !IsCommand(modifiers)) return KeyOfText(character, modifiers);
    return KeyOfCharacter(static_cast<char32_t>(character), modifiers);
}

// "CSI code : shifted : code in the US layout ; modifiers : event ; text u"
std::optional<KeyStroke> KittyKey(const ControlSequence& sequence, Modifiers modifiers) {
    // The order matters: keypad and named keys first, then commands, then the text the terminal
    // gives, then the shifted code, and the bare code last.
    const int code = sequence.Parameter(0), shifted = sequence.Parameter(0, 1), base = sequence.Parameter(0, 2);
    if (code >= kKittyKeypad0 && code <= kKittyKeypadPoint) {
        return PressKeypad(code == kKittyKeypadPoint ? '.' : static_cast<char>('0' + code - kKittyKeypad0), modifiers);
    }
    if (auto stroke = LookUp(kKittyKeys, code, modifiers)) return stroke;
    // A command goes by the key's place: "1089::99;5u" is a Cyrillic letter with Ctrl, and its US
    // code 99 makes it Ctrl+C.
    if (IsCommand(modifiers)) return OtherKey(code > 0x7F && base != 0 ? base : code, modifiers);
    if (const int text = sequence.Parameter(2); text != 0) return KeyOfText(text, modifiers);
    if (shifted != 0 && modifiers.HasAny(kAnyShift)) return KeyOfText(shifted, modifiers);
    // For a small letter Shift may still choose the capital. Other characters keep their code, as
    // their shifted form depends on the layout.
    return code >= 'a' && code <= 'z' ? KeyOfCharacter(static_cast<char32_t>(code), modifiers)
                                      : OtherKey(code, modifiers);
}

std::optional<KeyStroke> PressOfCsi(const ControlSequence& sequence, Modifiers modifiers) {
    const int number = sequence.Parameter(0);
    switch (sequence.Final()) {
        case 'u': return KittyKey(sequence, modifiers);
        case '~':
            return number == kOtherKey ? OtherKey(sequence.Parameter(2), modifiers)
                                       : LookUp(kByNumber, number, modifiers);
        case 'Z': return PressKey(Tab, modifiers | Modifier::LeftShift);
        // "CSI A" has number 0 and "CSI 1 ; 5 A" has 1, so both are Up, the second with Ctrl. A
        // larger number before a letter is no key.
        default: return number <= 1 ? LookUp(kByFinal, sequence.Final(), modifiers) : std::nullopt;
    }
}

}  // namespace

std::optional<ControlSequence> ControlSequence::Parse(std::string_view parameters, char final) {
    ControlSequence sequence;
    sequence.final_ = final;
    if (!parameters.empty() && parameters.front() >= '<') {
        sequence.marker_ = parameters.front();
        parameters.remove_prefix(1);
    }
    // There is one parameter from the start, so back() is valid in the loop even for an empty
    // string. "97:65;2" becomes {97, 65} and {2}.
    sequence.parameters_.push_back({0});
    for (char c : parameters) {
        std::vector<int>& parts = sequence.parameters_.back();
        if (c == ';') {
            sequence.parameters_.push_back({0});
        } else if (c == ':') {
            parts.push_back(0);
        } else if (c >= '0' && c <= '9' && parts.back() <= kLargestParameter) {
            parts.back() = parts.back() * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return sequence;
}

// A 0 that was sent cannot be told from a parameter that was left out.
int ControlSequence::Parameter(std::size_t index, std::size_t part) const {
    return index < parameters_.size() && part < parameters_[index].size() ? parameters_[index][part] : 0;
}

std::optional<KeyStroke> KeyOfCsi(const ControlSequence& sequence) {
    const auto modifiers = ModifiersOf(sequence.Parameter(1));
    if (sequence.Marker() != 0 || !modifiers) return std::nullopt;
    std::optional<KeyStroke> stroke = PressOfCsi(sequence, *modifiers);
    if (!stroke) return std::nullopt;

    // Terminals differ on whether a modifier key's own event counts it in.
    const bool released = sequence.Parameter(1, 1) == kKittyRelease;
    stroke->modifiers.Set(HeldBy(stroke->scan), !released);
    // A modifier key's press includes its own bit and its release lacks it: "57442;5:3u" releases
    // Ctrl with no modifiers left. The release starts from the modifiers as sent, without a Shift
    // added for the character.
    return released ? ReleaseKey(stroke->scan, modifiers->Without(HeldBy(stroke->scan))) : stroke;
}

char32_t CharacterOfCsi(const ControlSequence& sequence) {
    const auto modifiers = ModifiersOf(sequence.Parameter(1));
    const bool carriesText = sequence.Final() == 'u' || (sequence.Final() == '~' && sequence.Parameter(0) == kOtherKey);
    if (!carriesText || sequence.Marker() != 0 || !modifiers || IsCommand(*modifiers)) return 0;
    // The limit is tested again because Parse lets the last digit go beyond it.
    return sequence.Parameter(2) <= kLargestParameter ? static_cast<char32_t>(sequence.Parameter(2)) : 0;
}

std::optional<KeyStroke> KeyOfSs3(const ControlSequence& sequence) {
    // The modifier may stand second or alone: "ESC O 1 ; 5 P" and "ESC O 5 P" are both Ctrl+F1.
    const auto modifiers = ModifiersOf(sequence.Parameter(1) != 0 ? sequence.Parameter(1) : sequence.Parameter(0));
    if (sequence.Marker() != 0 || !modifiers) return std::nullopt;
    const char final = sequence.Final();
    // The letters follow the digits, so "t" is 4.
    if (final >= 'p' && final <= 'y') return PressKeypad(static_cast<char>('0' + final - 'p'), *modifiers);
    if (final == 'n') return PressKeypad('.', *modifiers);
    if (auto stroke = LookUp(kApplicationKeypad, final, *modifiers)) return stroke;
    return LookUp(kByFinal, final, *modifiers);
}

std::optional<KeyStroke> KeyOfCharacter(char32_t character, Modifiers modifiers) {
    if (auto stroke = LookUp(kByCharacter, static_cast<int>(character), modifiers)) return stroke;
    // Plain terminals have no Ctrl+Enter of their own. Some send a line feed for it, as all do for Ctrl+J.
    if (character == '\n') return PressKey(Enter, modifiers | Modifier::Ctrl);
    if (character < ' ') {
        // Indexed by the control character, with one entry for each of the 32: 0 is Ctrl+Space, 3
        // is Ctrl+C and 30 is Ctrl+6. PressCharacter then finds the scan code and the stored code.
        constexpr std::string_view kWithCtrl = " abcdefghijklmnopqrstuvwxyz[\\]6/";
        return PressCharacter(kWithCtrl[character], modifiers | Modifier::Ctrl);
    }
    const std::optional<char> code = FromUnicode(character);
    return code ? std::optional(PressCharacter(*code, modifiers)) : std::nullopt;
}

}  // namespace host
