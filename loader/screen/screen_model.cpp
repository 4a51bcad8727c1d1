/*
 * Replays what commands print onto a grid of cells, so that the screen can be drawn again later.
 * The parser calls back with characters, controls, escapes and sequences, which move the cursor or
 * change cells through Put, the scrolls and the erasures. Cells, wrap flags and glyph numbers lie
 * in three vectors with one entry for each row, so a scroll must move all three alike. On the
 * alternate screen just mode changes and the full reset are obeyed.
 */
#include "loader/screen/screen_model.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

#include "host/text/cp866.h"

namespace loader {
namespace {

constexpr int kTabWidth = 8;
constexpr int kCoveredRows = 2;  // By the command line and the status line.
constexpr std::array kAlternateScreenModes{47, 1047, 1049};
// The modes that a reset of the terminal turns off and that change what the keys and the mouse send. The keypad's
// has no number: ESC = sets it and ESC > clears it.
constexpr std::array kInputModes{1, 1000, 1002, 1003, 1004, 1006, 2004};
// The bit after those of kInputModes: its seven modes take bits 0 to 6 by their place in the
// array, so the keypad has bit 7, or 128.
constexpr std::uint32_t kKeypadMode = 1u << kInputModes.size();
constexpr int kMessageLines = 4;  // At most, of a message that a program broke into indented lines.

enum ErasePart : int { kToEnd = 0, kToCursor = 1, kWhole = 2 };

using Range = std::pair<char32_t, char32_t>;
// Near enough to keep columns in line: the common combining marks, and the East Asian scripts and emoji.
constexpr Range kWithoutWidth[] = {{0x0300, 0x036F}, {0x200B, 0x200F}, {0xFE00, 0xFE0F}};
constexpr Range kDoubleWidth[] = {{0x1100, 0x115F}, {0x2E80, 0xA4CF},   {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},
                                  {0xFF00, 0xFF60}, {0x1F300, 0x1FAFF}, {0x20000, 0x3FFFD}};

bool IsIn(std::span<const Range> ranges, char32_t character) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [character](Range range) { return character >= range.first && character <= range.second; });
}

}  // namespace

ScreenModel::ScreenModel(host::ScreenSize size) {
    Resize(size);
    MoveTo(0, size.height - kCoveredRows);
}

void ScreenModel::Resize(host::ScreenSize size) {
    if (size == size_) return;
    const int gained = size.height - size_.height;
    // Takes no more rows from the top than stand above the cursor, so that its row survives. From
    // 25 rows to 20 with the cursor on row 3, gained is -5 and shift -3: three rows go from the
    // top, and the resize below cuts two from the bottom.
    const int shift = std::max(gained, -cursor_.y);
    if (shift > 0) lines_.insert(lines_.begin(), static_cast<std::size_t>(shift), Line());
    if (shift < 0) lines_.erase(lines_.begin(), lines_.begin() - shift);
    lines_.resize(static_cast<std::size_t>(size.height));
    for (Line& line : lines_) line.resize(static_cast<std::size_t>(size.width));
    // Another width breaks the lines elsewhere: what was wrapped, and when, is no longer known.
    wrapped_.assign(static_cast<std::size_t>(size.height), false);
    written_.assign(static_cast<std::size_t>(size.height), 0);

    size_ = size;
    SetScrollRegion(0, size.height - 1);
    MoveTo(cursor_.x, cursor_.y + shift);
}

host::ScreenImage ScreenModel::Snapshot() {
    parser_.Reset();
    // ScrollUp works within the scroll region alone, so a region that a program left set must go
    // first. With 25 rows and the cursor on row 24, covered is 1: all rows move up by one, and the
    // cursor goes with its text to row 23.
    SetScrollRegion(0, size_.height - 1);
    if (const int covered = cursor_.y - (size_.height - kCoveredRows); covered > 0) {
        ScrollUp(0, covered);
        cursor_.y -= covered;
    }
    host::ScreenImage image{.size = size_, .cursor = {Column(), cursor_.y, host::CursorShape::Underline}};
    for (const Line& line : lines_) image.cells.insert(image.cells.end(), line.begin(), line.end());
    return image;
}

