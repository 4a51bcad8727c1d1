/*
 * A text is freed of blanks, put in upper case and checked for bad characters, brackets and
 * neighbours, and then evaluated by recursion. Each range is split at its weakest operator; a
 * range without one is a function, a bracket, a name, a signed operand, a factorial or a number.
 * The ranges are views into the one normalised string, which is how an error finds its position.
 * Errors travel as returned Evaluations, and the first one ends the work. The checks must come
 * first, because the search for operators counts on balanced brackets.
 */
#include "desk/calculator/evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/calculator/functions.h"
#include "desk/calculator/number_literal.h"
#include "desk/calculator/operators.h"

namespace desk {
namespace {

using enum CalcError;

// Counts the ranges evaluated in one expression, apart from plain numbers and empty ranges, which
// bounds the depth of the recursion.
constexpr int kMaxNodes = 62;

bool IsOneOf(char c, std::string_view set) { return set.find(c) != set.npos; }
bool IsUnaryChar(char c) { return IsOneOf(c, "+-~"); }
bool IsNumberChar(char c) { return core::IsDigit(c) || c == '.'; }

Evaluation CheckCharacters(std::string_view text) {
    Evaluation verdict;
    int depth = 0;
    // Stops at the first bracket that closes nothing, so "1)+(2" fails although its brackets are
    // equal in number.
    for (std::size_t i = 0; i < text.size() && depth >= 0 && verdict.Ok(); ++i) {
        const char c = text[i];
        if (!IsOperatorChar(c) && !IsNumberChar(c) && !IsCapital(c) && !IsOneOf(c, "!@$(),:")) {
            verdict = {InvalidCharacter, static_cast<int>(i)};
        }
        depth += (c == '(') - (c == ')');
    }
    if (depth != 0 && verdict.Ok()) verdict = depth > 0 ? UnclosedBracket : UnopenedBracket;
    return verdict;
}

// "2(3" lacks an operator and "(*3" has one out of place, while "(-3" passes because the minus can
// be a sign.
CalcError JudgePair(char c, char next) {
    if (IsNumberChar(c) && IsOneOf(next, "($")) return OperatorMissing;
    if (c == ')' && (IsNumberChar(next) || next == '(')) return OperatorMissing;
    if (c == '!' && !IsOperatorChar(next) && !IsOneOf(next, "!),")) return OperatorMissing;
    if (c == '(' && (next == ')' || (IsOperatorChar(next) && !IsUnaryChar(next)))) return Misplaced;
    if (next == ')' && IsOperatorChar(c)) return Misplaced;
    return None;
}

Evaluation CheckPairs(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        const CalcError error = JudgePair(text[i - 1], text[i]);
        // The place is that of the second character of the pair: 2 for "2(3".
        if (error != None) return {error, static_cast<int>(i) + 1};
    }
    return {};
}

// The index of the bracket that the one at `closing` closes, or 0 when there is none.
std::size_t OpeningBracket(std::string_view range, std::size_t closing) {
    int depth = 0;
    // Index 0 is not looked at, so a bracket there gives 0 as well. IsBracketed has already seen
    // that bracket and takes 0 as the match; WeakestOperator takes it as the end of its search.
    for (std::size_t k = closing; k > 0; --k) {
        depth += (range[k] == ')') - (range[k] == '(');
        if (depth == 0) return k;
    }
    return 0;
}

bool IsBracketed(std::string_view range) {
    // Matching the last bracket matters: "(1+2)*(3)" begins and ends with brackets, but its last
    // one was opened at index 6.
    return range.starts_with('(') && range.ends_with(')') && OpeningBracket(range, range.size() - 1) == 0;
}

std::string_view Inside(std::string_view range) { return range.substr(1, range.size() - 2); }

// Whether a sign after `left` belongs to the exponent of a decimal number.
bool SignIsExponent(std::string_view left) {
    if (!left.ends_with('E') || left.starts_with('$')) return false;
    while (!left.empty() && core::HexDigitValue(left.back())) left.remove_suffix(1);
    // Stripping the hexadecimal digits shows what the number began with. The sign in "2E+3"
    // belongs to the number, whereas "0X1E" leaves "0X" and "3*$1E" leaves "3*$", so a plus after
    // either is an addition.
    return !left.ends_with("0X") && !left.ends_with('$');
}

// After an operator or a function name a sign belongs to the operand that follows, as in "2*-3" or
// "SIN-1".
bool IsBinarySign(std::string_view left) {
    const auto endsLeft = [&](const CalcOperator& op) { return left.ends_with(op.text); };
    return !EndsInFunctionName(left) && std::ranges::none_of(CalcOperators(), endsLeft) && !SignIsExponent(left);
}

// A word operator begins a run of letters, or follows a number such as 0FFH.
bool WordMayFollow(std::string_view left) {
    if (!IsCapital(left.back())) return true;
    if (!left.ends_with('H')) return false;
    // For "0FFH" followed by SHL, passing over the letters before the H leads to the digit 0, so
    // the H ends a number. In a name such as "XH" no digit is found and the run of letters goes
    // on.
    const std::size_t last = left.substr(0, left.size() - 1).find_last_not_of("ABCDEF");
    return last != left.npos && core::IsDigit(left[last]);
}

// An operator and the index at which it begins.
struct Split {
    const CalcOperator* op = nullptr;
    std::size_t index = 0;
};

// The operator that the character at `k` belongs to. A word is found at its first letter only.
Split OperatorAt(std::string_view range, std::size_t k) {
    const std::string_view left = range.substr(0, k);
    if (IsUnaryChar(range[k])) return {IsBinarySign(left) ? FindOperator(range.substr(k, 1)) : nullptr, k};
    if (IsCapital(range[k]) && WordMayFollow(left)) {
        // The last character is withheld, so that a word operator is found only if something
        // follows it.
        return {WordOperatorStarting(range.substr(k, range.size() - k - 1)), k};
    }
    if (!IsOperatorChar(range[k])) return {};

    // The whole run of operator characters is taken, so that an operator of two characters is not
    // cut. To the right it ends before a sign, which leaves "*" for "2*-3".
    std::size_t first = k, end = k;
    while (first > 0 && IsOperatorChar(range[first - 1])) --first;
    while (end < range.size() && IsOperatorChar(range[end]) && !IsUnaryChar(range[end])) ++end;
    // "5!=3" is looked up as "!=" and not as "=" after a factorial.
    if (first > 0 && range.substr(first - 1, 2) == "!=") --first;
    return {FindOperator(range.substr(first, end - first)), first};
}

// The rightmost operator of the weakest level outside brackets, which makes every level left-associative.
Split WeakestOperator(std::string_view range) {
    Split weakest;
    // Index 0 is left out, so a leading sign stays with its operand: "-2*3" is split into "-2" and
    // "3".
    for (std::size_t k = range.size(); k-- > 1;) {
        if (range[k] == ')') {
            k = OpeningBracket(range, k);
            if (k == 0) break;
        } else if (k + 1 < range.size()) {
            const Split split = OperatorAt(range, k);
            // The comparison is strict, so the operator found first from the right stays among
            // equals: "8-3-2" becomes "8-3" and "2", which gives 3.
            if (split.op && (!weakest.op || split.op->level < weakest.op->level)) weakest = split;
        }
    }
    return weakest;
}

// Standing alone, these names of functions are hexadecimal numbers.
bool IsHexNumberName(std::string_view range) { return range == "ACH" || range == "CH"; }

// Evaluates by splitting the text at its weakest operator, and each side likewise. Ranges are views of that one text.
class Evaluator {
public:
    Evaluator(std::string_view text, const NameResolver& resolver) : text_(text), resolver_(resolver) {}

