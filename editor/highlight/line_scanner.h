#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/highlight/highlight.h"

namespace editor {

enum class HighlightClass : std::uint8_t { Plain, Number, String, Comment, Separator, Keyword1, Keyword2 };

// The class of each character of a line, by a prepared record. Nothing carries over from one line to the next.
std::vector<HighlightClass> ScanHighlightLine(std::string_view line, const THighlightRecord& highlight);

}  // namespace editor
