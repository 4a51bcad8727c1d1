/*
 * Brings the values of formulas up to date after cells have changed. An index made from the
 * formula texts tells who reads a cell; a walk along it from the changed cells puts everything
 * affected in order, and only then are the formulas evaluated. The index is built once per run,
 * which is enough because evaluation writes values and never texts.
 */
#include "desk/sheet/recalculation.h"

#include <algorithm>
#include <array>
#include <map>

#include "desk/sheet/formula.h"

namespace desk {
namespace {

// Tells which formulas read a cell.
class DependencyIndex {
public:
    explicit DependencyIndex(const TCellList& list) {
        for (const auto& [formula, cell] : list.cells) {
            if (!cell.IsFormula()) continue;
            for (const CellRange& range : FormulaReferences(cell.text)) Add(range, formula);
        }
    }

    // A formula that names the cell twice appears twice here; the walk enters it only once.
    std::vector<CellAddress> ReadersOf(CellAddress cell) const {
        std::vector<CellAddress> readers;
        for (auto [it, end] = ofCell_.equal_range(cell); it != end; ++it) readers.push_back(it->second);
        for (const auto& [range, formula] : ofRange_[Band(cell.row)]) {
            if (range.Contains(cell)) readers.push_back(formula);
        }
        return readers;
    }

private:
    // A range is filed under each band of rows that it touches, so that a cell meets only the ranges near it.
    static constexpr int kBandRows = 16;
    // Rows count from 0: a range over rows 10 to 40 is filed under bands 0, 1 and 2, and a cell in
    // row 20 looks only in band 1.
    static int Band(int row) { return row / kBandRows; }

    void Add(CellRange range, CellAddress formula) {
        if (range.first == range.last) {
            ofCell_.emplace(range.first, formula);
            return;
        }
        for (int band = Band(range.first.row); band <= Band(range.last.row); ++band)
            ofRange_[band].emplace_back(range, formula);
    }

    std::multimap<CellAddress, CellAddress> ofCell_;
    // The number of rows must be a multiple of `kBandRows`, or the last rows would have no band.
    std::array<std::vector<std::pair<CellRange, CellAddress>>, kSheetRows / kBandRows> ofRange_;
};

class Recalculation {
public:
    explicit Recalculation(TCellList& list) : list_(list), index_(list) {}

    CellProblems Run(std::span<const CellAddress> changed) {
        // Both passes run backwards, so unrelated changed cells are evaluated in the order given.
        std::for_each(changed.rbegin(), changed.rend(), [&](CellAddress cell) { Visit(cell); });
        // Backwards, each cell comes before its readers. If B1 reads A1 and C1 reads B1, they
        // finish as C1, B1, A1 and are evaluated as A1, B1, C1.
        std::for_each(finished_.rbegin(), finished_.rend(), [&](CellAddress cell) { Evaluate(cell); });
        return problems_;
    }

private:
    // An open cell is still on the chain being followed, so reaching it again closes a circle.
    // Reaching a finished one only means that two paths lead to it.
    enum class Progress : std::uint8_t { Open, Finished };

    struct Step {
        CellAddress cell;
        std::vector<CellAddress> readers;
    };

    // Depth first, with a stack of its own: a chain may be as long as the sheet has cells.
    void Visit(CellAddress start) {
        std::vector<Step> chain;
        const auto enter = [&](CellAddress cell) {
            const auto [known, isNew] = progress_.emplace(cell, Progress::Open);
            if (isNew) {
                chain.push_back({cell, index_.ReadersOf(cell)});
            } else if (known->second == Progress::Open) {
                Report(CellProblem::Kind::Circular, cell);
            }
        };

        enter(start);
        while (!chain.empty()) {
            Step& step = chain.back();
            if (step.readers.empty()) {
                progress_[step.cell] = Progress::Finished;
                finished_.push_back(step.cell);
                chain.pop_back();
            } else {
                // The reader is copied and removed before it is entered, because entering may grow
                // the chain and leave `step` dangling.
                const CellAddress reader = step.readers.back();
                step.readers.pop_back();
                enter(reader);
            }
        }
    }

    void Evaluate(CellAddress address) {
        TSheetCell* cell = list_.FindCell(address);
        // Changed cells may be numbers, texts or already erased. They are in the walk only to lead
        // to their readers.
        if (!cell || !cell->IsFormula()) return;
        const Evaluation result = EvaluateFormula(cell->text, list_);
        if (!result.Ok()) Report(CellProblem::Kind::Invalid, address);
        if (!Real6::Holds(result.value)) Report(CellProblem::Kind::TooLarge, address);
        cell->value = Real6(result.value);
    }

    // Later problems of a kind are dropped, so a long chain of failures yields one entry.
    void Report(CellProblem::Kind kind, CellAddress cell) {
        if (std::ranges::find(problems_, kind, &CellProblem::kind) == problems_.end())
            problems_.push_back({kind, cell});
    }

    TCellList& list_;
    const DependencyIndex index_;
    std::map<CellAddress, Progress> progress_;
    std::vector<CellAddress> finished_;  // each cell after all that read it
    CellProblems problems_;
};

}  // namespace

CellProblems RecalcDependents(TCellList& list, std::span<const CellAddress> changed) {
    return Recalculation(list).Run(changed);
}

CellProblems RecalcAll(TCellList& list) {
    std::vector<CellAddress> formulas;
    for (const auto& [address, cell] : list.cells) {
        if (cell.IsFormula()) formulas.push_back(address);
    }
    // Many of these formulas are also reached as readers of others; the progress map still lets
    // each be evaluated once.
    return RecalcDependents(list, formulas);
}

}  // namespace desk
