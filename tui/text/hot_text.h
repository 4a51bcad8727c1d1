#pragma once

#include <string>
#include <string_view>

// Captions mark their highlighted stretches with "~": "~O~pen". Between a pair of zero characters the marks are off,
// and a "~" is only itself. Neither the marks nor the zeros are drawn.

namespace tui {

inline constexpr char kHighlightMark = '~';
inline constexpr char kLiteralMark = '\0';

// Calls `visit(character, highlighted)` for each character that shows.
template <class Visit>
void ForEachShownChar(std::string_view text, Visit visit) {
    bool highlighted = false;
    bool literal = false;
    for (char c : text) {
        if (c == kLiteralMark) {
            literal = !literal;
        } else if (c == kHighlightMark && !literal) {
            highlighted = !highlighted;
        } else {
            visit(c, highlighted);
        }
    }
}

// The columns that a caption takes.
int CStrLen(std::string_view text);
// The first highlighted character in upper case; 0 when there is none.
char HotKeyChar(std::string_view text);
// Makes a file name or other outside text safe to put into a caption.
std::string Literal(std::string_view text);

}  // namespace tui
