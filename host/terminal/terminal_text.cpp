#include "host/terminal/terminal_text.h"

#include <array>

#include "host/text/cp866.h"
#include "host/text/escaped_text.h"
#include "host/text/names.h"

namespace host {
namespace {

// Drops invalid bytes, and the control characters that are not among those to keep.
std::string Printable(std::string_view bytes, std::string_view keep) {
    std::string kept;
    while (!bytes.empty()) {
        const auto character = DecodeUtf8(bytes);
        const std::string_view piece = bytes.substr(0, character ? character->length : 1);
        if (character && (!IsControl(character->value) || keep.find(piece) != keep.npos)) kept += piece;
        bytes.remove_prefix(piece.size());
    }
    return kept;
}

}  // namespace

std::string_view Glyph(char code) {
    using Glyphs = std::array<std::string, 256>;
    // Never destroyed, since a fault may be reported at any time.
    static const Glyphs& glyphs = *[] {
        auto* table = new Glyphs;
        for (std::size_t i = 0; i < table->size(); ++i) AppendUtf8((*table)[i], GlyphOf(static_cast<char>(i)));
        return table;
    }();
    return glyphs[static_cast<unsigned char>(code)];
}

std::string TextForTerminal(std::string_view text) { return Printable(ToHostText(text), "\n\t"); }

std::string TitleForTerminal(std::string_view text) {
    std::string title;
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, CharLength(text));
        // A character that the host's bytes would show goes as those; a control character, the escape of one, or of
        // an invalid byte goes as the glyphs that the screen shows for it.
        const std::string bytes = ToHostText(piece);
        const auto character = DecodeUtf8(bytes);
        if (character && character->length == bytes.size() && !IsControl(character->value)) {
            title += bytes;
        } else {
            for (const char code : piece) title += Glyph(code);
        }
        text.remove_prefix(piece.size());
    }
    return title;
}

std::string TextFromTerminal(std::string_view bytes) {
    std::string lines;
    char previous = 0;
    for (char byte : bytes) {
        if (byte != '\n' || previous != '\r') lines += byte == '\r' ? '\n' : byte;
        previous = byte;
    }
    return ToProgramText(Printable(lines, "\n\t"));
}

bool IsControl(char32_t character) { return character < ' ' || (character >= 0x7F && character < 0xA0); }

}  // namespace host
