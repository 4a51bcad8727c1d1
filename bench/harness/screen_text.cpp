/*
 * Keeps a grid of characters and a cursor, which the parser's callbacks change as bytes are fed in
 * and which Text joins into lines.
 */
#include "bench/harness/screen_text.h"

#include <algorithm>

#include "host/text/cp866.h"

namespace bench {

std::string ScreenText::Text() const {
    std::string text;
    for (const std::u32string& row : rows_) {
        for (char32_t character : row) host::AppendUtf8(text, character);
        text += '\n';
    }
    return text;
}

void ScreenText::OnCharacter(char32_t character) {
    // Characters beyond the right edge are dropped, not wrapped.
    if (x_ < size_.width && y_ < size_.height) rows_[y_][x_++] = character;
}

void ScreenText::OnControl(char control) {
    if (control == '\r') x_ = 0;
    if (control == '\n') y_ = std::min(y_ + 1, size_.height - 1);
}

void ScreenText::OnSequence(const loader::ControlSequence& sequence) {
    constexpr int kAlternateScreen = 1049;
    // Positions count from 1 on the wire: row 5, column 10 becomes y_ 4, x_ 9.
    if (sequence.final == 'H') {
        y_ = sequence.Amount(0) - 1;
        x_ = sequence.Amount(1) - 1;
    } else if (sequence.final == 'C') {
        x_ += sequence.Amount();
    } else if (sequence.final == 'J' || (sequence.prefix == '?' && sequence.parameters[0] == kAlternateScreen)) {
        Clear();
    }
}

void ScreenText::Clear() {
    rows_.assign(size_.height, std::u32string(size_.width, U' '));
    x_ = y_ = 0;
}

}  // namespace bench
