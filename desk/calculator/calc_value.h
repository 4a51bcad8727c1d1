#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "desk/calculator/evaluation.h"

// How the calculator writes its results.

namespace desk {

enum class CalcMode : std::uint16_t { Dec, Hex, Bin, Oct, Exp };

// Nothing for a value of more than 32 bits in the three modes that show its whole part.
std::optional<std::string> FormatCalcValue(CalcMode mode, long double value);
// The same with the mark of its base, as in an expression.
std::optional<std::string> CalcLiteral(CalcMode mode, long double value);

std::string CalcErrorText(const Evaluation& failure);

}  // namespace desk
