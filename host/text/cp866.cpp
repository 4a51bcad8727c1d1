/*
 * Converts between cp866 codes, Unicode characters and UTF-8. One table serves both directions for
 * the upper half: ToUnicode indexes it and FromUnicode searches it, while ASCII maps to itself.
 * The whole-text functions chain these steps character by character. GlyphOf differs from
 * ToUnicode only below 20h and at 7Fh, where it gives a picture instead of a control character.
 */
#include "host/text/cp866.h"

#include <cstdint>

namespace host {
namespace {

constexpr char32_t kAsciiEnd = 0x80;
constexpr char kDelete = 0x7F;

constexpr std::u32string_view kUpperHalf =
    U"АБВГДЕЖЗИЙКЛМНОП"
    U"РСТУФХЦЧШЩЪЫЬЭЮЯ"
    U"абвгдежзийклмноп"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"рстуфхцчшщъыьэюя"
    U"ЁёЄєЇїЎў°∙·√№¤■\u00A0";
static_assert(kUpperHalf.size() == 128);

constexpr std::u32string_view kControlGlyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
static_assert(kControlGlyphs.size() == 32);

constexpr bool IsScalarValue(char32_t value) { return value < 0xD800 || (value > 0xDFFF && value <= 0x10FFFF); }

constexpr std::size_t Utf8Length(char32_t value) {
    return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

}  // namespace

char32_t ToUnicode(char code) {
    // Where char is signed, codes from 80h up are negative and would index before the table
    // without this cast.
    const auto byte = static_cast<std::uint8_t>(code);
    return byte < kAsciiEnd ? byte : kUpperHalf[byte - kAsciiEnd];
}

std::optional<char> FromUnicode(char32_t character) {
    if (character < kAsciiEnd) return static_cast<char>(character);
    const std::size_t index = kUpperHalf.find(character);
    if (index == kUpperHalf.npos) return std::nullopt;
    // The position is the code less 80h: U+0416 stands at index 6, so it becomes 86h.
    return static_cast<char>(kAsciiEnd + index);
}

char32_t GlyphOf(char code) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (byte < kControlGlyphs.size()) return kControlGlyphs[byte];
    return code == kDelete ? U'⌂' : ToUnicode(code);
}

void AppendUtf8(std::string& bytes, char32_t character) {
    constexpr std::uint8_t kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    // The count of following bytes picks the lead bits and the first shift. U+0416 has one: C0 |
    // 10 gives D0, then 80 | 16 gives 96.
    std::size_t following = Utf8Length(character) - 1;
    bytes += static_cast<char>(kLeadBits[following] | character >> 6 * following);
    while (following-- > 0) bytes += static_cast<char>(0x80 | (character >> 6 * following & 0x3F));
}

std::optional<Utf8Char> DecodeUtf8(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(bytes.front());
    if (lead < kAsciiEnd) return Utf8Char{lead, 1};
    // 80 to BF only continue a character, and no sequence is longer than four bytes.
    if (lead < 0xC0 || lead >= 0xF8) return std::nullopt;

    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (bytes.size() < length) return std::nullopt;
    // The shift binds tighter than the mask, so a lead byte keeps 5, 4 or 3 bits for lengths 2, 3
    // and 4.
    char32_t value = lead & 0x7F >> length;
    for (char byte : bytes.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        value = value << 6 | (byte & 0x3F);
    }
    // C0 AF decodes to 2F, which needs one byte and not two, so it is refused here. Accepting it
    // would give a character a second spelling.
    if (Utf8Length(value) != length || !IsScalarValue(value)) return std::nullopt;
    return Utf8Char{value, length};
}

std::string TextToUtf8(std::string_view text) {
    std::string bytes;
    for (char code : text) AppendUtf8(bytes, ToUnicode(code));
    return bytes;
}

std::string TextFromUtf8(std::string_view bytes, char unknown) {
    std::string text;
    while (!bytes.empty()) {
        const auto character = DecodeUtf8(bytes);
        text += character ? FromUnicode(character->value).value_or(unknown) : unknown;
        // A bad byte is skipped alone, so the loop advances and a valid character right after it
        // is still found.
        bytes.remove_prefix(character ? character->length : 1);
    }
    return text;
}

}  // namespace host
