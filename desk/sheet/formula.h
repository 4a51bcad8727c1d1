#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desk/calculator/evaluation.h"
#include "desk/sheet/cell_list.h"

// What a formula means: its value, and the cells that it names. The text may have its leading "=".

namespace desk {

// References read the stored values of their cells; an empty or text cell is 0.
Evaluation EvaluateFormula(std::string_view formula, const TCellList& list);

// Everything that the formula reads, a single cell as a range of one.
std::vector<CellRange> FormulaReferences(std::string_view formula);

// The formula with each reference led to its new place, except for the parts that "@" fixes. A reference that leaves
// the sheet becomes a name without a value, so that it cannot come to mean another cell.
std::string MoveReferences(std::string_view formula, const std::function<CellAddress(CellAddress)>& newPlace);

}  // namespace desk
