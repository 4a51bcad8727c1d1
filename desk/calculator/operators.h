#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "desk/calculator/evaluation.h"

namespace desk {

// From the weakest binding to the strongest.
enum class OperatorClass : std::uint8_t { Comparison, Additive, Multiplicative, Power };

// A binary operator of the evaluator.
struct CalcOperator {
    std::string_view text;
    OperatorClass level;
    Evaluation (*apply)(long double left, long double right);
};

std::span<const CalcOperator> CalcOperators();
// Null when no operator has this text.
const CalcOperator* FindOperator(std::string_view text);
// The operator such as MOD or XOR that begins an upper-case text; null when there is none.
const CalcOperator* WordOperatorStarting(std::string_view text);

constexpr bool IsOperatorChar(char c) { return std::string_view("#%&*+-/<=>\\^|~").find(c) != std::string_view::npos; }
constexpr bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace desk
