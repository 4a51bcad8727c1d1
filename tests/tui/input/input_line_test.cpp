/*
 * Drives one-line editors with scripted keys, mouse events and pastes, then compares the text,
 * cursor and selection, or the screen, with what is expected. Most tests share the fixture's one
 * line of at most twelve characters: text goes in, keys are played, and the result is drawn as a
 * string such as "one |two". Where a tool is needed, a lambda is put into a LineTools hook. The
 * last tests run in-place editors on their own, with the keys queued before ExecView, which
 * returns once a key ends the edit.
 */
#include "tui/input/input_line.h"

#include "resources/tui/commands.h"
#include "tests/support/tui/dialog_test.h"
#include "tui/dialogs/button.h"
#include "tui/history/history.h"
#include "tui/input/hex_line_editor.h"
#include "tui/input/in_place_lines.h"
#include "tui/input/line_tools.h"
#include "tui/views/dialog_data.h"

namespace test {
namespace {

using namespace core;
using namespace tui;

// The text with "|" at the cursor and the selection in braces.
std::string Picture(const LineText& line) {
    std::string picture;
    // The round at i == Length() draws a cursor or closing brace behind the last character, where
    // substr gives nothing. The order of the marks keeps a cursor at either end of a selection
    // outside the braces: "{one two}|" or "|{one two}".
    for (int i = 0; i <= line.Length(); ++i) {
        if (line.HasSelection() && i == line.selEnd) picture += '}';
        if (i == line.curPos) picture += '|';
        if (line.HasSelection() && i == line.selStart) picture += '{';
        picture += line.data.substr(i, 1);
    }
    return picture;
}

class InputLineTest : public DialogTest {
protected:
    InputLineTest() { Show(); }

    // SetText leaves the whole text selected with the cursor at its start, so the first character
    // typed replaces it: "old" and the key n give "n|".
    std::string Edit(std::string_view text, std::string_view keys) {
        line->SetText(text);
        Press(keys);
        return Picture(line->line);
    }

