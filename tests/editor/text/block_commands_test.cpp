/*
 * Checks the commands that work on a marked block: indenting, sorting, changing case and
 * collecting numbers. Each test builds a text, marks a block, runs the command and compares whole
 * lines. In a block x is the column and y the line, and the end column is not included. A stream
 * block runs from its first corner to its second like running text, while a column block takes the
 * same columns from each line, the last one included.
 */
#include "editor/text/block_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/text/text_lines.h"

namespace editor {
namespace {

using fixture::Lines;
using fixture::Text;

void Mark(TEditorText& text, core::TRect block, bool column = false) {
    text.block = block;
    text.columnBlock = column;
    text.blockVisible = true;
}

TEST(BlockCommandsTest, IndentingAndUnindentingTouchOnlyTheBlockLinesAndUndoExactly) {
    TEditorText text = Text({"a", " b", "", "c", "d"});
    Mark(text, {{0, 0}, {0, 3}});  // ends in column 0: line 3 stays out
    IndentBlock(text);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{" a", "  b", "", "c", "d"}));
    UnindentBlock(text);
    UnindentBlock(text);  // "a" has no blank left: nothing
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"a", " b", "", "c", "d"}));

    // Without this rule a single line at the left edge holds the whole block back. With it " b"
    // loses its blank although "a" has none to give.
    text.rules.unlimitUnindent = true;
    UnindentBlock(text);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"a", "b", "", "c", "d"}));
    while (text.CanUndo()) text.Undo();
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"a", " b", "", "c", "d"}));
}

TEST(BlockCommandsTest, AFullLineIsNotIndented) {
    TEditorText text = Text({std::string(255, 'x')});
    Mark(text, {{0, 0}, {3, 0}});
    // The line already has 255 characters, and a blank in front would make it 256. The refusal
    // comes before any change, so the text does not count as modified.
    EXPECT_EQ(IndentBlock(text), EditRefusal::LineTooLong);
    EXPECT_FALSE(text.Modified());
}

TEST(BlockCommandsTest, SortingOrdersByTheColumnsKeepsEqualKeysAndCanBeUndone) {
    const std::vector<std::string> lines{"1 b x", "2 a y", "3 b z", "4 ab w"};
    TEditorText text = Text(lines);
    Mark(text, {{2, 0}, {4, 3}}, true);
    EXPECT_EQ(SortBlock(text, false), SortRefusal::None);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"2 a y", "4 ab w", "1 b x", "3 b z"}));
    SortBlock(text, true);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"1 b x", "3 b z", "4 ab w", "2 a y"}));
    while (text.CanUndo()) text.Undo();
    EXPECT_EQ(Lines(text), lines);

    Mark(text, {{0, 0}, {1, 2}});
    EXPECT_EQ(SortBlock(text, false), SortRefusal::NotColumnBlock);
}

TEST(BlockCommandsTest, CaseChangesOnlyTheBlocksText) {
    TEditorText text = Text({"hello world", "second line"});
    Mark(text, {{6, 0}, {6, 1}});
    ConvertBlockCase(text, BlockCase::Upper);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"hello WORLD", "SECOND line"}));
    ConvertBlockCase(text, BlockCase::Capitalized);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"hello World", "Second line"}));
}

TEST(BlockCommandsTest, NumbersComeOutOfTheBlockAndResultsLoseTheirZeros) {
    TEditorText text = Text({"x 1  ", "x 2.5", "x abc"});
    Mark(text, {{2, 0}, {5, 2}}, true);
    // Columns 2 to 4 are cut from each line and lose their trailing blanks; "abc" comes through,
    // since nothing here checks for a number.
    EXPECT_EQ(BlockExpressions(text), (std::vector<std::string>{"1", "2.5", "abc"}));
    EXPECT_EQ(FormatBlockResult(3.5L), "3.5");
    EXPECT_EQ(FormatBlockResult(3.0L), "3");
    EXPECT_EQ(FormatBlockResult(-0.25L), "-0.25");
}

}  // namespace
}  // namespace editor
