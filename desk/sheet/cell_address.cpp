/*
 * Converts between cell addresses counted from 0 and names such as B7, whose rows count from 1.
 */
#include "desk/sheet/cell_address.h"

#include <algorithm>

#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/calculator/operators.h"

namespace desk {
namespace {

constexpr int kLetters = 26;
constexpr std::size_t kMaxColumnLetters = 2;
constexpr std::size_t kMaxRowDigits = 5;

void SkipMark(std::string_view& text) {
    if (text.starts_with('@')) text.remove_prefix(1);
}

}  // namespace

CellRange CellRange::Between(CellAddress one, CellAddress other) {
    // Each axis is sorted by itself, so the corners B5 and D2 give B2 to D5.
    return {{std::min(one.col, other.col), std::min(one.row, other.row)},
            {std::max(one.col, other.col), std::max(one.row, other.row)}};
}

std::string ColumnName(int col) {
    const std::string last(1, static_cast<char>('A' + col % kLetters));
    // Letters have no zero digit, hence the - 1: column 255 is 255 / 26 - 1 = 8, I, and then 255 %
    // 26 = 21, V.
    return col < kLetters ? last : ColumnName(col / kLetters - 1) + last;
}

std::string CellName(CellAddress cell) { return ColumnName(cell.col) + core::IntToStr(cell.row + 1); }

std::optional<CellAddress> ParseCellAddress(std::string_view text) {
    SkipMark(text);
    int column = 0;
    for (std::size_t i = 0; i < kMaxColumnLetters && !text.empty() && IsCapital(core::UpCase(text.front())); ++i) {
        // Counts from 1, so IV is 9 * 26 + 22 = 256. Without a letter the column stays 0, becomes
        // -1 below and fails OnSheet.
        column = column * kLetters + core::UpCase(text.front()) - 'A' + 1;
        text.remove_prefix(1);
    }
    SkipMark(text);
    // A third letter is still in the text here and fails the digit test. The limit on length keeps
    // the number small enough to convert.
    if (text.size() > kMaxRowDigits || !std::ranges::all_of(text, core::IsDigit)) return std::nullopt;

    const CellAddress cell{column - 1, core::StrToInt(text) - 1};
    return cell.OnSheet() ? std::optional(cell) : std::nullopt;
}

}  // namespace desk
