/*
 * Translates FAT names between three forms: the 11 bytes of a directory entry, the UTF-16 units of
 * a long name, and the program text that callers use. Text from a disk comes in through
 * `ShortNameText` and `LongNameText`; a name to be stored goes out through `LongNameOf`, with
 * `ExactShortName` or `DerivedShortName` for its 8.3 form. Long names are handled as whole code
 * points, so surrogate pairs are joined before a character is judged and split again when stored.
 * The functions keep no state.
 */
#include "host/files/image/fat_names.h"

#include <algorithm>

#include "host/text/cp866.h"
#include "host/text/names.h"

namespace host::fat {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;
constexpr std::u16string_view kForbiddenInLongNames = u"\"*/:<>?\\|";
constexpr std::string_view kAllowedInShortNames = "!#$%&'()-@^_`{}~";

// High surrogates run from D800h to DBFFh and low ones from DC00h to DFFFh.
constexpr char32_t kLastBmp = 0xFFFF;
constexpr char32_t kSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kPastSurrogates = 0xE000;

// Covers ASCII, Latin-1 and Cyrillic. F7h is the division sign amid the Latin-1 letters and has no
// capital; U+0451 becomes U+0401 by the second rule.
constexpr char32_t Upper(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x44F)) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

// The small Cyrillic letters of cp866 lie in two blocks, so the capitals need two distances: 8Fh
// becomes AFh, but 90h becomes E0h.
constexpr char Lower(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    if (code >= 0x80 && code <= 0x8F) return static_cast<char>(code + 32);
    if (code >= 0x90 && code <= 0x9F) return static_cast<char>(code + 80);
    return c;
}

// A byte of an 8.3 name that any DOS accepts.
bool IsShortNameByte(std::uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte >= 0x80 ||
           kAllowedInShortNames.find(static_cast<char>(byte)) != std::string_view::npos;
}

// Refuses control characters and surrogates; `CodePoints` passes an unpaired surrogate through,
// and it is caught here. The cast to 16 bits loses nothing, as it is reached only for ASCII.
bool IsLongNameChar(char32_t c) {
    const bool surrogate = c >= kSurrogates && c < kPastSurrogates;
    return c >= 0x20 && !surrogate &&
           (c > 0x7F || kForbiddenInLongNames.find(static_cast<char16_t>(c)) == std::u16string_view::npos);
}

// Goes by way of UTF-8 so that short names pass through the same `ToProgramName` as long ones.
std::string ProgramTextOfCodes(std::string_view codes) {
    std::string bytes;
    for (const char code : codes) AppendUtf8(bytes, ToUnicode(code));
    return ToProgramName(bytes);
}

std::u32string CodePoints(std::u16string_view units) {
    std::u32string points;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= kSurrogates && unit < kLowSurrogates && i + 1 < units.size() && units[i + 1] >= kLowSurrogates &&
            units[i + 1] < kPastSurrogates) {
            // D83Dh DE00h gives 10000h + F400h + 200h = 1F600h. The `++i` consumes the low half,
            // so the loop does not see it again.
            points += 0x10000 + ((unit - kSurrogates) << 10) + (units[++i] - kLowSurrogates);
        } else {
            points += unit;
        }
    }
    return points;
}

// The 8.3 byte that a character of a long name becomes.
std::uint8_t ShortNameByteOf(char32_t c) {
    // The capital is taken first, since `IsShortNameByte` refuses small ASCII letters. What has no
    // valid byte becomes '_', as '+' does.
    const char32_t upper = Upper(c);
    if (upper < 0x80) return IsShortNameByte(static_cast<std::uint8_t>(upper)) ? static_cast<std::uint8_t>(upper) : '_';
    const auto code = FromUnicode(upper);
    return code && static_cast<unsigned char>(*code) >= 0x80 ? static_cast<std::uint8_t>(*code) : '_';
}

}  // namespace

std::string ShortNameText(const ShortName& name, std::uint8_t caseBits) {
    std::string base(name.begin(), name.begin() + kBaseLength);
    std::string extension(name.begin() + kBaseLength, name.end());
    // Undoes the replacement that `DerivedShortName` makes for a first byte of E5h.
    if (!base.empty() && static_cast<std::uint8_t>(base.front()) == kErasedStandIn) base.front() = '\xE5';
    // For a part that is all blanks the search gives `npos`, and `npos + 1` is 0, so the whole
    // part is erased.
    base.erase(base.find_last_not_of(' ') + 1);
    extension.erase(extension.find_last_not_of(' ') + 1);
    if (caseBits & kLowerCaseBase) std::ranges::transform(base, base.begin(), Lower);
    if (caseBits & kLowerCaseExtension) std::ranges::transform(extension, extension.begin(), Lower);
    return ProgramTextOfCodes(extension.empty() ? base : base + '.' + extension);
}

