/*
 * Checks that rectangles combine by their corners and that every empty result collapses to the
 * default one.
 */
#include "core/objects/geometry.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(Rect, EveryEmptyResultIsTheSameRectangle) {
    TRect shrunk(2, 2, 10, 5);
    // The left edge moves to 7 and the right edge to 5, past each other.
    shrunk.Grow(-5, 0);
    EXPECT_EQ(shrunk, TRect());

    TRect touching(2, 2, 10, 5);
    touching.Intersect({10, 2, 12, 5});
    EXPECT_EQ(touching, TRect());
}

TEST(Rect, CombinesByCornersAndExcludesItsFarEdges) {
    TRect rect(2, 2, 10, 5);
    rect.Intersect({4, 0, 20, 4});
    EXPECT_EQ(rect, TRect(4, 2, 10, 4));
    EXPECT_TRUE(rect.Contains({4, 2}));
    EXPECT_FALSE(rect.Contains({10, 2}));
    EXPECT_FALSE(rect.Contains({4, 4}));

    // An empty rectangle still adds its corner at 0, 0.
    rect.Union({});
    EXPECT_EQ(rect, TRect(0, 0, 10, 4));
}

}  // namespace
}  // namespace core
