/*
 * Maps file names between host bytes and cp866 text, with escapes for what cannot be written
 * directly. ToProgramName writes escapes through AppendEscape, and ToHostName and CharLength read
 * them through ReadEscape, so the writer and the reader must change together. Both directions
 * return a name of plain ASCII early. MapNames applies either one to the parts of a path.
 */
#include "host/text/names.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "host/text/cp866.h"

namespace host {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr char32_t kAstralPlanes = 0x10000;
constexpr int kSurrogateBits = 10;

struct Escape {
    char32_t value;
    std::size_t length;
};

constexpr bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

// The escape mark is refused too: a ¤ in a host name is written as ¤A4, or else it could be read
// back as the start of an escape.
constexpr bool StandsForItself(char code) {
    switch (code) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
        case '\x7F':
        case kEscapeMark: return false;
        default: return static_cast<std::uint8_t>(code) >= ' ';
    }
}

constexpr bool IsPlainAscii(char byte) { return static_cast<std::uint8_t>(byte) < 0x80 && StandsForItself(byte); }

// U+DC80 to U+DCFF carry the bytes 80 to FF that are not valid UTF-8. Bytes below 80 decode as
// ASCII and never need this.
constexpr bool IsRawByte(char32_t value) { return value >= kLowSurrogates + 0x80 && value <= kLowSurrogates + 0xFF; }

void AppendEscape(std::string& name, char32_t value) {
    if (value >= kAstralPlanes) {
        // U+1F600 leaves F600 here. Its upper bits 3D give D83D and its lower ten bits 200 give
        // DE00, so the name gets ¤¤D83D¤¤DE00.
        value -= kAstralPlanes;
        AppendEscape(name, kHighSurrogates + (value >> kSurrogateBits));
        AppendEscape(name, kLowSurrogates + (value & ((1 << kSurrogateBits) - 1)));
        return;
    }
    // A colon, 3A, becomes ¤3A, and U+20AC becomes ¤¤20AC.
    const int bytes = value > 0xFF ? 2 : 1;
    name.append(bytes, kEscapeMark);
    for (int shift = bytes * 8 - 4; shift >= 0; shift -= 4) name += "0123456789ABCDEF"[value >> shift & 0xF];
}

// One mark and two digits, or two marks and four.
std::optional<Escape> ReadUnit(std::string_view text) {
    if (!text.starts_with(kEscapeMark)) return std::nullopt;
    const std::size_t marks = text.substr(1).starts_with(kEscapeMark) ? 2 : 1;
    const std::size_t length = marks * 3;
    if (text.size() < length) return std::nullopt;

    std::uint32_t value = 0;
    const char* end = text.data() + length;
    // Parsing stops at the first character that is no hexadecimal digit, so ¤3G is no escape.
    if (std::from_chars(text.data() + marks, end, value, 16).ptr != end) return std::nullopt;
    return Escape{value, length};
}

std::optional<Escape> ReadEscape(std::string_view text) {
    const auto first = ReadUnit(text);
    // A zero byte or a slash cannot be part of a host name: one would end it early, the other
    // would split it.
    if (!first || first->value == 0 || first->value == '/') return std::nullopt;
    // Raw bytes lie among the low surrogates, so they must be let through before a lone low
    // surrogate is refused below.
    if (first->value < kHighSurrogates || first->value >= kSurrogatesEnd || IsRawByte(first->value)) return first;
    if (first->value >= kLowSurrogates) return std::nullopt;

    const auto second = ReadUnit(text.substr(first->length));
    if (!second || second->value < kLowSurrogates || second->value >= kSurrogatesEnd) return std::nullopt;
    const char32_t offset = (first->value - kHighSurrogates) << kSurrogateBits | (second->value - kLowSurrogates);
    return Escape{kAstralPlanes + offset, first->length + second->length};
}

void AppendInnerPart(std::string& name, std::string_view bytes) {
    while (!bytes.empty()) {
        const Utf8Char character =
            DecodeUtf8(bytes).value_or(Utf8Char{kLowSurrogates + static_cast<std::uint8_t>(bytes.front()), 1});
        if (const auto code = FromUnicode(character.value); code && StandsForItself(*code)) {
            name += *code;
        } else {
            AppendEscape(name, character.value);
        }
        bytes.remove_prefix(character.length);
    }
}

std::string MapNames(std::string_view path, std::string_view separators, char newSeparator,
                     std::string (*map)(std::string_view)) {
    std::string mapped;
    for (std::size_t end; (end = path.find_first_of(separators)) != path.npos; path.remove_prefix(end + 1)) {
        mapped += map(path.substr(0, end));
        mapped += newSeparator;
    }
    // What follows the last separator is mapped too, even when it is empty, so a trailing
    // separator survives.
    return mapped += map(path);
}

}  // namespace

std::string ToProgramName(std::string_view hostName) {
    if (IsDotName(hostName)) return std::string(hostName);

    // For a name of only blanks and dots the search gives npos, and adding 1 wraps it to 0. All of
    // "..." then counts as the tail.
    const std::size_t end = hostName.find_last_not_of(" .") + 1;
    // For " ." the first non-blank is at 1 but the end is 0. Without the minimum, the inner length
    // would wrap around and the blank would be escaped twice.
    const std::size_t begin = std::min(hostName.find_first_not_of(' '), end);
    const std::string_view inner = hostName.substr(begin, end - begin);
    if (inner.size() == hostName.size() && std::all_of(inner.begin(), inner.end(), IsPlainAscii)) {
        return std::string(hostName);
    }

    std::string name;
    for (char blank : hostName.substr(0, begin)) AppendEscape(name, blank);
    AppendInnerPart(name, inner);
    // Blanks and dots at the end are escaped, so "a. " becomes a¤2E¤20. A dot at the start, as in
    // ".profile", stays.
    for (char blankOrDot : hostName.substr(end)) AppendEscape(name, blankOrDot);
    return name;
}

std::string ToHostName(std::string_view name) {
    if (std::all_of(name.begin(), name.end(), IsPlainAscii)) return std::string(name);

    std::string bytes;
    for (std::string_view rest = name; !rest.empty();) {
        // A mark that begins no valid escape is taken alone as the character ¤, and the digits
        // after it follow as ordinary text.
        const Escape character = ReadEscape(rest).value_or(Escape{ToUnicode(rest.front()), 1});
        if (IsRawByte(character.value)) {
            bytes += static_cast<char>(character.value - kLowSurrogates);
        } else {
            AppendUtf8(bytes, character.value);
        }
        rest.remove_prefix(character.length);
    }
    // A literal "." or ".." has returned above, so dots here came from escapes. ¤2E¤2E then keeps
    // its marks and digits instead of naming the parent directory.
    return IsDotName(bytes) ? TextToUtf8(name) : bytes;
}

std::string ToProgramNames(std::string_view hostPath) { return MapNames(hostPath, "/", '\\', ToProgramName); }

std::string ToHostNames(std::string_view path) { return MapNames(path, "\\/", '/', ToHostName); }

std::size_t CharLength(std::string_view text) {
    if (text.front() != kEscapeMark) return 1;
    const auto escape = ReadEscape(text);
    // This must agree with ToHostName on what an escape is. "a¤3Ab" counts as three characters,
    // "a¤3G" as four.
    return escape ? escape->length : 1;
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); text.remove_prefix(CharLength(text))) ++count;
    return count;
}

}  // namespace host
