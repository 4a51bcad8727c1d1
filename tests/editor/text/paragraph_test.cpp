/*
 * Checks the filling of paragraphs, first on bare lists of lines and then on a block of a text.
 * The margins are given as left, right and first-line indent, and words flow from one source line
 * to the next, across empty ones too.
 */
#include "editor/text/paragraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

using Lines = std::vector<std::string>;

TEST(ParagraphTest, LinesFlowBetweenTheMarginsAndJustifiedOnesFillTheWidth) {
    const Lines text{"aa bb cc", "", "dd ee ff gg"};
    EXPECT_EQ(FormatParagraph(text, Alignment::Left, {2, 10, 0}), (Lines{"  aa bb cc", "  dd ee ff", "  gg"}));
    EXPECT_EQ(FormatParagraph(text, Alignment::Justify, {0, 10, 3}),
              (Lines{"   aa   bb", "cc  dd  ee", "ff gg"}));  // the first line indented, the last not stretched
}

TEST(ParagraphTest, CentredAndRightLinesStayWithinTheMargins) {
    // The 6 free columns are halved, which puts 3 blanks before the word.
    EXPECT_EQ(FormatParagraph({"abc"}, Alignment::Center, {0, 9, 0}), (Lines{"   abc"}));
    EXPECT_EQ(FormatParagraph({"abc"}, Alignment::Right, {2, 9, 0}), (Lines{"      abc"}));
    // Nine characters do not fit into seven columns. The word starts at the left margin and runs
    // over the right one, uncut.
    EXPECT_EQ(FormatParagraph({"abcdefghi"}, Alignment::Right, {2, 9, 0}), (Lines{"  abcdefghi"}));
    // Blanks inside quotes are kept as they are.
    EXPECT_EQ(FormatParagraph({"a \"b   c\" d"}, Alignment::Left, {0, 40, 0}), (Lines{"a \"b   c\" d"}));
}

TEST(ParagraphTest, WideMarginsAndANegativeIndentNeitherLoopNorPushWordsAway) {
    const Lines formatted = FormatParagraph({std::string(100, 'x') + " y"}, Alignment::Justify, {0, 400, -20});
    EXPECT_EQ(formatted, (Lines{std::string(100, 'x') + " y"}));
}

TEST(ParagraphTest, FormattingABlockIsUndoneAtOnce) {
    TEditorText text;
    TLineList list;
    for (const char* line : {"one two", "three", "four five six", "end"}) list.Append({line, false});
    text.SetLines(std::move(list));
    text.rightMargin = 12;
    text.leftMargin = 0;
    // The block stops at column 0 of "end", which therefore stays out of the paragraph.
    text.block = {{0, 0}, {0, 3}};
    text.blockVisible = true;
    FormatBlock(text, Alignment::Left);
    EXPECT_EQ(text.GetLine(0), "one two");
    // "one two three" has 13 characters and the margin is 12, so "three" moves down and is joined
    // by "four".
    EXPECT_EQ(text.GetLine(1), "three four");
    EXPECT_EQ(text.GetLine(3), "end");
    while (text.CanUndo()) text.Undo();
    EXPECT_EQ(text.GetLine(1), "three");
    EXPECT_FALSE(text.Modified());
}

}  // namespace
}  // namespace editor
