/*
 * Tests the controls of a dialog through scripted keys and mouse, mostly by the command that ends
 * the dialog or by the value a control holds afterwards. Later tests store controls in a memory
 * stream and load them again, whole or with a word overwritten. Word wrapping and the word list
 * are tested without a dialog.
 */
#include "tests/support/tui/dialog_test.h"

#include "core/streams/memory_stream.h"
#include "resources/tui/commands.h"
#include "tui/colors/palette.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/cluster.h"
#include "tui/dialogs/label.h"
#include "tui/dialogs/small_views.h"
#include "tui/events/word_list.h"
#include "tui/history/history.h"
#include "tui/input/hex_line_editor.h"
#include "tui/input/input_line.h"
#include "tui/lists/sorted_list_box.h"
#include "tui/views/dialog_data.h"
#include "tui/views/scroll_bar.h"

namespace test {
namespace {

using namespace core;
using namespace tui;
using Captions = std::vector<std::string>;

class ButtonTest : public DialogTest {
protected:
    // The input line is a member with an initializer, so it is in the dialog before this body
    // runs, and the label can be linked to it. Tab then goes from the line to OK, to No and back
    // to the line.
    ButtonTest() {
        Add<TLabel>({1, 2, 8, 3}, "N~a~me", line);
        Add<TButton>({2, 5, 12, 7}, "O~K~", Cmd::Ok, ButtonFlag::Default);
        Add<TButton>({14, 5, 24, 7}, "~N~o", Cmd::No);
        // The buttons were inserted after the line, so the focus is put back on it.
        line->Select();
    }

