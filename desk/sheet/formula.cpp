/*
 * Evaluates formulas over a list of cells, and finds or rewrites the cell references in their
 * text. For a value, the expression evaluator asks a resolver for each name; the name is tried
 * first as an aggregate, whose arguments are evaluated as expressions of their own, and then as a
 * cell. Listing and moving references evaluate nothing: both rest on one scan of the text. That
 * scan must split words as the evaluator does, or recalculation would miss a cell that a formula
 * reads.
 */
#include "desk/sheet/formula.h"

#include <algorithm>
#include <optional>

#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "desk/calculator/evaluator.h"
#include "desk/calculator/functions.h"
#include "desk/calculator/operators.h"

namespace desk {
namespace {

constexpr std::string_view kLostReference = "REF";

// A cell address within a formula.
struct Reference {
    // Offsets are kept instead of views, because the upper-case copy that they were found in ends
    // with the scan. They are used on the caller's text, with `end` just past the last digit.
    std::size_t begin;
    std::size_t end;
    CellAddress address;
};

std::size_t SkipWhile(std::string_view text, std::size_t index, auto test) {
    while (index < text.size() && test(text[index])) ++index;
    return index;
}

bool IsMark(char c) { return c == '@'; }

std::optional<Reference> ReferenceAt(std::string_view upper, std::size_t begin) {
    const std::size_t digits = SkipWhile(upper, SkipWhile(upper, SkipWhile(upper, begin, IsMark), IsCapital), IsMark);
    const std::size_t end = SkipWhile(upper, digits, core::IsDigit);
    // Letters straight after the digits spoil the reference unless they begin a word operator:
    // "A1MOD2" still names A1, but in "A1X" there is no reference at A1.
    const bool runsOn = end < upper.size() && IsCapital(upper[end]) && !WordOperatorStarting(upper.substr(end));
    const auto address = ParseCellAddress(upper.substr(begin, end - begin));
    if (!address || runsOn) return std::nullopt;
    return Reference{begin, end, *address};
}

bool BoundsRange(std::string_view upper, const Reference& reference) {
    return upper.substr(reference.end).starts_with(':') || upper.substr(0, reference.begin).ends_with(':');
}

// Passes over a number or an unknown word, up to a word operator that may follow it without a blank.
std::size_t SkipWord(std::string_view upper, std::size_t index) {
    const auto continues = [&](char c) { return IsCapital(c) || core::IsDigit(c) || c == '.'; };
    do {
        // The first character is passed untested, so the scan moves on even from a lone mark or a
        // word that begins like an operator.
        ++index;
    } while (index < upper.size() && continues(upper[index]) && !WordOperatorStarting(upper.substr(index)));
    return index;
}

// Reads the text as the evaluator does: "A1MOD2" and "SINA1" name A1, while "$A1" is a number and "CH1" a function.
std::vector<Reference> FindReferences(std::string_view formula) {
    const std::string text = core::UpStrCopy(formula);
    const std::string_view upper = text;
    std::vector<Reference> references;
    // Each branch moves `i` on by at least one character or past a whole token, so the loop has no
    // step of its own.
    for (std::size_t i = 0; i < upper.size();) {
        const char c = upper[i];
        if (!IsCapital(c) && !IsMark(c)) {
            i = core::IsDigit(c) || c == '$' ? SkipWord(upper, i) : i + 1;
            continue;
        }
        const auto reference = ReferenceAt(upper, i);
        const CalcFunction* function = FunctionStarting(upper.substr(i));
        // A word that reads both as a cell and as the start of a function is a function, unless a
        // colon touches it. So CH1 alone is skipped as a function name, while CH1:CH3 gives two
        // references.
        if (reference && (!function || BoundsRange(upper, *reference))) {
            references.push_back(*reference);
            i = reference->end;
        } else if (const CalcOperator* op = WordOperatorStarting(upper.substr(i))) {
            i += op->text.size();
        } else {
            i = function ? i + function->name.size() : SkipWord(upper, i);
        }
    }
    return references;
}

std::string RelocateRef(std::string_view reference, CellAddress from, CellAddress to) {
    const bool fixedColumn = reference.starts_with('@');
    // The search starts at 1 so that a mark in front of the column is not taken for one in front
    // of the row. With "@B3" led to D6, the column stays and the row moves, which gives "@B6".
    const bool fixedRow = reference.find('@', 1) != reference.npos;
    const CellAddress place{fixedColumn ? from.col : to.col, fixedRow ? from.row : to.row};
    // The test comes after the fixed parts are put back, so a reference is lost only if a part
    // that really moves leaves the sheet.
    if (!place.OnSheet()) return std::string(kLostReference);
    return (fixedColumn ? "@" : "") + ColumnName(place.col) + (fixedRow ? "@" : "") + std::to_string(place.row + 1);
}

std::optional<CellRange> ParseRange(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == text.npos) return std::nullopt;
    const auto first = ParseCellAddress(text.substr(0, colon)), last = ParseCellAddress(text.substr(colon + 1));
    if (!first || !last) return std::nullopt;
    return CellRange{*first, *last};
}

// SUM or MUL.
struct Aggregate {
    std::string_view opening;
    // The total to start from, which is also the result for a range without numeric cells: 0 for a
    // sum, 1 for a product.
    long double neutral;
    long double (*combine)(long double, long double);
};

constexpr Aggregate kAggregates[] = {
    {"SUM(", 0, [](long double total, long double value) { return total + value; }},
    {"MUL(", 1, [](long double total, long double value) { return total * value; }},
};

// The first of a list of arguments, which end at the commas outside brackets.
std::string_view TakeArgument(std::string_view& list) {
    std::size_t end = 0;
    // Commas within brackets do not separate: "(1,2),3" gives "(1,2)" and leaves "3" in the list.
    for (int depth = 0; end < list.size() && (depth > 0 || list[end] != ','); ++end) {
        depth += (list[end] == '(') - (list[end] == ')');
    }
    const std::string_view argument = list.substr(0, end);
    // The comma goes too. The last argument has none, hence the limit to the length of the list.
    list.remove_prefix(std::min(end + 1, list.size()));
    return argument;
}

// Marks the start of a range, so that the evaluator does not take one such as CH1:CH3 for a function.
std::string WithRangeMarked(std::string_view argument) {
    std::string marked(argument);
    for (const Reference& reference : FindReferences(argument)) {
        // One mark at the start of the range is enough, and the arguments hold one range at most.
        // The insertion ends the loop because it would shift the offsets that follow.
        if (argument.substr(reference.end).starts_with(':') && !IsMark(argument[reference.begin])) {
            return marked.insert(reference.begin, "@");
        }
    }
    return marked;
}

std::optional<Evaluation> ResolveCell(std::string_view name, const TCellList& list) {
    const auto address = ParseCellAddress(name);
    if (!address) return std::nullopt;
    const TSheetCell* cell = list.FindCell(*address);
    // An address on an empty or text cell has the value 0; only a name that is no address is left
    // without a value.
    return cell && cell->IsNumeric() ? cell->value.Value() : 0;
}

// The arguments hold at most one range, which stands for the sum or the product of its numeric cells.
std::optional<Evaluation> ResolveAggregate(const Aggregate& aggregate, std::string_view arguments,
                                           const TCellList& list) {
    // The colons are counted over all the arguments together, so two ranges in separate arguments
    // are refused as well.
    if (std::ranges::count(arguments, ':') > 1) return std::nullopt;

    const NameResolver resolver = [&](std::string_view name) -> std::optional<Evaluation> {
        const auto range = ParseRange(name);
        if (!range) return ResolveCell(name, list);
        long double total = aggregate.neutral;
        list.ForEachIn(*range, [&](CellAddress, const TSheetCell& cell) {
            // Other cells are skipped, not counted as 0. With 5 in A1 and A2 empty, MUL(A1:A2) is
            // 5, whereas MUL(A1,A2) reads A2 by itself as 0 and gives 0.
            if (cell.IsNumeric()) total = aggregate.combine(total, cell.value.Value());
        });
        return total;
    };

    long double total = aggregate.neutral;
    while (!arguments.empty()) {
        const Evaluation argument = EvaluateExpression(WithRangeMarked(TakeArgument(arguments)), resolver);
        // The first argument that fails becomes the result of the whole aggregate, with its own
        // error.
        if (!argument.Ok()) return argument;
        total = aggregate.combine(total, argument.value);
    }
    return total;
}

std::optional<Evaluation> ResolveSheetName(std::string_view name, const TCellList& list) {
    for (const Aggregate& aggregate : kAggregates) {
        if (name.starts_with(aggregate.opening) && name.ends_with(')')) {
            name.remove_prefix(aggregate.opening.size());
            name.remove_suffix(1);
            return ResolveAggregate(aggregate, name, list);
        }
    }
    return ResolveCell(name, list);
}

}  // namespace

