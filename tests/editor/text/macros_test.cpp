/*
 * Checks how macro source becomes steps. ReadMacroArgument takes one argument from a line and
 * moves the position on, so repeated calls walk through the list. ParseMacroLines turns whole
 * statements into typed steps, in the order of the source.
 */
#include "editor/text/macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

TEST(MacrosTest, ArgumentsAreQuotedBareOrCoded) {
    struct Case {
        std::string line;
        std::string argument;
    };
    const std::vector<Case> cases{
        {"'it''s', 2", "it's"},
        {"'Hello, world'#13#10", "Hello, world\r\n"},
        {"WordRight 3", "WordRight"},
        {"^[x", "\x1Bx"},
        {"'^M'", "^M"},
    };
    // The cases also show that a comma inside quotes belongs to the text, and that ^[ outside
    // quotes is the control character 27 while ^M inside them stays two characters.
    for (const Case& c : cases) {
        std::size_t position = 0;
        EXPECT_EQ(ReadMacroArgument(c.line, position), c.argument) << c.line;
    }
    std::size_t position = 0;
    ReadMacroArgument("WordRight,3", position);
    // The second call starts where the first one stopped and steps over the comma.
    EXPECT_EQ(ReadMacroArgument("WordRight,3", position), "3");
}

TEST(MacrosTest, StatementsBecomeStepsAndUnknownOnesAreLeftOut) {
    const auto macro =
        ParseMacroLines("A", {"; a comment", "", "PRINT 'it''s', 2", "wordright 3", "12111,2", "NoSuchCommand 4",
                              "GOTOXY -1, 9", "GOTOX 0", "MARK 0", "GOTO 12", "ENDMACRO", "PRINT 'after'"});
    ASSERT_TRUE(macro);
    // Comments, empty lines, the unknown command and whatever follows ENDMACRO give no step.
    ASSERT_EQ(macro->steps.size(), 7u);
    EXPECT_EQ(std::get<MacroText>(macro->steps[0]).text, "it's");
    EXPECT_EQ(std::get<MacroText>(macro->steps[0]).count, 2);
    // Names match in any case, and a command may also be written as its number.
    EXPECT_EQ(std::get<MacroCommand>(macro->steps[1]).command, 12111);
    EXPECT_EQ(std::get<MacroCommand>(macro->steps[1]).count, 3);
    EXPECT_EQ(std::get<MacroCommand>(macro->steps[2]).count, 2);
    EXPECT_EQ(std::get<MacroGoto>(macro->steps[3]).x, -1);
    EXPECT_EQ(std::get<MacroGoto>(macro->steps[3]).y, 9);
    // GOTOX names no row, which is stored as -1.
    EXPECT_EQ(std::get<MacroGoto>(macro->steps[4]).y, -1);
    // Bookmarks are brought into 1 to 9: 0 becomes 1, and 12 becomes 9.
    EXPECT_EQ(std::get<MacroMark>(macro->steps[5]).bookmark, 1);
    EXPECT_TRUE(std::get<MacroMark>(macro->steps[5]).store);
    EXPECT_EQ(std::get<MacroMark>(macro->steps[6]).bookmark, 9);
    // Without a single step there is no macro.
    EXPECT_FALSE(ParseMacroLines("B", {"; nothing", "ENDMACRO"}));
}

}  // namespace
}  // namespace editor