    Evaluation EvalRange(std::string_view range) {
        const Evaluation result = EvalUnchecked(range);
        // Checked at every level, so that an infinity or a NaN does not enter the next operation.
        // An error carries the value 0 and passes through unchanged.
        return std::isfinite(result.value) ? result : Overflow;
    }

private:
    int Position(std::string_view range, std::size_t index = 0) const {
        // Works only for views into text_; a range copied to another string would give a
        // meaningless distance.
        return static_cast<int>(range.data() - text_.data() + index) + 1;
    }

    Evaluation EvalUnchecked(std::string_view range) {
        // An empty range is worth 0 and is not counted as a node.
        if (range.empty()) return {};
        // Read before the trimming, which may leave nothing. Operator characters at the end are
        // dropped, so "2+" is worth 2 while the user is still typing.
        const char first = range.front();
        while (!range.empty() && IsOperatorChar(range.back())) range.remove_suffix(1);
        if (++nodes_ > kMaxNodes) return TooComplex;
        if (range.empty() || first == '!' || (IsOperatorChar(first) && !IsUnaryChar(first))) {
            return {Misplaced, Position(range)};
        }
        // After the trimming the last character is not an operator character, so something other
        // than a plus is found.
        range.remove_prefix(range.find_first_not_of('+'));

        if (const Evaluation verdict = CheckOperators(range); !verdict.Ok()) return verdict;
        const Split split = WeakestOperator(range);
        return split.op ? EvalBinary(range, split) : EvalOperand(range);
    }

