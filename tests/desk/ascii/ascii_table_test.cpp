/*
 * Drives the character table with scripted keys, first opened from an input line and then run
 * directly as a modal window. The line and the table share the state in LineTools: the function
 * that makes the table and the character chosen last, from which the next table starts.
 */
#include "desk/ascii/ascii_table.h"

#include "resources/tui/commands.h"
#include "tests/support/tui/dialog_test.h"
#include "tui/input/input_line.h"
#include "tui/input/line_tools.h"
#include "tui/views/dialog_data.h"

namespace desk {
namespace {

using tui::LineTools;

class AsciiTable : public test::DialogTest {
protected:
    AsciiTable() {
        LineTools().newAsciiTable = NewAsciiTable;
        // This state outlives a test, so each one starts from a known character and without a
        // remembered place.
        LineTools().lastCharacter = 4;
        LineTools().asciiTableOrigin.reset();
        Show();
    }

    // Member initializers run before the constructor's body, so the line is already in the dialog
    // when Show() is called.
    tui::TInputLine* line = Add<tui::TInputLine>({2, 2, 30, 3}, 40);
};

TEST_F(AsciiTable, TypedCharactersAndEnterGoIntoTheLine) {
    Press("Ctrl+P A");
    EXPECT_EQ(line->GetText(), "A");
    // The table opens on the character chosen last; Ctrl+Enter takes one and stays.
    Press("Ctrl+P Right Ctrl+Enter Right Ins Esc");
    EXPECT_EQ(line->GetText(), "ABC");
    EXPECT_EQ(LineTools().lastCharacter, 'C');
    // Ctrl+B opens the table too. Ctrl+PgUp goes to code 0 and Right to code 1, which Enter puts
    // into the line.
    Press("Ctrl+B Ctrl+PgUp Right Enter");
    EXPECT_EQ(line->GetText(), std::string("ABC\x01"));
}

TEST_F(AsciiTable, MovesStopAtTheEdges) {
    TAsciiTableWindow window;
    // The grid has 8 rows of 32 codes. From 40, in row 1 and column 8, Ctrl+Right goes five
    // columns to 45 and Ctrl+Down two rows to 104. From 200 only one row is left, so Ctrl+Down
    // ends at 232.
    const std::tuple<int, const char*, int> cases[] = {
        {31, "Right", 31},      {255, "Down", 255},      {0, "Left", 0},         {0, "Up", 0},
        {40, "Ctrl+Right", 45}, {62, "Ctrl+Right", 63},  {40, "Ctrl+Down", 104}, {200, "Ctrl+Down", 232},
        {40, "Home", 32},       {40, "End", 63},         {200, "PgUp", 8},       {8, "PgDn", 232},
        {100, "Ctrl+PgUp", 0},  {100, "Ctrl+PgDn", 255},
    };
    for (const auto& [from, key, to] : cases) {
        window.Grid()->SelectCode(from);
        // The keys are queued first, because ExecView returns only when Esc has closed the window.
        terminal.Press(key).Press("Esc");
        desktop.ExecView(window);
        EXPECT_EQ(window.Grid()->Code(), to) << key << " from " << from;
    }
}

TEST_F(AsciiTable, DrawsControlCodesAsGlyphsAndNoCharacterForZero) {
    TAsciiTableWindow window;
    window.Grid()->SelectCode(0);
    // The check runs between the keys, while the table is still on the screen.
    terminal.Then([&] {
        EXPECT_TRUE(terminal.Shows(" \u263a\u263b\u2665\u2666\u2663\u2660")) << terminal.Text();
        EXPECT_TRUE(terminal.Shows("Char:   Decimal:   0 Hex: 00")) << terminal.Text();
    });
    terminal.Press("Right").Then([&] { EXPECT_TRUE(terminal.Shows("Char: \u263a Decimal:   1 Hex: 01")); });
    terminal.Press("Esc");
    EXPECT_EQ(desktop.ExecView(window), Cmd::Cancel);
}

}  // namespace
}  // namespace desk
