/*
 * Turns the spelling of a key into its code and the name to display. Modifiers are taken off the
 * front, the rest is looked up among the signs, and the joined name is passed to the host's key
 * table. A single character without a code of its own is accepted by ParseKey but refused by
 * ParseCodedKey.
 */
#include "tools/resc/menus/keys.h"

#include <cctype>
#include <string_view>

#include "host/keys.h"
#include "tools/resc/source/statement.h"

namespace resc {
namespace {

// Keys that the user knows by a sign. A source may give either form.
struct Spelling {
    // The name is used for the lookup of the code, the sign for display.
    std::string_view name;
    std::string_view shown;
};

constexpr Spelling kSpellings[] = {
    {"LeftBracket", "["}, {"RightBracket", "]"}, {"Backslash", "\\"},    {"Comma", ","},        {"Period", "."},
    {"Slash", "/"},       {"Minus", "-"},        {"Equal", "="},         {"Semicolon", ";"},    {"Quote", "'"},
    {"Grave", "`"},       {"GrayPlus", "Gray+"}, {"GrayMinus", "Gray-"}, {"GrayStar", "Gray*"}, {"GraySlash", "Gray/"},
};

Spelling SpellingOf(std::string_view key) {
    for (const Spelling& spelling : kSpellings) {
        if (key == spelling.name || key == spelling.shown) return spelling;
    }
    // The result may point into the argument, so it must not outlive that text.
    return {key, key};
}

bool TakePrefix(std::string_view& text, std::string_view prefix, bool& found) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return found = true;
}

}  // namespace

std::string Key::FullName() const {
    return std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "") + (shift ? "Shift+" : "") + name;
}

int Key::Identity() const {
    // Characters become negative numbers, apart from the positive key codes. Upper case makes "a"
    // and "A" equal, both -65.
    return code == kCharacter ? -std::toupper(static_cast<unsigned char>(name.front())) : code;
}

Key ParseKey(const Location& where, const std::string& text) {
    if (text.starts_with("0x")) {
        const auto code = ParseNumber(text);
        // A number outside 1 to 0xFFFE is not taken as a code; the text then goes through the
        // search by name below.
        if (code && *code > 0 && *code < Key::kCharacter) return {.code = static_cast<int>(*code), .name = text};
    }

    Key key;
    std::string_view rest = text;
    // Modifiers may come in any order, but the name for the lookup is built in a fixed one:
    // "Shift+Ctrl+F1" is looked up as "CtrlShiftF1".
    while (TakePrefix(rest, "Ctrl+", key.ctrl) || TakePrefix(rest, "Alt+", key.alt) ||
           TakePrefix(rest, "Shift+", key.shift)) {
    }
    const Spelling spelling = SpellingOf(rest);
    key.name = spelling.shown;

    const std::string modifiers =
        std::string(key.ctrl ? "Ctrl" : "") + (key.alt ? "Alt" : "") + (key.shift ? "Shift" : "");
    // The length is that of the sign, so "Comma" counts as one character like ",". A code found by
    // the lookup below replaces this value.
    if (modifiers.empty() && key.name.size() == 1) key.code = Key::kCharacter;
    if (const auto named = host::KeyFromName(modifiers + std::string(spelling.name)))
        key.code = static_cast<int>(*named);
    if (key.code == 0) Fail(where, "there is no key " + Quoted(text) + " (see host/keys.h)");
    return key;
}

Key ParseCodedKey(const Location& where, const std::string& text) {
    Key key = ParseKey(where, text);
    if (key.code == Key::kCharacter) Fail(where, "give the key " + Quoted(text) + " by its code here");
    return key;
}

}  // namespace resc
