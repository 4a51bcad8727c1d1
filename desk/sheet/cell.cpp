/*
 * Turns a cell's value and style into the text that the sheet shows. FormatCellText picks the
 * form, with FixedStr and FormatThousands as its building blocks, and AlignedCellText puts blanks
 * before the result.
 */
#include "desk/sheet/cell.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/calculator/real_text.h"

namespace desk {
namespace {

constexpr int kGeneralDecimals = 20;
constexpr int kPercentDecimals = 2;

std::string TrimmedScientific(Real6 value) {
    std::string text = ScientificStr(value.Decimal());
    const std::size_t exponent = text.find('E');
    // Zeros at the end of the mantissa go, but one digit stays after the point: 1.2500E+03 becomes
    // 1.25E+03, and 1.0000E+00 becomes 1.0E+00.
    const std::size_t kept = std::max(text.find_last_not_of('0', exponent - 1), text.find('.') + 1) + 1;
    return text.erase(kept, exponent - kept);
}

}  // namespace

std::string FixedStr(Real6 value, int decimals) {
    std::array<char, 96> buffer;
    char* const first = buffer.data();
    const std::string shortest(
        first, std::to_chars(first, first + buffer.size(), value.Decimal(), std::chars_format::fixed).ptr);
    // Rounding works on the shortest decimal text of the value, such as 1.005, and not on the
    // binary fraction beside it. If it gives no result, that text is returned unrounded.
    return RoundDecimalText(shortest, decimals).value_or(shortest);
}

std::string FormatThousands(std::string text) {
    constexpr std::size_t kGroup = 3;
    const std::size_t firstDigit = text.starts_with('-') ? 1 : 0;
    // Works from the right, so the places still to come do not shift. In -1234567.8 the commas go
    // in at 5 and then at 2. The strict comparison keeps a comma from standing before the first
    // digit.
    for (std::size_t end = std::min(text.find('.'), text.size()); end > firstDigit + kGroup;) {
        end -= kGroup;
        text.insert(end, ",");
    }
    return text;
}

std::string FormatCellText(const TSheetCell& cell) {
    // Text ignores number formats and appears as typed; only Hidden applies to it.
    const bool showsText = cell.kind == CellKind::Text && cell.style.format != CellFormat::Hidden;
    switch (showsText ? CellFormat::AsTyped : cell.style.format) {
        case CellFormat::AsTyped: return cell.text;
        case CellFormat::Fixed: return FixedStr(cell.value, cell.style.decimals);
        case CellFormat::General: return FormatThousands(WithoutTrailingZeros(FixedStr(cell.value, kGeneralDecimals)));
        case CellFormat::Scientific: return TrimmedScientific(cell.value);
        case CellFormat::Logical: return cell.value.Value() != 0 ? "True" : "False";
        case CellFormat::Currency: return core::FormatCurrency(cell.value.Decimal());
        case CellFormat::Percent:
            return FormatThousands(core::RealToStr(cell.value.Decimal() * 100, 0, kPercentDecimals)) + '%';
        case CellFormat::Hidden: break;
    }
    return {};
}

std::string AlignedCellText(const TSheetCell& cell, int width) {
    const std::string text = FormatCellText(cell);
    const int spare = width - static_cast<int>(text.size());
    switch (cell.style.alignment) {
        case CellAlignment::Right: return core::FillStr(spare, ' ') + text;
        // Only the left half is filled, rounded down: 5 characters in a width of 10 get 2 blanks
        // before them and none after.
        case CellAlignment::Centred: return core::FillStr(spare / 2, ' ') + text;
        default: return text;
    }
}

}  // namespace desk
