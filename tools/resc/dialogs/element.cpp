/*
 * Turns one statement of a dialog's source into an element, and holds the sizing rules that the
 * kinds of element share. ReadElement takes the keyword off the statement and hands the rest to
 * the matching reader; the element made there reads `at=`, `width=` and `height=` in the
 * constructor below. Containers later ask for its widths, then for its height at a chosen width,
 * and place it with both.
 */
#include "tools/resc/dialogs/element.h"

#include <algorithm>

#include "tools/resc/dialogs/buttons.h"
#include "tools/resc/dialogs/clusters.h"
#include "tools/resc/dialogs/colour_views.h"
#include "tools/resc/dialogs/input_lines.h"
#include "tools/resc/dialogs/layout.h"
#include "tools/resc/dialogs/lists.h"
#include "tools/resc/dialogs/texts.h"

namespace resc {
namespace {

struct Reader {
    std::string_view keyword;
    ElementPtr (*read)(Statement&, const Catalog&);
};

constexpr Reader kReaders[] = {
    {"input", ReadInput},
    {"field", ReadField},
    {"number", ReadNumber},
    {"hex", ReadHexEditor},
    {"check", ReadCheck},
    {"radio", ReadRadio},
    {"multi", ReadMulti},
    {"list", ReadList},
    {"slider", ReadSlider},
    {"view", ReadView},
    {"space", ReadSpace},
    {"text", ReadText},
    {"param", ReadParam},
    {"label", ReadLabel},
    {"mark", ReadColourMark},
    {"button", ReadButton},
    {"buttons", ReadButtons},
    {"row", ReadRow},
    {"column", ReadColumn},
    {"gap", ReadGap},
    {"layers", ReadLayers},
    {"colourgroups", ReadColourGroups},
    {"colouritems", ReadColourItems},
    {"swatches", ReadSwatches},
    {"shades", ReadShades},
    {"sample", ReadSample},
};

constexpr Limits kCells{1, kScreenWidth};

}  // namespace

Element::Element(Statement& line)
    : where_(line.Where()), width_(line.NumberOption("width", kCells)), height_(line.NumberOption("height", kCells)) {
    const auto at = line.Option("at");
    if (!at) return;
    const std::size_t comma = at->find(',');
    if (comma == std::string::npos) Fail(where_, "expected at=X,Y");
    at_ = {line.ToNumber(at->substr(0, comma), "X", kCells), line.ToNumber(at->substr(comma + 1), "Y", kCells)};
}

// A stretching element takes the whole room. Another keeps its natural width unless the room is
// less: with a natural width of 20 it takes 20 of 30, and 15 of 15.
int Element::WidthIn(int room) const {
    const Widths widths = GetWidths();
    return widths.stretches ? room : std::min(widths.natural, room);
}

void Element::PlaceAt(DialogBuilder& dialog, Spacing spacing) const {
    // Only for an element whose At() is set. No container gives it a box, so it gets its natural
    // width even if it stretches.
    const int width = GetWidths().natural;
    Place(dialog, {at_->x, at_->y, width, Height(width, spacing)}, spacing);
}

Widths Element::Fitted(Widths wanted) const {
    if (!width_) return wanted;
    if (*width_ < wanted.least) Fail(where_, "this needs a width of " + std::to_string(wanted.least));
    // Least and natural become the same and `stretches` falls back to false, so `width=30` pins
    // the element at 30.
    return {*width_, *width_};
}

int Element::FittedHeight(int needed) const {
    if (height_ && *height_ < needed) Fail(where_, "this needs a height of " + std::to_string(needed));
    return height_.value_or(needed);
}

ElementPtr ReadElement(Statement& line, const Catalog& catalog) {
    const std::string keyword = line.Word("a kind of control");
    for (const Reader& reader : kReaders) {
        if (reader.keyword == keyword) return reader.read(line, catalog);
    }
    Fail(line.Where(), Quoted(keyword) + " is no kind of control");
}

}  // namespace resc