    Evaluation CheckOperators(std::string_view range) const {
        // A leading minus would match the minus operator and be reported as a missing operand.
        if (!range.starts_with('-')) {
            for (const CalcOperator& op : CalcOperators()) {
                if (range.starts_with(op.text)) return {OperandMissing, Position(range), op.text};
                // The place is just past the end, where the operand should stand: 5 for "2SHL".
                if (range.ends_with(op.text)) return {OperandMissing, Position(range, range.size()), op.text};
            }
        }
        for (std::size_t k = 1; k + 1 < range.size(); ++k) {
            const bool pair = IsOperatorChar(range[k - 1]) && IsOperatorChar(range[k]) && !IsUnaryChar(range[k]);
            if (pair && !FindOperator(range.substr(k - 1, 2))) return {TwoOperators, Position(range, k)};
        }
        return {};
    }

    Evaluation EvalBinary(std::string_view range, Split split) {
        // The left side goes first, so of two errors the left one is reported.
        const Evaluation left = EvalRange(range.substr(0, split.index));
        if (!left.Ok()) return left;
        const Evaluation right = EvalRange(range.substr(split.index + split.op->text.size()));
        if (!right.Ok()) return right;

        const Evaluation result = split.op->apply(left.value, right.value);
        // apply sees only the two values, so the place and the name of the operator are added
        // here.
        return result.Ok() ? result : Evaluation(result.error, Position(range, split.index), split.op->text);
    }

    Evaluation EvalOperand(std::string_view range) {
        const CalcFunction* function = FunctionStarting(range);
        if (function && !IsHexNumberName(range)) return EvalFunction(*function, range.substr(function->name.size()));
        if (range.starts_with('(') && range.ends_with(')')) return EvalRange(Inside(range));
        // Names made of letters alone do not reach the resolver. Those of two or more letters
        // ending in H go on, as they may be hexadecimal numbers such as "FFH".
        if (std::ranges::all_of(range, IsCapital) && (range.size() == 1 || !range.ends_with('H'))) {
            return {UnknownName, Position(range)};
        }
        if (const auto resolved = resolver_ ? resolver_(range) : std::nullopt) return *resolved;

        // The sign is taken before the factorial, so "-3!" is -(3!), or -6.
        if (range.starts_with('-')) {
            Evaluation operand = EvalRange(range.substr(1));
            // Subtracting from 0 keeps the negation of 0 a plain 0, where a unary minus would give
            // a negative zero.
            operand.value = 0 - operand.value;
            return operand;
        }
        if (range.starts_with('~')) return EvalFunction(*FunctionStarting("NOT"), range.substr(1));
        if (const auto tilde = range.find('~'); tilde != range.npos) return {OperatorMissing, Position(range, tilde)};
        if (range.ends_with('!')) return EvalFactorial(range);

        --nodes_;  // numbers do not count towards the limit
        return ReadNumber(range, Position(range));
    }

