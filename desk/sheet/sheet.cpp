/*
 * Carries out the changes to a sheet: typing, styling, copying, pasting, clearing, and inserting
 * or deleting a row or column. Changes to contents first bring the list of cells into its new
 * state, rewriting references where cells move, and then recalculate from the addresses touched,
 * erased ones included, because formulas may read those as well. Retype is the exception and
 * leaves recalculation to its caller.
 */
#include "desk/sheet/sheet.h"

#include <algorithm>

#include "core/text/strings.h"
#include "desk/calculator/real_text.h"
#include "desk/sheet/formula.h"

namespace desk {
namespace {

constexpr std::uint8_t kDefaultWidth = 11;
constexpr std::uint8_t kDefaultDecimals = 2;

// A lone "=" is plain text.
bool IsFormulaText(std::string_view text) { return text.size() > 1 && text.starts_with('='); }

// The value is not touched, so the cell shows its old one until it is recalculated.
void MakeFormula(TSheetCell& cell, std::string formula) {
    // The style of a text does not carry over to a formula, but a numeric cell keeps its own.
    if (!cell.IsNumeric()) cell.style = {};
    if (cell.style.format == CellFormat::AsTyped) {
        cell.style.format = CellFormat::Fixed;
        cell.style.decimals = kDefaultDecimals;
    }
    cell.kind = CellKind::Formula;
    cell.text = std::move(formula);
}

void MakeNumber(TSheetCell& cell, std::string text, long double number) {
    if (!cell.IsNumeric()) cell.style = {.alignment = CellAlignment::Right, .decimals = kDefaultDecimals};
    cell = {std::move(text), CellKind::Number, cell.style, Real6(number)};
}

void MakeText(TSheetCell& cell, std::string text) {
    cell = {std::move(text), CellKind::Text, cell.style};
    cell.style.decimals = 0;
}

int& IndexAlong(SheetLine line, CellAddress& address) { return line == SheetLine::Row ? address.row : address.col; }

}  // namespace

CellWidths DefaultCellWidths() {
    CellWidths widths;
    widths.fill(kDefaultWidth);
    return widths;
}

Sheet::Entry Sheet::Enter(CellAddress address, std::string_view typed) {
    std::string text = core::TrimRightCopy(typed);
    // Blanks are dropped only for this test and for the stored formula. A text keeps those within
    // it.
    if (std::string formula = core::DelSpacesCopy(text); IsFormulaText(formula)) {
        // The trial evaluation comes before `list.cells[address]`, which would create the cell, so
        // a refusal changes nothing.
        if (!EvaluateFormula(formula, list).Ok()) return {false, {{CellProblem::Kind::Invalid, address}}};
        MakeFormula(list.cells[address], std::move(formula));
    } else if (const auto number = ParseReal(text)) {
        MakeNumber(list.cells[address], std::move(text), *number);
    } else if (!text.empty()) {
        MakeText(list.cells[address], std::move(text));
    } else {
        list.cells.erase(address);
    }
    modified = true;

    // The address is passed on even if the cell was erased, so that formulas reading it are
    // brought up to date.
    CellProblems problems = RecalcDependents(list, {&address, 1});
    // By now the formula is stored: a circular one stays in the cell although `accepted` is false.
    const bool circular = std::ranges::count(problems, CellProblem::Kind::Circular, &CellProblem::kind) > 0;
    return {!circular, std::move(problems)};
}

void Sheet::Retype(CellAddress address, std::string text) {
    TSheetCell& cell = list.cells[address];
    // Parsed before the text is moved into the cell below.
    const auto number = ParseReal(text);
    if (text.empty()) {
        list.cells.erase(address);
    } else if (cell.IsNumeric() && IsFormulaText(text)) {
        MakeFormula(cell, std::move(text));
    } else if (cell.IsNumeric() && number) {
        MakeNumber(cell, std::move(text), *number);
    } else {
        MakeText(cell, std::move(text));
    }
    modified = true;
}

void Sheet::SetStyle(CellRange range, const CellStyle& style) {
    list.ForEachIn(range, [&](CellAddress address, const TSheetCell&) {
        // The visit gives read-only access, so the cell is looked up again to be changed. Empty
        // cells in the range take no style.
        list.FindCell(address)->style = style;
        modified = true;
    });
}

CellBlock Sheet::CopyBlock(CellRange range) const {
    CellBlock block{range};
    list.ForEachIn(range,
                   [&](CellAddress address, const TSheetCell& cell) { block.list.cells.emplace(address, cell); });
    return block;
}

CellProblems Sheet::PasteBlock(const CellBlock& block, CellAddress target) {
    const CellAddress offset = target - block.range.first;
    const auto newPlace = [&](CellAddress address) { return address + offset; };

    // The whole target area is emptied first, so empty cells of the block clear what lay under
    // them. It also matters for `emplace` below, which would not replace a cell that is still
    // there.
    std::vector<CellAddress> changed = Erase({target, newPlace(block.range.last)});
    // Each cell is copied, so the block stays as it was and can be pasted again.
    for (auto [address, cell] : block.list.cells) {
        if (!newPlace(address).OnSheet()) continue;
        // References move by the same offset as the cell: "=A1" copied from C1 to C3 becomes
        // "=A3".
        if (cell.IsFormula()) cell.text = MoveReferences(cell.text, newPlace);
        list.cells.emplace(newPlace(address), std::move(cell));
        changed.push_back(newPlace(address));
        modified = true;
    }
    return RecalcDependents(list, changed);
}

CellProblems Sheet::ClearBlock(CellRange range) { return RecalcDependents(list, Erase(range)); }

CellProblems Sheet::InsertRowOrColumn(SheetLine line, CellAddress at) { return Shift(line, IndexAlong(line, at), +1); }

CellProblems Sheet::DeleteRowOrColumn(SheetLine line, CellAddress at) {
    const int index = IndexAlong(line, at);
    CellRange range{{}, {kSheetColumns - 1, kSheetRows - 1}};
    // Narrows the whole sheet to one line: for the row with index 4, from column 0 to the last
    // column of that row.
    IndexAlong(line, range.first) = IndexAlong(line, range.last) = index;
    // The line must be empty before the shift, since its neighbour moves into the same addresses.
    Erase(range);
    return Shift(line, index + 1, -1);
}

std::vector<CellAddress> Sheet::Erase(CellRange range) {
    std::vector<CellAddress> erased;
    // The addresses are collected first because a visit must not remove cells.
    list.ForEachIn(range, [&](CellAddress address, const TSheetCell&) { erased.push_back(address); });
    for (const CellAddress address : erased) list.cells.erase(address);
    modified |= !erased.empty();
    return erased;
}

// Moves the rows or columns from `from` on by one step, and the references to them with them.
CellProblems Sheet::Shift(SheetLine line, int from, int step) {
    // Inserting at row index 2 leads A3 to A4 and leaves A1, so "=SUM(A1:A3)" becomes
    // "=SUM(A1:A4)".
    const auto newPlace = [&](CellAddress address) {
        if (int& index = IndexAlong(line, address); index >= from) index += step;
        return address;
    };
    // A range that reaches the edge of the sheet goes on doing so.
    const auto newReference = [&](CellAddress address) {
        return newPlace(address).OnSheet() ? newPlace(address) : address;
    };

    // A second list is filled because, within one, a cell could meet a neighbour that has not
    // moved yet.
    TCellList shifted;
    for (auto& [address, cell] : list.cells) {
        // Formulas that stay in place are rewritten too, as they may name cells that move.
        if (cell.IsFormula()) cell.text = MoveReferences(cell.text, newReference);
        if (newPlace(address).OnSheet()) shifted.cells.emplace(newPlace(address), std::move(cell));
    }
    list.cells = std::move(shifted.cells);
    modified = true;
    return RecalcAll(list);
}

}  // namespace desk
