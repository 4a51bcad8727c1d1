#pragma once

#include <string>
#include <string_view>

#include "tools/resc/source/error.h"

namespace resc {

// The line in cp866. It fails on what is not UTF-8, on control characters, and on characters that the code page lacks.
std::string FromUtf8(const Location& where, std::string_view utf8);

std::string ToUtf8(std::string_view text);

}  // namespace resc