    TInputLine* line = Add<TInputLine>({8, 2, 28, 3}, 20);
};

// A plain letter is a hot key only when the focus is not in the input line: "n Enter" types the n
// and answers Ok, while "Tab n" presses No. In "Tab Tab a Enter" the a is the label's hot key,
// which leads from the No button back to the line, where Enter presses the default button.
TEST_F(ButtonTest, KeysEndTheDialogWithTheRightAnswer) {
    const std::pair<const char*, CommandId> cases[] = {
        {"Enter", Cmd::Ok},           {"Esc", Cmd::Cancel},
        {"Alt+N", Cmd::No},           {"n Enter", Cmd::Ok},
        {"Tab n", Cmd::No},           {"Tab Right Enter", Cmd::No},
        {"Shift+Tab Space", Cmd::No}, {"Tab Tab Tab Enter", Cmd::Ok},
        {"Tab Tab a Enter", Cmd::Ok},
    };
    for (const auto& [keys, answer] : cases) {
        // The same dialog runs again for every case, and the last one may have left the focus on a
        // button.
        line->Select();
        terminal.Press(keys);
        EXPECT_EQ(Exec(), answer) << keys;
    }
}

TEST_F(TuiTest, EscClosesADialogLeftOpenBesideTheWork) {
    auto* dialog = Open<TDialog>(TRect(0, 0, 30, 8), "Queue");
    // The dialog is deleted while the keys are played, so its pointer must not be used afterwards.
    // This handle can still tell that it is gone.
    const auto life = dialog->Life();
    Press("Esc");
    EXPECT_TRUE(life.expired());
}

TEST_F(ButtonTest, TheMousePressesOnlyWhatItIsReleasedOn) {
    // The No button covers rows 6 and 7 of the screen. The first press begins on it but is
    // released on row 10, and the click below hits only its lower row, so neither counts. It is
    // the right click on the empty part of the dialog that answers Ok.
    terminal.Mouse(18, 6, MouseButton::Left).Mouse(18, 10, MouseButton::Left).Mouse(18, 10, {});
    terminal.Click(18, 7).Click(30, 10, MouseButton::Right);
    EXPECT_EQ(Exec(), Cmd::Ok);
    terminal.ClickOn("No");
    EXPECT_EQ(Exec(), Cmd::No);
}

TEST_F(ButtonTest, ADisabledDefaultButtonIgnoresEnterUntilItIsEnabled) {
    // The command is disabled by a step of the script, so while the dialog already runs. Enter and
    // the click do nothing, and only Esc ends it. The second run finds Ok enabled again without
    // any call from the test.
    terminal.Then([] { DisableCommands({Cmd::Ok}); }).Press("Enter").ClickOn("OK").Press("Esc");
    EXPECT_EQ(Exec(), Cmd::Cancel);
    terminal.Press("Enter");
    EXPECT_EQ(Exec(), Cmd::Ok);
}

TEST_F(ButtonTest, PastedTextPressesNothing) {
    // The second paste arrives while a button has the focus. Typed, its n, blank and line break
    // could each press a button. In the line, the pasted line break becomes a blank.
    terminal.Paste("a\nb").Press("Tab").Paste("n \n").Press("Esc");
    EXPECT_EQ(Exec(), Cmd::Cancel);
    EXPECT_EQ(line->GetText(), "a b");
}

TEST_F(ButtonTest, ButtonsShowTheDefaultByArrowsOrByMarkers) {
    Show();
    Play();
    EXPECT_TRUE(terminal.Shows("►  OK  ◄▄      No   ▄")) << terminal.Text();
    Colors().showMarkers = true;
    // The setting is only read when the buttons are drawn, hence the repaint.
    program.Repaint();
    Play();
    EXPECT_TRUE(terminal.Shows(")[  OK  ](   [  No  ]")) << terminal.Text();
}

using ClusterTest = DialogTest;

// Three rows hold the seven captions as a to c, d to f, and g alone. Left and Right stay in a row
// while they can, so 0 leads to 3 and 4 leads back to 1. At the end of a row they go on in the
// next or the previous one: from 6 Right leads to 1, and from 1 Left leads to 6.
TEST_F(ClusterTest, ArrowsWrapThroughTheColumnsAndSkipWhatIsDisabled) {
    auto* radio = Add<TRadioButtons>({2, 2, 40, 5}, Captions{"a", "b", "c", "d", "e", "f", "g"});
    Show();
    const std::tuple<int, const char*, int> moves[] = {{0, "Up", 6},    {6, "Down", 0},  {0, "Right", 3},
                                                       {6, "Right", 1}, {5, "Right", 0}, {0, "Left", 6},
                                                       {1, "Left", 6},  {4, "Left", 1}};
    for (const auto& [from, key, to] : moves) {
        radio->SetValue(from);
        Press(key);
        EXPECT_EQ(radio->value, static_cast<unsigned>(to)) << from << ' ' << key;
    }
    // The last move ended on b, so Down has to pass the disabled c and reach d in the next column.
    radio->SetButtonState(2, false);
    Press("Down");
    EXPECT_TRUE(terminal.Shows("( ) a  (•) d  ( ) g")) << terminal.Text();
}

TEST_F(ClusterTest, BoxesAreTickedByHotKeySpaceAndClick) {
    auto* boxes = Add<TCheckBoxes>({2, 2, 40, 4}, Captions{"~O~ne", "~T~wo", "T~h~ree", "~F~our"});
    // Inserted last, this line has the focus at first, so the plain "o" is typed into it and ticks
    // nothing.
    Add<TInputLine>({2, 6, 20, 7}, 10);
    boxes->SetButtonState(3, false);
    Show();
    // Alt+T ticks Two and moves the focus to the boxes, and Up and Space tick One. Four is
    // disabled and ignores both its key and the click. With Three ticked by the mouse, the last
    // "t" clears Two, so the value goes from 0010 through 0011 and 0111 to 0101.
    terminal.Press("o Alt+T Alt+F Up Space").ClickOn("Three").ClickOn("Four").Press("t");
    Play();
    EXPECT_EQ(boxes->value, 0b0101U);
}

// Each box takes two bits, so b is shifted by 2 and the 1 of a must stay in the low bits. Space
// counts b down from 0 to 2, then to 1 and 0, and round to 2 again, which shows as the third
// character of the states.
TEST_F(ClusterTest, AMultiStateBoxCountsDownAndLeavesItsNeighbours) {
    auto* boxes = Add<TMultiCheckBoxes>({2, 2, 40, 4}, Captions{"a", "b"}, " X?");
    boxes->SetValue(1);
    Show();
    Press("Down");
    for (const unsigned stateOfB : {2, 1, 0, 2}) {
        Press("Space");
        EXPECT_EQ(boxes->value, stateOfB << 2 | 1);
    }
    EXPECT_TRUE(terminal.Shows("[?] b"));
}

TEST(WrapText, BreaksAtBlanksAndCentresOneParagraph) {
    // The width is 7. A word that is longer is cut at the width, and one that fills it exactly
    // leaves no empty line when a line break follows. The leading \x03 centres all lines of its
    // paragraph but not the next paragraph. Blanks at the start of a paragraph are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"one two three", "one two|three|"},
        {"abcdefghijk l", "abcdefg|hijk l|"},
        {"\x03one two six\r\nleft", "^one two|^six|left|"},
        {"a\r\r  b", "a||  b|"},
        {"exactly\rnext", "exactly|next|"},
    };
    for (const auto& [text, expected] : cases) {
        std::string lines;
        for (const auto& line : WrapText(text, 7)) lines += (line.centred ? "^" : "") + std::string(line.text) + '|';
        EXPECT_EQ(lines, expected);
    }
    EXPECT_TRUE(WrapText("no room", 0).empty());
}

class StoredDialogTest : public DialogTest {
protected:
    // Fills the dialog with one of many kinds of control, several of them linked to the input line
    // or to a scroll bar, and stores it before the test begins. The stream is rewound so that the
    // test can read at once.
    StoredDialogTest() {
        auto* line = Add<TInputLine>({8, 1, 28, 2}, 5);
        auto range = std::make_unique<TRangeValidator>(-10, 99);
        // With this option the line hands over its value as a number, which is why the test
        // expects -7 and not a text.
        range->options.Set(ValidatorOption::Transfer);
        line->SetValidator(std::move(range));
        line->SetText("42");
        Add<TLabel>({1, 1, 8, 2}, "~C~ount", line);
        Add<THistory>({28, 1, 31, 2}, line, 7);
        Add<THexLineEditor>({8, 2, 28, 3}, line);
        Add<TRadioButtons>({2, 3, 20, 5}, Captions{"z", "a"})->SetValue(1);
        Add<TMultiCheckBoxes>({22, 3, 40, 5}, Captions{"m"}, " X?")->SetValue(2);
        // The scroll bar is added while the arguments are evaluated, so it is in the dialog before
        // the list box that refers to it.
        Add<TSortedListBox>({2, 6, 20, 9}, 1, Add<TScrollBar>({20, 6, 21, 9}))->NewList({"one", "two"}, 1);
        Add<TParamText>({2, 10, 20, 11}, "100%% sure");
        Add<TColorMark>({22, 10, 23, 11}, 5);
        Add<TButton>({2, 12, 12, 14}, "OK", Cmd::Ok, ButtonFlag::Default);
        line->Select();
        stream.Put(dialog);
        stream.Seek(0);
    }