std::string ScreenModel::LastLine(std::uint64_t since) const {
    const auto rowText = [this](int y) {
        std::string text;
        for (const host::Cell cell : lines_[static_cast<std::size_t>(y)]) text += cell.ch;
        return text;
    };
    int y = cursor_.y;
    while (y >= 0 && rowText(y).find_first_not_of(' ') == std::string::npos) --y;
    std::string last;
    std::string message;
    // Goes upwards, putting each line before those gathered so far. An "error: no" above an
    // indented "such file" gives "error: no such file", returned because its first line starts at
    // column 0. A blank row, a row too old or a fourth indented line ends the search without a
    // message.
    for (int lines = 0; y >= 0 && lines < kMessageLines; ++lines) {
        if (lines > 0 && written_[static_cast<std::size_t>(y)] <= since) break;
        // A line longer than the screen is wide goes on on the rows below its start.
        int start = y;
        while (start > 0 && wrapped_[static_cast<std::size_t>(start)]) --start;
        std::string text;
        for (int row = start; row <= y; ++row) text += rowText(row);
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) break;
        text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
        if (lines == 0) last = text;
        message = message.empty() ? text : text + ' ' + message;
        if (first == 0) return message;
        y = start - 1;
    }
    return last;  // A message of indented lines alone, whose first is not known.
}

void ScreenModel::OnCharacter(char32_t character) {
    if (alternate_) return;
    if (character < 0x80) return Put(static_cast<char>(character));
    if (IsIn(kWithoutWidth, character)) return;
    Put(host::FromUnicode(character).value_or('?'));
    if (IsIn(kDoubleWidth, character)) Put(' ');
}

void ScreenModel::OnControl(char control) {
    if (alternate_) return;
    switch (control) {
        case '\r': return MoveTo(0, cursor_.y);
        case '\b': return MoveTo(Column() - 1, cursor_.y);
        // A tab goes to the next multiple of 8: from column 10, (10 / 8 + 1) * 8 is 16. MoveTo
        // holds it at the last column.
        case '\t': return MoveTo((Column() / kTabWidth + 1) * kTabWidth, cursor_.y);
        case '\n':
        case '\v':
        case '\f': return LineFeed();
    }
}

void ScreenModel::OnEscape(char final) {
    // The full reset also leaves the alternate screen, so it must come before the test of
    // alternate_ below, which would swallow it. The keypad is noted on either screen, as
    // InputModes reports it later.
    if (final == 'c') {
        alternate_ = false;
        inputModes_ = 0;
    }
    if (final == '=') inputModes_ |= kKeypadMode;
    if (final == '>') inputModes_ &= ~kKeypadMode;
    if (alternate_) return;
    switch (final) {
        case '7': savedCursor_ = cursor_; return;
        case '8': return MoveTo(savedCursor_.x, savedCursor_.y);
        case 'D': return LineFeed();
        case 'E': cursor_.x = 0; return LineFeed();
        case 'M': return ReverseLineFeed();
        case 'c':
            pen_ = {};
            SetScrollRegion(0, size_.height - 1);
            MoveTo(0, 0);
            return EraseInScreen(kWhole);
    }
}

