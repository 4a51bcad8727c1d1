/*
 * Checks DrawBoxLine, which draws the cell the cursor leaves and picks the box character from the
 * lines that meet there. BoxDrawing carries the direction of entry from one step to the next, so a
 * test that moves the cursor by hand resets `entered` to None or takes a new BoxDrawing; otherwise
 * the next cell would join a line that never led there.
 */
#include "editor/text/box_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/text/text_lines.h"

namespace editor {
namespace {

using fixture::Lines;

void Steps(TEditorText& text, BoxDrawing& drawing, const std::vector<BoxDirection>& directions,
           BoxAction action = BoxAction::Draw) {
    for (const BoxDirection direction : directions) DrawBoxLine(text, drawing, direction, action);
}

using enum BoxDirection;

TEST(BoxLinesTest, LinesJoinAtCornersAndCrossings) {
    TEditorText text;
    BoxDrawing drawing{.mode = LineDrawMode::Single};
    // The first Down leaves a cell entered from the left, which makes it the corner \xBF. The
    // second draws \xB3 and adds the empty third line.
    Steps(text, drawing, {Right, Right, Down, Down});
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"\xC4\xC4\xBF", "  \xB3", ""}));

    // A double vertical line through a single horizontal one takes the crossing of both weights.
    TEditorText cross;
    BoxDrawing single{.mode = LineDrawMode::Single};
    cross.SplitLine();
    cross.SplitLine();
    cross.SetCursor({0, 1});
    Steps(cross, single, {Right, Right, Right});
    BoxDrawing twice{.mode = LineDrawMode::Double};
    cross.SetCursor({1, 0});
    Steps(cross, twice, {Down, Down});
    EXPECT_EQ(cross.GetLine(1), "\xC4\xD7\xC4");
}

TEST(BoxLinesTest, GoingBackMovesWithoutDrawingAndDrawingDownAddsALine) {
    TEditorText text;
    BoxDrawing drawing{.mode = LineDrawMode::Single};
    Steps(text, drawing, {Right, Left});
    // The step back only returns the cursor, so one \xC4 remains.
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"\xC4"}));
    Steps(text, drawing, {Down});
    EXPECT_EQ(text.LineCount(), 2);
}

TEST(BoxLinesTest, ErasingATeesStemLeavesAStraightLineAndUndoPutsItBack) {
    TEditorText text;
    BoxDrawing drawing{.mode = LineDrawMode::Single};
    text.SplitLine();
    text.SetCursor({1, 1});
    Steps(text, drawing, {Up});
    text.SetCursor({0, 0});
    drawing.entered = None;
    Steps(text, drawing, {Right, Right, Right});
    const std::vector<std::string> drawn = Lines(text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"\xC4\xC2\xC4", " \xB3"}));
    text.SetCursor({1, 1});
    drawing.entered = None;
    Steps(text, drawing, {Down}, BoxAction::Erase);
    EXPECT_EQ(text.GetLine(0), "\xC4\xC4\xC4");
    EXPECT_EQ(text.GetLine(1), "");
    // The erasing and the line added below the last, each shown first.
    for (int step = 0; step < 4; ++step) text.Undo();
    EXPECT_EQ(Lines(text), drawn);
}

}  // namespace
}  // namespace editor
