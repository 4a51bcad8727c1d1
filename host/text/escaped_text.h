#pragma once

#include <string>
#include <string_view>

// The reversible mapping for text that is no file name, such as a variable's value. It uses the escapes of names.h,
// but only for what cp866 lacks: all of ASCII stands for itself.

namespace host {

std::string ToProgramText(std::string_view hostBytes);
std::string ToHostText(std::string_view text);

}  // namespace host
