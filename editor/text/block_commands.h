#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/text/editor_text.h"

// What the editor does to a marked block as a whole: indenting, sorting, case, and taking its numbers out.

namespace editor {

enum class BlockCase : std::uint8_t { Upper, Lower, Capitalized, SwapLayout };

// The last line of a block for the commands that work on whole lines: a block ending in column 0 leaves its end line
// out.
std::int32_t LastBlockLine(const TEditorText& text);

EditRefusal IndentBlock(TEditorText& text);
// Nothing when a line that is not empty starts with no blank, unless `UnlimitUnindent` lets such lines stay.
EditRefusal UnindentBlock(TEditorText& text);

enum class SortRefusal : std::uint8_t { None, NotColumnBlock };
// Sorts the block's lines by the text in its columns, keeping the order of equal keys; a long line moves whole,
// keyed by its first piece. It can be undone.
SortRefusal SortBlock(TEditorText& text, bool descending);

void ConvertBlockCase(TEditorText& text, BlockCase kind);

// The texts to work out: each line's columns of a column block, or a stream block's text on its first line. Blanks
// and tabs are left out.
std::vector<std::string> BlockExpressions(const TEditorText& text);

// 20 decimals, without trailing zeros or point.
std::string FormatBlockResult(long double value);

}  // namespace editor