Evaluation EvaluateFormula(std::string_view formula, const TCellList& list) {
    if (formula.starts_with('=')) formula.remove_prefix(1);
    return EvaluateExpression(formula, [&](std::string_view name) { return ResolveSheetName(name, list); });
}

std::vector<CellRange> FormulaReferences(std::string_view formula) {
    // Without blanks, a colon stands directly before the reference that ends its range, which the
    // test below relies on.
    const std::string text = core::DelSpacesCopy(formula);
    std::vector<CellRange> ranges;
    for (const Reference& reference : FindReferences(text)) {
        // The check for an earlier range also protects the index: the first reference may begin at
        // 0, but a later one has text before it. In "=SUM(A1:B3)", A1 opens a range of one cell
        // and B3 then becomes its last cell.
        if (!ranges.empty() && text[reference.begin - 1] == ':') {
            ranges.back().last = reference.address;
        } else {
            ranges.push_back({reference.address, reference.address});
        }
    }
    return ranges;
}

std::string MoveReferences(std::string_view formula, const std::function<CellAddress(CellAddress)>& newPlace) {
    std::string moved;
    // The end of the part already taken over. Text between references is copied as it stands, so
    // "=A1+@B2" moved down by one row becomes "=A2+@B3".
    std::size_t copied = 0;
    for (const auto& [begin, end, address] : FindReferences(formula)) {
        moved += formula.substr(copied, begin - copied);
        moved += RelocateRef(formula.substr(begin, end - begin), address, newPlace(address));
        copied = end;
    }
    return moved += formula.substr(copied);
}

}  // namespace desk
