/*
 * Measures captions and finds their hot keys through `ForEachShownChar`, and quotes outside text
 * so that the same walk shows its "~" as a character.
 */
#include "tui/text/hot_text.h"

#include "core/text/letter_case.h"

namespace tui {

int CStrLen(std::string_view text) {
    int length = 0;
    ForEachShownChar(text, [&](char, bool) { ++length; });
    return length;
}

char HotKeyChar(std::string_view text) {
    char hotKey = 0;
    ForEachShownChar(text, [&](char c, bool highlighted) {
        if (highlighted && hotKey == 0) hotKey = core::UpCase(c);
    });
    return hotKey;
}

std::string Literal(std::string_view text) {
    std::string caption;
    for (char c : text) {
        if (c == kHighlightMark) {
            caption += {kLiteralMark, c, kLiteralMark};
        } else {
            // A zero from outside would switch literal mode and upset the pairs written above; a
            // blank keeps the column count.
            caption += c == kLiteralMark ? ' ' : c;
        }
    }
    return caption;
}

}  // namespace tui