    Evaluation EvalFactorial(std::string_view range) {
        if (range.ends_with("!!!")) return {OutsideDomain, Position(range, range.size() - 1), "FACT"};
        // "5!!" is the double factorial, 15, and not the factorial of 120.
        const std::size_t marks = range.ends_with("!!") ? 2 : 1;
        return EvalFunction(*FunctionStarting(marks == 2 ? "DFACT" : "FACT"), range.substr(0, range.size() - marks));
    }

    // `rest` is what follows the function's name.
    Evaluation EvalFunction(const CalcFunction& function, std::string_view rest) {
        if (function.arity == 0) {
            if (!rest.empty() && IsNumberChar(rest.front())) return {OperatorMissing, Position(rest)};
            if (!rest.empty() && IsCapital(rest.front())) return {UnknownName, Position(rest)};
            return function.handler({});
        }
        if (rest.empty()) return {OperandMissing, Position(rest), function.name};

        CalcArguments arguments{};
        if (const Evaluation verdict = ReadArguments(function, rest, arguments); !verdict.Ok()) return verdict;
        const Evaluation result = function.handler(arguments);
        // Handlers return a bare error code; "SQRT(-1)" gets the place 6, just after the opening
        // bracket.
        return result.Ok() ? result : Evaluation(result.error, Position(rest, 1), function.name);
    }

    Evaluation ReadArguments(const CalcFunction& function, std::string_view list, CalcArguments& arguments) {
        if (function.arity > 1) {
            const int last = Position(list, list.size() - 1);
            const auto count = std::ranges::count(list, ',') + 1;
            if (count != function.arity) {
                return {count < function.arity ? OperandMissing : TooManyArguments, last, function.name};
            }
            // Two arguments may stand without brackets, so "LOG2,8" is 3; three need them.
            if (IsBracketed(list)) {
                list = Inside(list);
            } else if (function.arity == 3) {
                return {BracketsMissing, list.starts_with('(') ? last : Position(list), function.name};
            }
        }
        for (int i = 0; i < function.arity; ++i) {
            const std::string_view argument = i + 1 < function.arity ? list.substr(0, list.find(',')) : list;
            if (argument.empty()) return {OperandMissing, Position(argument), function.name};
            const Evaluation value = EvalRange(argument);
            // Every argument is evaluated before the handler runs, so "IF(1,2,SQRT(-1))" fails
            // although its last argument would not be chosen.
            if (!value.Ok()) return value;
            arguments[i] = value.value;
            // Passes the comma too. The last argument has none after it, and the minimum keeps the
            // step within the list.
            list.remove_prefix(std::min(argument.size() + 1, list.size()));
        }
        return {};
    }

    std::string_view text_;
    // Held by reference, so the evaluator must not outlive the call that was given the resolver.
    const NameResolver& resolver_;
    int nodes_ = 0;
};

}  // namespace

Evaluation EvaluateExpression(std::string_view text, const NameResolver& resolver) {
    // This string must outlive the evaluator, whose ranges point into it. Its lack of blanks is
    // why error positions do not count them.
    const std::string normal = core::UpStrCopy(core::DelSpacesCopy(text));
    if (const Evaluation verdict = CheckCharacters(normal); !verdict.Ok()) return verdict;
    if (const Evaluation verdict = CheckPairs(normal); !verdict.Ok()) return verdict;
    return Evaluator(normal, resolver).EvalRange(normal);
}

}  // namespace desk