    TMemoryStream stream;
};

TEST_F(StoredDialogTest, LoadsWithTheSameLooksDataAndLinks) {
    std::string picture;
    // The picture is taken while the original dialog runs, for comparison with the loaded one at
    // the same point.
    terminal.Then([&] { picture = terminal.Text(); }).Press("Esc");
    Exec();

    const auto loaded = stream.Get<TDialog>();
    ASSERT_TRUE(loaded);
    // Tab leaves the line and Alt+C comes back to it, which works only if the label's link was
    // restored. Typing then replaces the 42, and the restored validator refuses the x, so "-x7"
    // becomes -7.
    terminal.Then([&] { EXPECT_EQ(terminal.Text(), picture); }).Press("Tab Alt+C").Type("-x7").Press("Enter");
    EXPECT_EQ(desktop.ExecView(*loaded), Cmd::Ok);
    DialogData data;
    loaded->GetData(data);
    EXPECT_EQ(data.Values(), (std::vector<DialogData::Value>{-7, 1, 2, ListData{{"one", "two"}, 1}}));
    // The entry under number 7 shows that the history is linked to the loaded line as well.
    EXPECT_EQ(HistoryStr(7, 0), "-7");
}

// Each control's own fields follow the 34 bytes of a view.
template <class Control>
std::unique_ptr<Control> LoadPatched(const Control& control, int offset, std::int16_t word) {
    TMemoryStream stream;
    stream.Put(control);
    // Another 4 bytes come before those of the view, so an offset of 2 overwrites the two bytes
    // from position 40. The offset depends on the stored layout, and a field added to a control
    // would shift the cases below.
    stream.Seek(4 + 34 + offset);
    stream.Write<std::int16_t>(word);
    stream.Seek(0);
    return stream.Get<Control>();
}

// A null result means that the control was refused. A repaired one is loaded with the bad value
// brought into range: the text is cut to 3 characters along with its selection, the cursor moves
// from 999 back to the end of the text at 6, and a list box without a list gets the range 0
// instead of 50.
TEST_F(DialogTest, DamagedControlsAreRefusedOrRepaired) {
    TInputLine line({0, 0, 10, 1}, 8);
    line.SetText("abcdef");
    EXPECT_FALSE(LoadPatched(line, 0, -1));
    EXPECT_EQ(LoadPatched(line, 0, 3)->line.Selection(), "abc");
    EXPECT_EQ(LoadPatched(line, 2, 999)->line.curPos, 6);
    EXPECT_FALSE(LoadPatched(TCheckBoxes({0, 0, 10, 1}, {"a"}), 4, 5));
    EXPECT_FALSE(LoadPatched(TListBox({0, 0, 10, 1}, 1, nullptr), 8, 0));
    EXPECT_EQ(LoadPatched(TListBox({0, 0, 10, 1}, 1, nullptr), 20, 50)->range, 0);
}

TEST(WordList, GrowsByTensAndRefusesMoreValuesThanItsRoom) {
    TWordList list;
    // Eleven values are one more than the first ten places hold, so the room grows to 20, though
    // only the eleven are stored.
    for (std::uint16_t key = 0; key < 11; ++key) list.Add(key);
    TMemoryStream stream;
    list.Store(stream);
    EXPECT_EQ(stream.GetSize(), 4 + 2 * 11);

    stream.Seek(0);
    const TWordList loaded(stream);
    EXPECT_EQ(loaded.Items(), list.Items());
    EXPECT_EQ(loaded.Limit(), 20);

    stream.Seek(0);
    // The first word of the stream now grants room for 10 while 11 values follow. The constructor
    // cannot return a failure, so it shows in the state of the stream.
    stream.Write<std::uint16_t>(10);
    stream.Seek(0);
    const TWordList damaged(stream);
    EXPECT_FALSE(stream.Ok());
}

}  // namespace
}  // namespace test
