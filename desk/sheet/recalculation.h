#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "desk/sheet/cell_list.h"

namespace desk {

// Something that the user should hear about a formula.
struct CellProblem {
    enum class Kind : std::uint8_t {
        Invalid,   // it cannot be evaluated
        Circular,  // it depends on itself
        TooLarge,  // its value was clamped
    };

    Kind kind;
    CellAddress cell;

    bool operator==(const CellProblem&) const = default;
};

// The first problem of each kind.
using CellProblems = std::vector<CellProblem>;

// Evaluates the formulas among the changed cells and all that depend on them: each once, and after those that it reads.
// A formula that fails gets the value 0.
CellProblems RecalcDependents(TCellList& list, std::span<const CellAddress> changed);
CellProblems RecalcAll(TCellList& list);

}  // namespace desk
