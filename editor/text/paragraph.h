#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/text/editor_text.h"

// Flowing the lines of a block between the margins, as one paragraph.

namespace editor {

enum class Alignment : std::uint8_t { Justify, Center, Left, Right };

struct Margins {
    int left = 0;
    int right = 78;
    int indent = 5;  // of the first line of a justified paragraph
};

// The lines, joined into words and broken again at the margins. Runs of blanks between double quotes stay.
std::vector<std::string> FormatParagraph(const std::vector<std::string>& lines, Alignment alignment, Margins margins);

// Blanks go into the gaps between words, one at a time from the left, until the line is as wide as asked. A single
// word stays as it is.
void JustifyLine(std::string& line, int width);

// Formats the block's whole lines in place, as one undo step. A column block or a hidden one stays as it is.
void FormatBlock(TEditorText& text, Alignment alignment);

}  // namespace editor
