/*
 * Recolours a drawn row by the class of each character: ColourRuns steps through the visible
 * cells, and Coloured works out the new attribute from the old one.
 */
#include "editor/highlight/colour_runs.h"

namespace editor {
namespace {

constexpr tui::Attr kForeground = 0x0F;

tui::Attr Coloured(tui::Attr plain, HighlightClass kind, const HighlightColours& colours) {
    // Keeps the background of the cell: plain 0x1F with ink 0x4E gives 0x1E.
    const auto inked = [plain](tui::Attr ink) -> tui::Attr { return (plain & ~kForeground) | (ink & kForeground); };
    switch (kind) {
        case HighlightClass::Number: return inked(colours.number);
        case HighlightClass::String: return inked(colours.string);
        case HighlightClass::Comment: return colours.comment;
        case HighlightClass::Separator: return inked(colours.separator);
        case HighlightClass::Keyword1: return inked(colours.keyword1);
        case HighlightClass::Keyword2: return inked(colours.keyword2);
        default: return plain;
    }
}

}  // namespace

void ColourRuns(tui::TDrawBuffer& row, std::span<const HighlightClass> classes, int leftColumn,
                const HighlightColours& colours) {
    // Cells past the end of the line keep their attribute. leftColumn must not be negative, as it
    // indexes classes directly.
    for (int x = 0; x < tui::TDrawBuffer::kWidth && leftColumn + x < std::ssize(classes); ++x) {
        row[x].attr = Coloured(row[x].attr, classes[leftColumn + x], colours);
    }
}

}  // namespace editor
