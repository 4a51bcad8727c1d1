// The editor in the real program: a file named on the command line opens in it, and is saved and closed by its keys.

#include <gtest/gtest.h>

#include "tests/support/e2e/tmux_session.h"

namespace test {
namespace {

TEST(Editor, AFileIsEditedSavedWithOneChangedByteAndClosedWithEsc) {
    TmuxSession qv;
    const std::string text = "all:\n\techo ok\n" + std::string(600, 'x') + "\nend";
    qv.sandbox.Write("Makefile", text);
    qv.Start({"Makefile"}).WaitFor("Makefile").WaitFor("1:1");
    qv.Press("Down Right Ins").Type("E").Press("F2").WaitForGone("\xE2\x98\xBC");  // the modified mark
    std::string expected = text;
    expected[6] = 'E';
    EXPECT_EQ(qv.sandbox.Read("Makefile"), expected);
    qv.Press("Esc").WaitForGone("Edit - ");  // the window's title; the panels list the file
}

TEST(Editor, TypingAtTheEndOfAPieceOfALongLineKeepsItOneLineOfTheFile) {
    TmuxSession qv;
    std::string text;
    for (int line = 1; line <= 20; ++line) text += "line " + std::to_string(line) + "\n";
    std::string longLine;
    for (int index = 0; index < 5278; ++index) longLine += static_cast<char>('a' + index % 26);
    const std::size_t tenth = text.find("line 10\n");
    text.replace(tenth, 7, longLine);
    qv.sandbox.Write("long.txt", text);
    qv.Start({"long.txt"}).WaitFor("1:1").Press("Ctrl+Q").Type("g").WaitFor("Go to line");
    qv.Press("Ctrl+Y").Type("10").Press("Enter").WaitFor("10:1").Press("End").WaitFor("10:255");
    qv.Type("X").WaitFor("10:1").Press("F2").WaitForGone("\xE2\x98\xBC");  // still line 10; the modified mark
    std::string expected = text;
    expected.insert(tenth + 254, "X");
    EXPECT_EQ(qv.sandbox.Read("long.txt"), expected);
}

TEST(Editor, ClosingAChangedTextAsksAndKeepsItOnCancel) {
    TmuxSession qv;
    qv.sandbox.Write("notes.txt", "notes\n");
    qv.Start({"notes.txt"}).WaitFor("1:1").Type("more ").Press("Esc").WaitFor("Save it?");
    qv.Press("Esc").WaitForGone("Save it?").WaitFor("more notes");
    qv.Press("Esc").WaitFor("Save it?").Press("Enter").WaitForGone("Edit - ");
    EXPECT_EQ(qv.sandbox.Read("notes.txt"), "more notes\n");
}

// The replace dialog has no box for all code pages; the next search keeps what the find dialog last chose.
TEST(Editor, AReplaceLeavesTheChoiceOfAllCodePagesAsItWas) {
    TmuxSession qv;
    qv.sandbox.Write("notes.txt", "one two\n");
    qv.Start({"notes.txt"}).WaitFor("1:1").Press("F7").WaitFor("Text to find");
    qv.Type("two").Press("Alt+A").WaitFor("[X] All code pages").Press("Enter").WaitFor("1:8");
    qv.Press("Ctrl+F7").WaitFor("New text").Type("two").Press("Alt+N").Type("three").Press("Alt+E Alt+A");
    qv.WaitFor("1 replacements made").Press("Enter").WaitForGone("replacements made");
    qv.Press("F7").WaitFor("Text to find").WaitFor("[X] All code pages").Press("Esc").WaitForGone("Text to find");
}

// The origin is kept with the other choices of the search, so a search over the entire scope starts at the top again.
TEST(Editor, TheFindDialogKeepsTheOriginThatWasChosen) {
    TmuxSession qv;
    qv.sandbox.Write("notes.txt", "one two\none\n");
    const std::string frame = "\xE2\x95\x90";  // the frame line on both sides of the cursor's place
    qv.Start({"notes.txt"}).WaitFor("1:1").Press("F7").WaitFor("Text to find");
    qv.Press("Alt+E").WaitFor("(\xE2\x80\xA2) Entire scope").Press("Enter").WaitFor(frame + "1:4" + frame);
    qv.Press("Down End").WaitFor(frame + "2:4" + frame);
    qv.Press("F7").WaitFor("(\xE2\x80\xA2) Entire scope").Press("Enter").WaitFor(frame + "1:4" + frame);
}

TEST(Editor, TheNotesPadOpensInFrontOfADialogAndClosesBackToIt) {
    TmuxSession qv;
    qv.sandbox.Write("notes.txt", "notes\n");
    qv.Start({"notes.txt"}).WaitFor("1:1").Press("F7").WaitFor("Text to find");
    qv.Press("Ctrl+F11").WaitFor("Jotterix(TM)").Type("over the dialog").Press("Esc").WaitForGone("Jotterix(TM)");
    qv.WaitFor("Text to find").Press("Esc").WaitForGone("Text to find");
    EXPECT_NE(qv.sandbox.Read(qv.sandbox.StartDirectory() + "/Jotterix.QV").find("over the dialog"), std::string::npos);
}

}  // namespace
}  // namespace test
