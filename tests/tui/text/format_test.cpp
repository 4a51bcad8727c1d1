/*
 * Checks how format strings, paths and captions with a marked hot key become the text on the
 * screen, and that odd input is cut or left out instead of failing.
 */
#include "tui/text/format.h"

#include <gtest/gtest.h>

#include "tui/text/hot_text.h"
#include "tui/views/draw_buffer.h"

namespace tui {
namespace {

using namespace std::string_literals;

TEST(FormatStr, PadsCutsAndSelectsArguments) {
    // The width is also a limit: left-aligned text loses its end, right-aligned text its
    // beginning.
    EXPECT_EQ(FormatStr("%-5s|%5s|%5s|", {"abcdefg", "abcdefg", "ab"}), "abcde|cdefg|   ab|");
    EXPECT_EQ(FormatStr("%05d %X %x %c 100%%", {-12, 255, -1, 'C'}), "00-12 FF FFFFFFFF C 100%");
    // "%3#" goes to argument 3, counted from 0, and "%0#" back to the first. The unknown %q prints
    // nothing but uses up the 11, so 12 follows.
    EXPECT_EQ(FormatStr("%3#%d %0#%d %q%d", {10, 11, 12, 13}), "13 10 12");
    EXPECT_EQ(FormatStr("%d", {std::int64_t{5'000'000'000}}), "5000000000");
}

TEST(FormatStr, SurvivesAHostileFormat) {
    EXPECT_EQ(FormatStr("%s%s%200#%s|%d|%", {7}), "7||");
    EXPECT_EQ(FormatStr("%d %c", {"text", "more"}), "text more");
    // The digits exceed any integer type, and the width stops at 255.
    EXPECT_EQ(FormatStr("%99999999999999999999s", {""}).size(), 255u);
}

TEST(FitName, ShowsAPathThatNoLetterHoldsAsTheHostNamesIt) {
    // The program's own directories may lie on the host's root, a drive that the user is never shown.
    EXPECT_EQ(FitName("0:\\tmp\\korvalith-1\\QV1.SWP", 60), "/tmp/korvalith-1/QV1.SWP");
    EXPECT_EQ(FitName("C:\\tmp\\QV1.SWP", 60), "C:\\tmp\\QV1.SWP");
}

TEST(FormatStr, NeverReadsANameAsAFormat) {
    EXPECT_EQ(FormatStr("Erase %s?", {"100%s"}), "Erase 100%s?");
    EXPECT_EQ(FormatStrEx("100%s", {}), "100%s");
}

TEST(HotText, ZerosBracketALiteralTildeAndMarksWorkAfterThem) {
    const std::string caption = Literal("a~b") + " ~o~pen";
    EXPECT_EQ(CStrLen(caption), 8);
    EXPECT_EQ(HotKeyChar(caption), 'O');

    TDrawBuffer line;
    EXPECT_EQ(line.MoveCStr(0, caption, {1, 2}), 8);
    EXPECT_EQ(line[1], (Cell{'~', 1}));
    EXPECT_EQ(line[4], (Cell{'o', 2}));
    EXPECT_EQ(line[5], (Cell{'p', 1}));
}

TEST(DrawBuffer, ClipsOnBothSides) {
    constexpr int kLast = TDrawBuffer::kWidth - 1;
    TDrawBuffer line;
    line.MoveStr(-2, "abcd", 1);
    // Only one of the 100,000 cells fits; the text after it starts past the edge and writes
    // nothing.
    line.MoveChar(kLast, '#', 1, 100'000);
    line.MoveCStr(kLast + 1, "beyond", {1, 2});
    EXPECT_EQ(line[0].ch, 'c');
    EXPECT_EQ(line[kLast].ch, '#');
}

}  // namespace
}  // namespace tui
