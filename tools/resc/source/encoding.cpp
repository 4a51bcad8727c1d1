/*
 * Converts source text between UTF-8 and cp866, one byte for each character. Both directions also
 * cover the glyphs that cp866 screens show for the codes below 0x20.
 */
#include "tools/resc/source/encoding.h"

#include "host/text/cp866.h"

namespace resc {
namespace {

constexpr char kLastControlCode = 0x1F;

// Arrows and the like have the codes of control characters.
std::optional<char> CodeOf(char32_t character) {
    if (const auto code = host::FromUnicode(character)) return code;
    for (char code = 1; code <= kLastControlCode; ++code) {
        if (host::GlyphOf(code) == character) return code;
    }
    return std::nullopt;
}

}  // namespace

std::string FromUtf8(const Location& where, std::string_view utf8) {
    std::string text;
    // Each character read so far has added one byte to the text, so its size plus one is the
    // current column.
    const auto column = [&] { return "column " + std::to_string(text.size() + 1); };
    while (!utf8.empty()) {
        const auto character = host::DecodeUtf8(utf8);
        if (!character) Fail(where, column() + " is not UTF-8");
        // This tests the character before its conversion; an arrow passes, though its code may lie
        // in the same range.
        if (character->value <= kLastControlCode) Fail(where, column() + " holds a tab or another control character");
        const auto code = CodeOf(character->value);
        if (!code) Fail(where, "code page 866 lacks the character in " + column());
        text += *code;
        utf8.remove_prefix(character->length);
    }
    return text;
}

std::string ToUtf8(std::string_view text) {
    std::string utf8;
    // A line break is kept as such, or it would turn into the glyph of code 10.
    for (const char code : text) host::AppendUtf8(utf8, code == '\n' ? U'\n' : host::GlyphOf(code));
    return utf8;
}

}  // namespace resc
