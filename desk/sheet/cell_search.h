#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "desk/sheet/cell.h"

namespace desk {

// What to look for in the cells of a sheet.
struct CellQuery {
    std::string text;
    bool byValue = false;
    bool caseSensitive = false;
    bool wholeWords = false;
};

// Where a cell matches, at or after the index `from` of its text. A match by value is at 0.
std::optional<std::size_t> MatchCell(const TSheetCell& cell, const CellQuery& query, std::size_t from = 0);

// The cell's text with the match at `index` replaced. Nothing for a formula that matched by its value, and for a text
// that would be too long.
std::optional<std::string> ReplacedText(const TSheetCell& cell, const CellQuery& query, std::size_t index,
                                        const std::string& replacement);

}  // namespace desk
