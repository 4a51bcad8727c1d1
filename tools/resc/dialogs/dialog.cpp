/*
 * Compiles one dialog from its title line and the lines of its body. CompileDialog builds a
 * Column, fixes the width first because the content's height can depend on it, and lets
 * ChooseHeight pick a spacing. Column::Place then fills a DialogBuilder, whose bytes, data record
 * and sketch make up the result, so none of these can be taken earlier.
 */
#include "tools/resc/dialogs/dialog.h"

#include <algorithm>

#include "tools/resc/dialogs/colour_views.h"
#include "tools/resc/dialogs/layout.h"

namespace resc {
namespace {

// The rows of an 80 x 25 screen below the menu bar and above the command line and the status line.
constexpr int kMaxHeight = 22;
constexpr int kLeastWidth = 24;
constexpr int kLeastHeight = 6;
constexpr int kComfortableWidth = 76;
constexpr int kSideMargin = 3;
constexpr int kTitleMargins = 14;  // The corners, the close icon, and as much again on the right.

int ChooseWidth(const Location& where, const Column& body, const std::string& title) {
    const Widths content = body.ContentWidths();
    // Content of 30 cells needs 36 columns and a title of 25 characters needs 39, so least is 39.
    const int least = std::max(content.least + 2 * kSideMargin, static_cast<int>(title.size()) + kTitleMargins);
    const int natural = std::clamp(content.natural + 2 * kSideMargin, kLeastWidth, kComfortableWidth);
    // A large least can pass 76 but not the screen's width; beyond that, the check below fails.
    const int width = body.GivenWidth().value_or(std::min(std::max(least, natural), kScreenWidth));
    if (width < least) {
        Fail(where, "the dialog needs " + std::to_string(least) + " columns, and has " + std::to_string(width));
    }
    return width;
}

struct Frame {
    Spacing spacing;
    int top;     // The rows above the controls, the frame's own included.
    int bottom;  // And those below.
    int height;
};

// The airiest layout that fits.
Frame ChooseHeight(const Location& where, const Column& body, int contentWidth) {
    const int limit = std::min(body.GivenHeight().value_or(kMaxHeight), kMaxHeight);
    // An empty optional compares less than any number, so a dialog without a given height passes.
    if (body.GivenHeight() > kMaxHeight) Fail(where, "a dialog has at most " + std::to_string(kMaxHeight) + " rows");

    int needed = 0;
    for (const Spacing spacing : {Spacing::Airy, Spacing::Tight, Spacing::Packed}) {
        const int top = spacing == Spacing::Packed ? 1 : 2;
        const int bottom = body.EndsInShadow() || spacing != Spacing::Airy ? 1 : 2;
        needed = std::max(top + body.ContentHeight(contentWidth, spacing) + bottom, kLeastHeight);
        // With a limit of 22 and no shadow at the end, airy content of 20 rows takes 24 and is
        // refused, while tight content of 18 takes 21 and is chosen. A larger given height leaves
        // the extra rows to the content.
        if (needed <= limit) return {spacing, top, bottom, body.GivenHeight().value_or(needed)};
    }
    // Here needed holds the rows of the packed layout, the last one tried.
    Fail(where, "the dialog needs " + std::to_string(needed) + " rows, and has " + std::to_string(limit));
}

}  // namespace

CompiledDialog CompileDialog(Statement& head, std::vector<Statement>& body, const Catalog& catalog) {
    const Location& where = head.Where();
    const std::string title = head.String("a title");
    const int helpCtx = catalog.Find(Kind::Help, head.RequiredOption("help"), where);
    const int objType = head.NumberOption("type", kWordLimits).value_or(type::Dialog);

    const Column column(head, body, catalog);
    const int width = ChooseWidth(where, column, title);
    const int contentWidth = width - 2 * kSideMargin;
    const Frame frame = ChooseHeight(where, column, contentWidth);

    DialogBuilder dialog(where, width, frame.height);
    column.Place(dialog, {kSideMargin, frame.top, contentWidth, frame.height - frame.top - frame.bottom},
                 frame.spacing);
    Bytes stored = dialog.Stored(title, helpCtx);
    // Has to precede the call of Data() below, because it replaces the record.
    if (objType == type::ColorDialog) FinishColourDialog(where, dialog, stored);
    return {Bytes().Object(objType, stored), dialog.Data(), dialog.Sketch(title)};
}

}  // namespace resc
