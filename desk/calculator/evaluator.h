#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "desk/calculator/evaluation.h"

namespace desk {

// Gives the value of a name such as "A12" or "SUM(A1:A9)", which comes in upper case and without blanks, or nothing
// when the name means nothing to it. It may evaluate other expressions.
using NameResolver = std::function<std::optional<Evaluation>(std::string_view name)>;

// Evaluates a text such as "2*SIN(PI/6) + 0FFH SHL 2". An empty one is 0.
Evaluation EvaluateExpression(std::string_view text, const NameResolver& resolver = {});

}  // namespace desk
