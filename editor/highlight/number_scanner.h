#pragma once

#include <cstddef>
#include <string_view>

#include "editor/highlight/highlight.h"

namespace editor {

// The length of the longest number, in any form that the record allows, with which the text begins; 0 for none.
std::size_t NumberLength(std::string_view text, const THighlightRecord& highlight);

// The same for octal digits with a C behind them.
std::size_t OctalCodeLength(std::string_view text);

}  // namespace editor
