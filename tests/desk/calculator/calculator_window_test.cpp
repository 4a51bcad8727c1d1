/*
 * Drives the calculator window through the keyboard: the forms it shows while an expression is
 * typed, what Enter, Esc and the base keys do, and its use as a dialog that returns a result. The
 * last test writes the window to a stream, closes it and inserts the copy it reads back.
 */
#include "desk/calculator/calculator_window.h"

#include "core/streams/memory_stream.h"
#include "desk/calculator/calculator_views.h"
#include "resources/tui/commands.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

class Calculator : public test::AppTest {
protected:
    // Gives null when no calculator is open, which the tests use to see that Esc closed it.
    TCalculatorWindow* Window() { return desktop.Find<TCalculatorWindow>(); }
};

TEST_F(Calculator, ShowsEveryBaseWhileTyping) {
    OpenCalculator();
    Type("255");
    for (const char* form : {" 255 ", " FF ", " 11111111 ", " 377 ", " 2.55000000000000E+0002 "}) {
        EXPECT_TRUE(terminal.Shows(form)) << form << terminal.Text();
    }
    // This continues the expression to 255*1E9, which does not fit the 32 bits of the other bases.
    Type("*1E9");
    EXPECT_TRUE(terminal.Shows("Value too large"));
    Type("+sqrt-1");
    EXPECT_TRUE(terminal.Shows("Invalid argument for SQRT"));
}

TEST_F(Calculator, NamesItselfInTheWindowList) {
    OpenCalculator();
    Press("Tab");  // away from the expression
    EXPECT_EQ(tui::SendCommand(Window(), Cmd::GetWindowTitle).Text(), "Calculator");
}

TEST_F(Calculator, EnterGivesTheValueInTheChosenBaseOrThePlaceOfTheMistake) {
    OpenCalculator();
    // Integers in other bases have 32 bits: -1 becomes $FFFFFFFF, while 5E9 does not fit and stays
    // as typed. Each new expression replaces the result before it.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"10/4", "Alt+D", "2.5"},     {"1234567.1", "Alt+D", "1234567.1"},
        {"-1", "Alt+H", "$FFFFFFFF"}, {"5E9", "Alt+H", "5E9"},
        {"5", "Alt+B", "101b"},       {"1E20", "Alt+D", "1.00000000000000E0020"},
    };
    for (const auto& [typed, baseKey, result] : cases) {
        terminal.Type(typed).Press(baseKey);
        Press("Enter");
        EXPECT_EQ(Window()->Expression(), result);
    }

    Type(" 1 + foo");
    Press("Enter");
    // The cursor goes to the unknown name: counted from 0, the f of foo is character 5.
    EXPECT_EQ(Window()->Find<TCalcInputLine>()->line.curPos, 5);
    Press("Esc");
    EXPECT_FALSE(Window());
    // Closing with Esc still stores the expression in the history, even a faulty one.
    EXPECT_EQ(tui::HistoryStr(kCalcHistory, 0), " 1 + foo");
}

TEST_F(Calculator, HandsItsResultBackOnlyOnEnter) {
    // The key must be waiting already, because RunCalculator returns only after its window closes.
    terminal.Press("Enter");
    EXPECT_EQ(RunCalculator("6*7"), "42");
    terminal.Press("Esc");
    EXPECT_EQ(RunCalculator("6*7"), "");
}

TEST_F(Calculator, ComesBackWithItsExpressionAndBase) {
    RegisterCalculator();
    OpenCalculator();
    terminal.Type("16+1");
    Press("Alt+H");
    core::TMemoryStream stream;
    stream.Put(Window());
    // Closing the first window leaves the loaded one as the only calculator that can be found
    // below.
    Window()->Close();

    // Writing left the position at the end, so it goes back to the start for reading.
    stream.Seek(0);
    program.InsertWindow(stream.Get<TCalculatorWindow>());
    Press("Alt+C");
    // 16+1 is 17, or 11 in hexadecimal. A lost base would give 17 here.
    EXPECT_EQ(program.clipboardLine, "11");
}

}  // namespace
}  // namespace desk
