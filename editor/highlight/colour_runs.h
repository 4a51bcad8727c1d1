#pragma once

#include <span>

#include "editor/highlight/line_scanner.h"
#include "tui/views/draw_buffer.h"

namespace editor {

// A comment takes its whole attribute; the others give only their foreground.
struct HighlightColours {
    tui::Attr number;
    tui::Attr string;
    tui::Attr comment;
    tui::Attr separator;
    tui::Attr keyword1;
    tui::Attr keyword2;
};

// Colours a row that shows a line's characters from `leftColumn` on.
void ColourRuns(tui::TDrawBuffer& row, std::span<const HighlightClass> classes, int leftColumn,
                const HighlightColours& colours);

}  // namespace editor
