#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace desk {

constexpr int kSheetColumns = 256;
constexpr int kSheetRows = 4096;

// The place of a cell, counted from 0. Addresses order row by row.
struct CellAddress {
    int col = 0;
    int row = 0;

    bool OnSheet() const { return col >= 0 && col < kSheetColumns && row >= 0 && row < kSheetRows; }

    CellAddress operator+(CellAddress other) const { return {col + other.col, row + other.row}; }
    CellAddress operator-(CellAddress other) const { return {col - other.col, row - other.row}; }
    bool operator==(const CellAddress&) const = default;
    std::strong_ordering operator<=>(const CellAddress& other) const {
        return row != other.row ? row <=> other.row : col <=> other.col;
    }
};

// A rectangle of cells, both corners included. It is empty when `last` lies left of or above `first`.
struct CellRange {
    CellAddress first;
    CellAddress last;

    // The rectangle that any two opposite corners span.
    static CellRange Between(CellAddress one, CellAddress other);

    bool Contains(CellAddress cell) const {
        return cell.col >= first.col && cell.col <= last.col && cell.row >= first.row && cell.row <= last.row;
    }
};

// "A" to "IV".
std::string ColumnName(int col);
// "A1" to "IV4096".
std::string CellName(CellAddress cell);
// Takes either case, and passes over the "@" that may stand before the column and before the row.
std::optional<CellAddress> ParseCellAddress(std::string_view text);

}  // namespace desk