    TInputLine* line = Add<TInputLine>({2, 2, 12, 3}, 12);
};

TEST_F(InputLineTest, KeysEditTheText) {
    program.clipboardLine = "clip";
    LineTools().quickDirectory = [](int slot) { return slot == 2 ? "C:\\two" : ""; };
    // The cases share one line and one clipboard, so their order matters. The overwrite case
    // presses Ins again to bring inserting back, and the case that cuts text follows those that
    // paste "clip".
    const char* const cases[][3] = {
        {"old", "n", "n|"},
        {"a long text that is cut", "End", "a long text |"},
        {"123456789012", "Home x", "|123456789012"},
        {"one  two", "Ctrl+Right", "one  |two"},
        {"one  two", "End Ctrl+Left", "one  |two"},
        {"one two", "Home Shift+End", "{one two}|"},
        {"one two", "Home Shift+End Shift+Home", "|one two"},
        {"one two", "End Ctrl+Comma Del", "one |"},
        {"C:\\dir\\name", "End Ctrl+Backspace", "C:\\dir\\|"},
        {"C:\\dir\\name", "End Ctrl+Backspace Ctrl+Backspace", "C:\\dir|"},
        {"abc", "Right Backspace Del Backspace", "|c"},
        {"abc", "End Del", "abc|"},
        {"abc", "Home Ins x y z w Ins", "xyzw|"},
        {"abc", "Ctrl+Y", "|"},
        {"one two", "End Shift+Left Ctrl+Q y", "one tw|"},
        {"one two", "End Left Ctrl+Alt+LeftBracket", "one TW|O"},
        {"ONE TWO", "Right Ctrl+Backslash", "O|ne TWO"},
        {"aB", "Home Ctrl+Slash Ctrl+Slash Ctrl+Slash", "Ab|"},
        {"ONE TWO", "Ctrl+K Ctrl+RightBracket", "|{one two}"},
        {"abc", "Ctrl+K x", "|abc"},
        {"", "Ctrl+Q d", "|{15-03-2024}"},
        {"ab", "Right Shift+Ins", "a|{clip}b"},
        {"1234567890", "End Shift+Ins", "1234567890|{cl}"},
        {"abc", "Alt+1", "|{abc}"},
        {"abc", "Alt+2", "|{C:\\two}"},
        {"cut me", "Shift+Del x Shift+Ins", "x|{cut me}"},
    };
    for (const auto& [text, keys, expected] : cases) EXPECT_EQ(Edit(text, keys), expected) << text << ": " << keys;
}

TEST_F(InputLineTest, ScrollsUnderItsArrowsAndSelectsByMouse) {
    Edit("abcdefghijkl", "End");
    EXPECT_TRUE(terminal.Shows("◄efghijkl ")) << terminal.Text();
    // The click on the left arrow scrolls by one, so "d" (index 3) stands in column 3. The press
    // in column 4 then hits index 4 and the drag to column 7 ends at index 7, which selects "efg"
    // and leaves the cursor before "h".
    terminal.Click(2, 3).Mouse(4, 3, MouseButton::Left).Mouse(7, 3, MouseButton::Left).Mouse(7, 3, {});
    Play();
    EXPECT_TRUE(terminal.Shows("◄defghijk►")) << terminal.Text();
    EXPECT_EQ(Picture(line->line), "abcd{efg}|hijkl");
}

TEST_F(InputLineTest, NoWayInPassesTheValidator) {
    line->SetValidator(std::make_unique<TFilterValidator>(CharSet::Printable().Without("\\/")));
    program.clipboardLine = "..\\x";
    EXPECT_EQ(Edit("name", "Shift+Ins"), "|{name}");
    // In the other layout the dot's key is the slash.
    EXPECT_EQ(Edit(".", "Alt+F12 Alt+F12 Alt+F12").find('/'), std::string::npos);
    line->SetText("");
    // Shift+Ins above refuses the clipboard line as a whole for its one backslash; a paste from
    // the terminal loses just that character.
    terminal.Paste("..\\x");
    Play();
    EXPECT_EQ(line->GetText(), "..x");

    // The high digit makes a "P", which the low one cannot turn into a backslash.
    Add<THexLineEditor>({2, 4, 32, 5}, line);
    Type("2e5c");
    EXPECT_EQ(line->GetText(), "..x.P");
}

TEST_F(InputLineTest, APasswordNeverLeavesTheLine) {
    line->options.Set(Option::HiddenText);
    Add<THistory>({12, 2, 15, 3}, line, 9);
    // The comma expression reports a failure and still has a value to return, so the test fails if
    // the hook is called at all.
    LineTools().openCalculator = [](std::string_view) { return ADD_FAILURE(), ""; };
    Edit("secret", "Ctrl+F6 Down");
    EXPECT_TRUE(terminal.Shows("■■■■■■"));
    SendCommand(line, Cmd::Copy);
    Edit("secret", "Ctrl+Ins Shift+End Shift+Del");
    EXPECT_EQ(program.clipboardLine, "");
    EXPECT_EQ(HistoryCount(9), 0);
}

TEST_F(InputLineTest, TheCalculatorReplacesWhatItWasGiven) {
    // The hook knows only "1+2", which shows what it was given: the whole text when nothing is
    // selected, otherwise the selection. The result replaces just that part and is left selected.
    LineTools().openCalculator = [](std::string_view sum) { return sum == "1+2" ? "3" : ""; };
    EXPECT_EQ(Edit("1+2", "End Ctrl+F6"), "|{3}");
    EXPECT_EQ(Edit("x 1+2", "Ctrl+Right Shift+End Ctrl+F6"), "x |{3}");
    EXPECT_EQ(Edit("what", "End Ctrl+F6"), "what|");
}

// Each run moves on to the next character.
class FakeAsciiTable : public TDialog {
public:
    FakeAsciiTable() : TDialog({20, 5, 54, 17}, "Characters") {
        Insert(std::make_unique<TButton>(TRect(2, 2, 12, 4), "~M~ore", Cmd::Yes));
        Insert(std::make_unique<TButton>(TRect(2, 5, 12, 7), "~L~ast", Cmd::Ok));
    }

