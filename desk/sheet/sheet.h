#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "desk/sheet/cell_list.h"
#include "desk/sheet/recalculation.h"

namespace desk {

using CellWidths = std::array<std::uint8_t, kSheetColumns>;

CellWidths DefaultCellWidths();

// Copied cells, at the addresses that they had.
struct CellBlock {
    CellRange range;
    TCellList list;
};

// Whether an operation concerns a row or a column.
enum class SheetLine : std::uint8_t { Row, Column };

// A spreadsheet and the changes that can be made to it. Each change recalculates what depends on it.
class Sheet {
public:
    // The outcome of typing into a cell.
    struct Entry {
        bool accepted = true;
        CellProblems problems;
    };

    // Takes the text as a formula, a number or plain text; none empties the cell. A formula that cannot be evaluated is
    // refused and leaves the cell as it was.
    Entry Enter(CellAddress address, std::string_view text);
    // Changes the text of a filled cell, as a replacement does. It keeps the style, and recalculates nothing.
    void Retype(CellAddress address, std::string text);

    void SetStyle(CellRange range, const CellStyle& style);

    CellBlock CopyBlock(CellRange range) const;
    // Cells that would fall outside the sheet are left out.
    CellProblems PasteBlock(const CellBlock& block, CellAddress target);
    CellProblems ClearBlock(CellRange range);

    // Inserting pushes the last row or column off the sheet.
    CellProblems InsertRowOrColumn(SheetLine line, CellAddress at);
    CellProblems DeleteRowOrColumn(SheetLine line, CellAddress at);

    TCellList list;
    CellWidths widths = DefaultCellWidths();
    bool modified = false;

private:
    std::vector<CellAddress> Erase(CellRange range);
    CellProblems Shift(SheetLine line, int from, int step);
};

}  // namespace desk
