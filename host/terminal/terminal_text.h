#pragma once

#include <string>
#include <string_view>

// Text on its way to and from a terminal. Nothing that these let through is a command to either side.
namespace host {

// The picture of a cell's code, in UTF-8.
std::string_view Glyph(char code);

// UTF-8 with the escapes resolved, and no control characters but the line feed and the tab.
std::string TextForTerminal(std::string_view text);
// The same without any control character: one, and the escape of one or of an invalid byte, is the screen's glyphs.
std::string TitleForTerminal(std::string_view text);

// Program text with "\n" for every kind of line end, and no other control character than the tab.
std::string TextFromTerminal(std::string_view bytes);

bool IsControl(char32_t character);

}  // namespace host