void ScreenModel::OnSequence(const ControlSequence& sequence) {
    // Before the test of alternate_, as a mode change is what normally ends the alternate screen.
    if (sequence.prefix == '?') return SetModes(sequence);
    if (sequence.prefix != 0 || alternate_) return;

    const int amount = sequence.Amount();
    const int x = Column();
    const int y = cursor_.y;
    switch (sequence.final) {
        case 'A': return MoveTo(x, y - amount);
        case 'B': return MoveTo(x, y + amount);
        case 'C': return MoveTo(x + amount, y);
        case 'D': return MoveTo(x - amount, y);
        case 'E': return MoveTo(0, y + amount);
        case 'F': return MoveTo(0, y - amount);
        case 'G': return MoveTo(amount - 1, y);
        case 'd': return MoveTo(x, amount - 1);
        // Positions in sequences count from 1, and the row comes first: "5;10H" moves to column 9
        // of row 4.
        case 'H':
        case 'f': return MoveTo(sequence.Amount(1) - 1, amount - 1);
        case 'J': return EraseInScreen(sequence.parameters[0]);
        case 'K': return EraseInLine(sequence.parameters[0]);
        case 'X': return EraseCells(y, x, x + amount);
        case '@': return InsertCells(amount);
        case 'P': return DeleteCells(amount);
        case 'L': return ScrollDown(y, amount);
        case 'M': return ScrollUp(y, amount);
        case 'S': return ScrollUp(regionTop_, amount);
        case 'T': return ScrollDown(regionTop_, amount);
        case 'm': return pen_.Select(sequence);
        case 's': return OnEscape('7');
        case 'u': return OnEscape('8');
        case 'r':
            SetScrollRegion(amount - 1, (sequence.parameters[1] > 0 ? sequence.parameters[1] : size_.height) - 1);
            return MoveTo(0, 0);
    }
}

void ScreenModel::SetModes(const ControlSequence& sequence) {
    const auto end = sequence.parameters.begin() + static_cast<std::ptrdiff_t>(sequence.count);
    const bool named = std::find_first_of(sequence.parameters.begin(), end, kAlternateScreenModes.begin(),
                                          kAlternateScreenModes.end()) != end;
    if (sequence.final != 'h' && sequence.final != 'l') return;
    const bool set = sequence.final == 'h';
    if (named) alternate_ = set;
    // One sequence may name several modes: "?1000;1006h" sets bits 1 and 5, and the same with an l
    // clears them. Numbers that are not in the table are passed over.
    for (auto mode = sequence.parameters.begin(); mode != end; ++mode) {
        const auto known = std::find(kInputModes.begin(), kInputModes.end(), *mode);
        if (known == kInputModes.end()) continue;
        const std::uint32_t bit = 1u << (known - kInputModes.begin());
        inputModes_ = set ? inputModes_ | bit : inputModes_ & ~bit;
    }
}

std::string ScreenModel::InputModes() const {
    std::string sequences = inputModes_ & kKeypadMode ? "\x1b=" : "";
    for (std::size_t index = 0; index < kInputModes.size(); ++index) {
        if (inputModes_ & 1u << index) sequences += "\x1b[?" + std::to_string(kInputModes[index]) + 'h';
    }
    return sequences;
}

void ScreenModel::SetScrollRegion(int top, int bottom) {
    bottom = std::min(bottom, size_.height - 1);
    if (top >= bottom) return;
    regionTop_ = top;
    regionBottom_ = bottom;
}

// Holding the column below the width also ends the state in which the cursor waits past the last
// column, so a glyph put after a move does not wrap.
void ScreenModel::MoveTo(int x, int y) {
    cursor_.x = std::clamp(x, 0, size_.width - 1);
    cursor_.y = std::clamp(y, 0, size_.height - 1);
}

int ScreenModel::Column() const { return std::min(cursor_.x, size_.width - 1); }

void ScreenModel::Put(char glyph) {
    // The wrap waits for the next glyph. With 80 columns the 80th glyph leaves x at 80, and the
    // 81st goes to column 0 of the next row. The flag is set after LineFeed, because a scroll
    // there blanks the new row and clears its flag.
    if (cursor_.x == size_.width) {
        cursor_.x = 0;
        LineFeed();
        wrapped_[static_cast<std::size_t>(cursor_.y)] = true;
    } else if (cursor_.x == 0) {
        wrapped_[static_cast<std::size_t>(cursor_.y)] = false;
    }
    LineAt(cursor_.y)[static_cast<std::size_t>(cursor_.x++)] = {glyph, pen_.Attribute()};
    written_[static_cast<std::size_t>(cursor_.y)] = ++glyphsPrinted_;
}

