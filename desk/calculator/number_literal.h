#pragma once

#include <string_view>

#include "desk/calculator/evaluation.h"

namespace desk {

// Reads an upper-case literal: decimal, hexadecimal ($FF, 0XFF, 0FFH), octal (0O17, 17O, also with Q) or binary (0B101,
// 101B). `position` is where it stands in its expression, for the place of an error.
Evaluation ReadNumber(std::string_view text, int position);

}  // namespace desk
