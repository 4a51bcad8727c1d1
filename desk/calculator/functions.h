#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "desk/calculator/evaluation.h"

namespace desk {

using CalcArguments = std::array<long double, 3>;

// A built-in function of the evaluator.
struct CalcFunction {
    std::string_view name;
    int arity;
    Evaluation (*handler)(const CalcArguments&);
};

// The function with the longest name that begins an upper-case text; null when there is none.
const CalcFunction* FunctionStarting(std::string_view text);
// Whether the text ends in the name of a function that takes arguments.
bool EndsInFunctionName(std::string_view text);

// A magnitude up to this counts as zero where a function's domain is tested.
constexpr long double kCalcEpsilon = 3.4e-4932L;

// The nearest integer, halves to even; nothing when that has more than 32 bits.
std::optional<std::int32_t> RoundToInt(long double value);

}  // namespace desk
