#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "desk/sheet/real6.h"

namespace desk {

enum class CellKind : std::uint8_t { Text, FormulaWithoutValue, Number, Formula };
enum class CellAlignment : std::uint8_t { Left, Right, Centred };
enum class CellFormat : std::uint8_t { AsTyped, Fixed, General, Scientific, Logical, Currency, Percent, Hidden };

// How a cell shows what it holds.
struct CellStyle {
    CellFormat format = CellFormat::AsTyped;
    CellAlignment alignment = CellAlignment::Left;
    std::uint8_t decimals = 0;
    bool exportAsNumber = false;  // a logical cell makes a numeric DBF field, not a logical one
};

// What a filled cell of the spreadsheet holds.
struct TSheetCell {
    static constexpr std::size_t kMaxText = 255;

    std::string text;  // as typed; a formula begins with "="
    CellKind kind = CellKind::Text;
    CellStyle style;
    Real6 value;

    bool IsFormula() const { return kind == CellKind::Formula || kind == CellKind::FormulaWithoutValue; }
    bool HasValue() const { return kind == CellKind::Number || kind == CellKind::Formula; }
    bool IsNumeric() const { return kind != CellKind::Text; }
};

// The cell as its format shows it.
std::string FormatCellText(const TSheetCell& cell);
// That text after the blanks that align it in a column. It may be longer than the column.
std::string AlignedCellText(const TSheetCell& cell, int width);

// The value with so many decimals.
std::string FixedStr(Real6 value, int decimals);
// "-1234567.8" as "-1,234,567.8".
std::string FormatThousands(std::string text);

}  // namespace desk
