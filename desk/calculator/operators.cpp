/*
 * Holds the table of binary operators and the functions that carry them out. Each entry takes two
 * long doubles, so the evaluator can call through the table without knowing whether an operator
 * works on reals or on integers; the integer ones are wrapped so that their operands are rounded
 * first. Errors such as a division by zero come back inside the Evaluation. The lookups search the
 * table from the top and hand out pointers into it, which stay valid for the whole run.
 */
#include "desk/calculator/operators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "desk/calculator/functions.h"

namespace desk {
namespace {

using Real = long double;
using Int = std::int32_t;

template <class Operation>
Evaluation Apply(auto left, auto right) {
    return Evaluation(Operation{}(left, right));
}

template <class Operation>
constexpr Evaluation (*kOnReals)(Real, Real) = Apply<Operation, Real, Real>;

template <Evaluation (*Operation)(Int, Int)>
Evaluation Rounded(Real left, Real right) {
    // Operands are rounded, not cut: 7.5 DIV 2 is 8 DIV 2 = 4. The logical operators come through
    // here too, so 0.4 || 0 is false.
    const auto a = RoundToInt(left), b = RoundToInt(right);
    return a && b ? Operation(*a, *b) : CalcError::Overflow;
}

template <class Operation>
constexpr Evaluation (*kOnIntegers)(Real, Real) = Rounded<Apply<Operation, Int, Int>>;

Evaluation Divide(Real left, Real right) { return right == 0 ? CalcError::DivisionByZero : Evaluation(left / right); }

Evaluation Div(Int left, Int right) {
    if (right == 0) return CalcError::DivisionByZero;
    // The quotient would be 2147483648, one more than an Int holds, and the division itself would
    // be undefined.
    if (left == std::numeric_limits<Int>::min() && right == -1) return CalcError::Overflow;
    return left / right;
}

Evaluation Mod(Int left, Int right) {
    // In 64 bits the lowest Int modulo -1 is defined and gives 0. The result takes the sign of the
    // left operand: -7 MOD 3 is -1.
    return right == 0 ? CalcError::DivisionByZero : Evaluation(std::int64_t{left} % right);
}

// A shift by 32 or more, or by a negative count, is undefined in C++, so just the low five bits
// count: 1 SHL 33 is 2. Shifting as unsigned fills with zeros, so -1 SHR 28 is 15.
constexpr Int kShiftMask = 31;
Evaluation Shl(Int bits, Int count) {
    return static_cast<Int>(static_cast<std::uint32_t>(bits) << (count & kShiftMask));
}
Evaluation Shr(Int bits, Int count) {
    return static_cast<Int>(static_cast<std::uint32_t>(bits) >> (count & kShiftMask));
}

Evaluation Exponentiate(Real base, Real exponent) {
    const bool zeroBase = std::fabs(base) <= kCalcEpsilon;
    // A zero exponent is settled first, because 0 ^ 0 has an error of its own. Later a zero base
    // splits by sign: 0 ^ -2 divides by zero, 0 ^ 3 is 0.
    if (std::fabs(exponent) < kCalcEpsilon) return zeroBase ? CalcError::ZeroToZero : Evaluation(1);
    if (exponent != std::trunc(exponent) && base <= kCalcEpsilon) return CalcError::NegativeBase;
    if (zeroBase) return exponent < 0 ? CalcError::DivisionByZero : Evaluation(0);
    return std::pow(base, exponent);
}

using enum OperatorClass;

// The level sets the grouping: && binds like *, so 2 > 1 && 1 means 2 > (1 && 1). No word here
// begins another one; a new word that extends an existing one must stand before it, or
// WordOperatorStarting finds the shorter.
constexpr auto kCalcOperators = std::to_array<CalcOperator>({
    {">", Comparison, kOnReals<std::greater<>>},
    {">=", Comparison, kOnReals<std::greater_equal<>>},
    {"<", Comparison, kOnReals<std::less<>>},
    {"<=", Comparison, kOnReals<std::less_equal<>>},
    {"<>", Comparison, kOnReals<std::not_equal_to<>>},
    {"!=", Comparison, kOnReals<std::not_equal_to<>>},
    {"#", Comparison, kOnReals<std::not_equal_to<>>},
    {"=", Comparison, kOnReals<std::equal_to<>>},
    {"+", Additive, kOnReals<std::plus<>>},
    {"-", Additive, kOnReals<std::minus<>>},
    {"OR", Additive, kOnIntegers<std::bit_or<>>},
    {"XOR", Additive, kOnIntegers<std::bit_xor<>>},
    {"||", Additive, kOnIntegers<std::logical_or<>>},
    {"|", Additive, kOnIntegers<std::bit_or<>>},
    {"\\", Additive, kOnIntegers<std::bit_xor<>>},
    {"*", Multiplicative, kOnReals<std::multiplies<>>},
    {"/", Multiplicative, Divide},
    {"DIV", Multiplicative, Rounded<Div>},
    {"MOD", Multiplicative, Rounded<Mod>},
    {"%", Multiplicative, Rounded<Mod>},
    {"AND", Multiplicative, kOnIntegers<std::bit_and<>>},
    {"&&", Multiplicative, kOnIntegers<std::logical_and<>>},
    {"&", Multiplicative, kOnIntegers<std::bit_and<>>},
    {"SHR", Multiplicative, Rounded<Shr>},
    {"SHL", Multiplicative, Rounded<Shl>},
    {"<<", Multiplicative, Rounded<Shl>},
    {">>", Multiplicative, Rounded<Shr>},
    {"^", Power, Exponentiate},
});

const CalcOperator* FindIf(auto matches) {
    const auto found = std::ranges::find_if(kCalcOperators, matches, &CalcOperator::text);
    return found == kCalcOperators.end() ? nullptr : &*found;
}

}  // namespace

std::span<const CalcOperator> CalcOperators() { return kCalcOperators; }

const CalcOperator* FindOperator(std::string_view text) {
    return FindIf([&](std::string_view name) { return name == text; });
}

const CalcOperator* WordOperatorStarting(std::string_view text) {
    // Nothing is asked of the character after the name, so MOD3 yields MOD.
    return FindIf([&](std::string_view name) { return IsCapital(name.front()) && text.starts_with(name); });
}

}  // namespace desk