    CommandId Execute() override { return ++code_, TDialog::Execute(); }
    void GetData(DialogData& data) const override { data.AddNumber(code_); }
    void SetData(DialogData& data) override { code_ = data.TakeNumber(); }

private:
    std::int64_t code_ = 0;
};

TEST_F(InputLineTest, TheAsciiTableInsertsUntilItIsLeftAndRemembersItsPlace) {
    LineTools().newAsciiTable = [] { return std::make_unique<FakeAsciiTable>(); };
    LineTools().lastCharacter = '@';
    // From "@", code 64, the first run steps to 65: m inserts "A" and goes on, and l inserts "B"
    // and leaves. Ctrl+B carries on from there, m inserts "C", and Esc leaves without the next
    // character.
    EXPECT_EQ(Edit("<>", "Right Ctrl+P m l Ctrl+B m Esc"), "<ABC|>");
}

TEST_F(DialogTest, ANumberOutOfRangeKeepsTheDialogOpen) {
    auto* line = Add<TInputLine>({2, 2, 12, 3}, 5);
    line->SetValidator(std::make_unique<TRangeValidator>(-10, 10));
    Add<TButton>({2, 5, 12, 7}, "OK", Cmd::Ok, ButtonFlag::Default);
    // The button refuses -11 and the box names the range. After Enter closes the box, "-5"
    // replaces the old text without another Tab, so the refusal must also bring the focus back to
    // the line.
    terminal.Press("Tab").Type("-11").Press("Tab Enter").WaitFor("from -10 to 10").Press("Enter").Type("-5");
    terminal.Press("Enter");
    EXPECT_EQ(Exec(), Cmd::Ok);
    EXPECT_EQ(line->GetText(), "-5");
}

TEST_F(InputLineTest, TheHexEditorAndItsLineFollowEachOther) {
    line->maxLen = 3;
    Add<THexLineEditor>({2, 4, 32, 5}, line);
    // 41, 00 and 4a fill the three characters; z is no hex digit, and 77 finds no room. The
    // expected string needs its explicit length because of the zero byte inside.
    Type("41z004a77");
    EXPECT_EQ(line->GetText(), std::string("A\0J", 3));
    // Backspace takes out the zero byte, and f then changes the low digit of 41, which makes it
    // 4F, an "O".
    Press("Left Left Left Backspace Left f");
    EXPECT_EQ(line->GetText(), "OJ");
    Press("Up End !");
    EXPECT_TRUE(terminal.Shows(" 4F 4A 21 ")) << terminal.Text();
}

using InPlaceTest = TuiTest;

TEST_F(InPlaceTest, OnlyATypedDigitPushesOneOutOfAFullNumber) {
    // An arrow key that leaves the line is returned as its key code cast to a command. With 12345
    // filling the five digits, a 9 after the 1 gives 19234 and drops the 5. At the start it would
    // give 91234, above 65535, and the value expected is 0.
    const std::tuple<const char*, int, CommandId> cases[] = {
        {"Right x Down", 12345, static_cast<CommandId>(Key::Down)},
        {"Right 9 Enter", 19234, Cmd::Ok},
        {"9 Enter", 0, Cmd::Ok},
        {"Ctrl+Y Esc", 65535, Cmd::Cancel},
        {"Left", 12345, static_cast<CommandId>(Key::Left)},
    };
    for (const auto& [keys, value, answer] : cases) {
        TWordInputLine line({0, 0, 7, 1}, 0, 65535);
        line.SetValue(12345);
        terminal.Press(keys);
        EXPECT_EQ(desktop.ExecView(line), answer) << keys;
        EXPECT_EQ(line.GetValue(), value) << keys;
    }
}

TEST_F(InPlaceTest, AShortNameKeepsItsDotInPlace) {
    // The dot stays at index 8, so the name is padded to eight and the extension to three. A typed
    // dot jumps to the extension, and a ninth character runs over into it.
    const char* const cases[][3] = {
        {"", "R E A D M E . T X T", "README  .TXT"}, {"OLD     .TXT", "N E W", "NEWOLD  .TXT"},
        {"OLD     .TXT", "Del . C", "LD      .CTX"}, {"ABCDEFGH.C", ". Backspace Backspace", "ABCDEFH .C"},
        {"", "1 2 3 4 5 6 7 8 9", "12345678.9"},     {"README   TXT", "", "README  .TXT"},
        {"README  .TXT", "", "README  .TXT"},        {"NOEXT       ", "End", "NOEXT   .   "},
    };
    for (const auto& [name, keys, expected] : cases) {
        TShortNameEditLine line({0, 0, 12, 1}, 12);
        line.margin = 0;
        line.SetText(name);
        terminal.Press(keys).Press("Enter");
        desktop.ExecView(line);
        EXPECT_EQ(line.GetText(), expected) << keys;
    }
}

TEST_F(InPlaceTest, ALongNameIsNotLeftSideways) {
    TLongNameEditLine line({0, 0, 10, 1}, 255);
    line.leftChar = line.rightChar = '|';
    line.SetText("a long name");
    // Left at the start and Right at the end do not end this edit, unlike the number line's Left;
    // Up does. The scrolled text hides leftChar behind the arrow, while rightChar still shows.
    terminal.Press("Left End Right").Then([&] { EXPECT_EQ(terminal.Row(1), "◄ng name |"); }).Press("Up");
    desktop.ExecView(line);
    EXPECT_EQ(line.endKey, Key::Up);
}

}  // namespace
}  // namespace test
