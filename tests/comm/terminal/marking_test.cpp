/*
 * Checks the arithmetic of a marked block: MoveMark shifts or sizes the rectangle and returns
 * false for a key it does not use, and FitMark pulls the rectangle onto the screen and returns the
 * scroll offset that shows it.
 */
#include "comm/terminal/marking.h"

#include <gtest/gtest.h>

using namespace comm;
using host::Key;

namespace {

TEST(TerminalMarking, ArrowsMoveTheBlockAndShiftSizesItWithinOneCellAndTheView) {
    struct Case {
        Key key;
        bool shift;
        core::TRect from;
        core::TRect to;
    };
    const core::TPoint view{20, 5};
    // Right and bottom edges are exclusive. The view limits the size, not the position: the first
    // block lies on row 5, below a view of five rows, and still moves.
    const Case kCases[]{
        {Key::Right, false, {10, 5, 15, 6}, {11, 5, 16, 6}},
        {Key::Left, true, {10, 5, 11, 6}, {10, 5, 11, 6}},  // one column stays one column
        {Key::Right, true, {0, 0, 20, 1}, {0, 0, 20, 1}},   // never wider than the view
        {Key::Down, true, {0, 0, 3, 4}, {0, 0, 3, 5}},
        {Key::Up, true, {0, 0, 3, 1}, {0, 0, 3, 1}},
    };
    for (const Case& c : kCases) {
        core::TRect mark = c.from;
        EXPECT_TRUE(MoveMark(mark, c.key, c.shift, view));
        EXPECT_EQ(mark, c.to);
    }
    core::TRect mark{1, 1, 2, 2};
    EXPECT_FALSE(MoveMark(mark, Key::Enter, false, view));
}

TEST(TerminalMarking, ABlockPushedPastTheEdgeComesBackAndIsScrolledIntoView) {
    // The block keeps its 5 by 1 size: 83 is 3 past column 80 and 31 is 6 past row 25, so it moves
    // to 75, 24. Showing its far corner takes the offset 80 - 40 = 40, 25 - 10 = 15.
    core::TRect mark{78, 30, 83, 31};
    const core::TPoint offset = FitMark(mark, {40, 10}, {80, 25}, {0, 0});
    EXPECT_EQ(mark, (core::TRect{75, 24, 80, 25}));
    EXPECT_EQ(offset, (core::TPoint{40, 15}));

    core::TRect before{-3, -2, 2, 1};
    EXPECT_EQ(FitMark(before, {40, 10}, {80, 25}, {10, 10}), (core::TPoint{0, 0}));
    EXPECT_EQ(before, (core::TRect{0, 0, 5, 3}));
}

}  // namespace
