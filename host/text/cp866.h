#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The program's character set, cp866, and its way to Unicode and UTF-8.

namespace host {

// The character that a code stands for in text; control codes stay control codes.
char32_t ToUnicode(char code);
std::optional<char> FromUnicode(char32_t character);

// The picture that a PC shows for a code. It is never a control character: 00h is a blank, 01h a face.
char32_t GlyphOf(char code);

void AppendUtf8(std::string& bytes, char32_t character);

struct Utf8Char {
    char32_t value;
    std::size_t length;
};

// The character at the start of `bytes`; none for a cut, overlong or otherwise invalid sequence.
std::optional<Utf8Char> DecodeUtf8(std::string_view bytes);

// For prose. Names and paths, which must survive the round trip, go through "host/text/names.h".
std::string TextToUtf8(std::string_view text);
std::string TextFromUtf8(std::string_view bytes, char unknown = '?');

}  // namespace host