void ScreenModel::LineFeed() {
    if (cursor_.y == regionBottom_) return ScrollUp(regionTop_, 1);
    MoveTo(cursor_.x, cursor_.y + 1);
}

void ScreenModel::ReverseLineFeed() {
    if (cursor_.y == regionTop_) return ScrollDown(regionTop_, 1);
    MoveTo(cursor_.x, cursor_.y - 1);
}

void ScreenModel::ScrollUp(int top, int count) {
    const int end = regionBottom_ + 1;
    if (top < regionTop_ || top >= end) return;
    // Limited first, as the rotations would otherwise run past the region. Rows 0 to 4 with a
    // count of 2 become 2, 3, 4, 0, 1, and the last two are then blanked.
    count = std::min(count, end - top);
    std::rotate(lines_.begin() + top, lines_.begin() + top + count, lines_.begin() + end);
    std::rotate(wrapped_.begin() + top, wrapped_.begin() + top + count, wrapped_.begin() + end);
    std::rotate(written_.begin() + top, written_.begin() + top + count, written_.begin() + end);
    wrapped_[static_cast<std::size_t>(top)] = false;  // the start of its line has gone
    for (int y = end - count; y < end; ++y) EraseCells(y, 0, size_.width);
}

void ScreenModel::ScrollDown(int top, int count) {
    const int end = regionBottom_ + 1;
    if (top < regionTop_ || top >= end) return;
    count = std::min(count, end - top);
    std::rotate(lines_.begin() + top, lines_.begin() + end - count, lines_.begin() + end);
    std::rotate(wrapped_.begin() + top, wrapped_.begin() + end - count, wrapped_.begin() + end);
    std::rotate(written_.begin() + top, written_.begin() + end - count, written_.begin() + end);
    // The inserted rows part this one from the row above, where its line may have begun. When they
    // fill the region to its end, there is no such row.
    if (top + count < end) wrapped_[static_cast<std::size_t>(top + count)] = false;
    for (int y = top; y < top + count; ++y) EraseCells(y, 0, size_.width);
}

void ScreenModel::EraseInLine(int part) {
    // Erasing to the cursor takes in the cursor's own cell. Erasing to the end starts at the raw
    // cursor_.x, so just after a glyph in the last column nothing is erased and that glyph stays.
    EraseCells(cursor_.y, part == kToEnd ? cursor_.x : 0, part == kToCursor ? Column() + 1 : size_.width);
}

void ScreenModel::EraseInScreen(int part) {
    if (part > kWhole) return;  // The lines that have scrolled away.
    EraseInLine(part);
    for (int y = 0; y < size_.height; ++y) {
        if ((y < cursor_.y && part != kToEnd) || (y > cursor_.y && part != kToCursor)) EraseCells(y, 0, size_.width);
    }
}

void ScreenModel::EraseCells(int y, int from, int to) {
    Line& line = LineAt(y);
    std::fill(line.begin() + from, line.begin() + std::min(to, size_.width), host::Cell{});
    // A row whose start is blanked no longer goes on from the one above, so LastLine must not join
    // them.
    if (from == 0) wrapped_[static_cast<std::size_t>(y)] = false;
}

void ScreenModel::InsertCells(int count) {
    Line& line = LineAt(cursor_.y);
    count = std::min(count, size_.width - Column());
    // The shift leaves the cells that it vacates with no promised content, hence the erasure after
    // it. In 80 columns, 20 cells inserted at column 75 are cut to 5: nothing is shifted, and the
    // 5 are just blanked.
    std::shift_right(line.begin() + Column(), line.end(), count);
    EraseCells(cursor_.y, Column(), Column() + count);
}

void ScreenModel::DeleteCells(int count) {
    Line& line = LineAt(cursor_.y);
    count = std::min(count, size_.width - Column());
    std::shift_left(line.begin() + Column(), line.end(), count);
    EraseCells(cursor_.y, size_.width - count, size_.width);
}

}  // namespace loader