std::optional<std::string> LongNameText(std::u16string_view units) {
    std::string bytes;
    for (const char32_t point : CodePoints(units)) {
        if (!IsLongNameChar(point)) return std::nullopt;
        AppendUtf8(bytes, point);
    }
    // "." and ".." would be taken for the directory links, so an entry may not show them as its
    // long name.
    if (bytes.empty() || bytes == "." || bytes == "..") return std::nullopt;
    return ToProgramName(bytes);
}

std::optional<std::u16string> LongNameOf(std::string_view name) {
    const std::string bytes = ToHostName(name);
    std::u16string units;
    for (std::string_view rest = bytes; !rest.empty();) {
        const auto decoded = DecodeUtf8(rest);
        if (!decoded) return std::nullopt;
        rest.remove_prefix(decoded->length);
        const char32_t point = decoded->value;
        if (!IsLongNameChar(point)) return std::nullopt;
        if (point > kLastBmp) {
            units += static_cast<char16_t>(kSurrogates + ((point - 0x10000) >> 10));
            units += static_cast<char16_t>(kLowSurrogates + ((point - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(point);
        }
    }
    // The limit counts UTF-16 units, so a character above FFFFh uses up two of the 255.
    if (units.empty() || units.size() > kMaxLongName) return std::nullopt;
    return units;
}

// Splits at the first dot; a second one fails in `place`, because a dot is no short name byte.
// ".TXT" and "NAME." are refused too, as the padded form could not give their dots back.
std::optional<ShortName> ExactShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == name.npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > kBaseLength || extension.size() > kExtensionLength) return std::nullopt;
    if (dot != name.npos && extension.empty()) return std::nullopt;

    ShortName shortName;
    shortName.fill(' ');
    const auto place = [&](std::string_view part, std::size_t at) {
        for (const char c : part) {
            const auto byte = static_cast<std::uint8_t>(c);
            // A small letter would come back as a capital, and an escape is a character that cp866 lacks.
            if (!IsShortNameByte(byte) || c == kEscapeMark || Folded(std::string_view(&c, 1)).front() != c) {
                return false;
            }
            // No name accepted here begins with the erased mark: `Folded` changes E5h to 95h, so
            // the check above has refused it.
            shortName[at++] = byte;
        }
        return true;
    };
    if (!place(base, 0) || !place(extension, kBaseLength)) return std::nullopt;
    return shortName;
}

// Drops blanks and leading dots, then splits at the last dot. "My.long file.text" with number 1
// gives base "MYLONGFILE" and extension "TEX", stored as "MYLONG~1TEX".
ShortName DerivedShortName(std::u16string_view units, unsigned number) {
    std::u32string points = CodePoints(units);
    std::erase(points, U' ');
    const auto firstNonDot = std::ranges::find_if(points, [](char32_t c) { return c != U'.'; });
    points.erase(points.begin(), firstNonDot);
    const std::size_t lastDot = points.rfind(U'.');

    std::string base, extension;
    for (std::size_t i = 0; i < std::min(lastDot, points.size()); ++i) {
        if (points[i] != U'.') base += static_cast<char>(ShortNameByteOf(points[i]));
    }
    if (lastDot != points.npos) {
        for (std::size_t i = lastDot + 1; i < points.size() && extension.size() < kExtensionLength; ++i) {
            extension += static_cast<char>(ShortNameByteOf(points[i]));
        }
    }
    if (base.empty()) base = "_";
    if (number != 0) {
        const std::string tail = "~" + std::to_string(number);
        // The base gives way to the tail: number 12 leaves five characters, "MYLON~12".
        base = base.substr(0, std::min(base.size(), kBaseLength - tail.size())) + tail;
    }

    ShortName name;
    name.fill(' ');
    std::copy_n(base.begin(), std::min(base.size(), kBaseLength), name.begin());
    std::ranges::copy(extension, name.begin() + kBaseLength);
    // A first byte of E5h would mark the slot as erased.
    if (name.front() == kErasedMark) name.front() = kErasedStandIn;
    return name;
}

// Rotates the sum right by one bit before adding each byte, modulo 256. After 'A' (41h) the sum
// turns to A0h, and adding 'B' (42h) gives E2h. Long name slots carry this value to tie them to
// their 8.3 entry.
std::uint8_t Checksum(const ShortName& name) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : name) sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + byte);
    return sum;
}

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        // The tests for cp866 letters use the byte as it was, so a letter is folded once, whatever
        // `c` has become. In the last range capitals and small letters alternate: F1h becomes F0h.
        const auto code = static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (code >= 0xA0 && code <= 0xAF) c = static_cast<char>(code - 32);
        if (code >= 0xE0 && code <= 0xEF) c = static_cast<char>(code - 80);
        if (code >= 0xF0 && code <= 0xF7 && code % 2 == 1) c = static_cast<char>(code - 1);
    }
    return folded;
}

}  // namespace host::fat
