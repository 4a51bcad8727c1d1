/*
 * Drives whole editor windows through typing, saving, closing, searching, macros, printing, the
 * clipboard and storing to a stream, and compares the text in memory with the files on a test
 * drive. Keys and checks are queued on the scripted terminal first; they are used up when the
 * program next reads input, in Play or in a dialog opened by a direct call. Disk errors come from
 * FaultyDrive, and the tests with little memory left run in a child process. Several tests change
 * settings shared by the process and put them back at the end.
 */
#include "editor/edit/editor_window.h"
#include "editor/edit/key_table.h"
#include "editor/viewer/viewer_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/history/histories.h"
#include "app/open/file_tools.h"
#include "app/settings/ini_settings.h"
#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "editor/text/text_search.h"
#include "resources/app/commands.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/little_memory.h"
#include "tests/support/tui/tui_test.h"
#include "tui/settings.h"
#include "tui/views/command_set.h"

namespace editor {
namespace {

// A call such as SaveFile does not return until its message or dialog has been answered. The
// answers therefore have to be queued before the call, and a check meant for an open dialog goes
// into a Then step, which runs while the dialog is on the screen.
class EditorWindowTest : public test::TuiTest {
protected:
    EditorWindowTest() { RegisterEditorTypes(); }

    // The reference is good for as long as the program keeps the window. Tests that close the
    // window hold the editor's Life() and ask whether it has expired, instead of touching the
    // editor again.
    TEditor& Open(std::string_view name) {
        auto window = TEditorWindow::Open(TRect(0, 0, 80, 23), EditorRole::File, "C:\\" + std::string(name));
        EXPECT_TRUE(window);
        // Read before the move below, which leaves `window` empty.
        TEditor* editor = window->Editor();
        program.InsertWindow(std::move(window));
        return *editor;
    }
    // A text of 100,000 lines, "0 of many lines of text" and on, which little memory cannot hold twice.
    TEditor& OpenLongText() {
        std::string text;
        // The last line break is followed by an empty line, so LineCount gives 100,001, and "99999
        // of many lines of text" is line `lines - 2`.
        for (int line = 0; line < 100'000; ++line) text += std::to_string(line) + " of many lines of text\n";
        drive.Write("big.txt", text);
        return Open("big.txt");
    }

    using TRect = core::TRect;
};

TEST_F(EditorWindowTest, OneChangedCharacterChangesOneByte) {
    // A tab, letters of two bytes, a line of 600 characters and a last line without a line break:
    // each of them could come out differently if loading and saving did not keep the bytes.
    std::string text = "all:\n\techo \xD0\xBF\xD1\x80\xD0\xB8\n" + std::string(600, 'x') + "\nend";
    drive.Write("Makefile", text);
    TEditor& editor = Open("Makefile");
    editor.Text().SetCursor({2, 0});
    // Typing over the "l" in column 2 keeps the length; inserting would make the file a byte
    // longer.
    editor.Text().insertMode = false;
    editor.Text().TypeChar('L');
    ASSERT_TRUE(editor.SaveFile());
    text[2] = 'L';
    EXPECT_EQ(drive.Read("Makefile"), text);
    EXPECT_FALSE(editor.Text().Modified());
}

TEST_F(EditorWindowTest, ThePieceOfALongLineUnderTheCursorShowsInTheCursorLinesColours) {
    drive.Write("long.txt", "short\n" + std::string(600, 'x') + "\nend\n");
    TEditor& editor = Open("long.txt");
    program.Redraw();
    const auto first = terminal.Find("short");
    ASSERT_TRUE(first);
    // The colour of the line's row, for lines 0 "short", 1 to 3 the pieces and 4 "end".
    const auto colourOf = [&](int line) {
        // The colour is read from the drawn cells, so the last cursor move has to be drawn first.
        program.Redraw();
        return terminal.At(first->x, first->y + line).attr;
    };
    const std::uint8_t plain = colourOf(0);
    editor.Text().SetCursor({0, 2});
    EXPECT_NE(colourOf(2), plain);
    EXPECT_EQ(colourOf(1), plain);
    editor.Text().SetCursor({0, 4});
    EXPECT_EQ(colourOf(2), plain);
    // The cursor is on this line, yet the line keeps the plain colour because it is whole. The
    // special colour belongs to the pieces of a long line, which would otherwise look like lines
    // of their own.
    EXPECT_EQ(colourOf(4), plain);
}

TEST_F(EditorWindowTest, ASaveOnAFullDiskSaysSoAndKeepsTheOldFileAndTheChanges) {
    drive.Write("notes.txt", "old\n");
    TEditor& editor = Open("notes.txt");
    editor.Text().TypeText("new ");
    test::FaultyDrive faults;
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    // The error box opens inside SaveFile, and this Enter closes it.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("The disk is full") && terminal.Shows("notes.txt")); })
        .Press("Enter");
    EXPECT_FALSE(editor.SaveFile());
    EXPECT_TRUE(editor.Text().Modified());
    // The old contents must survive a write that fails, so the file may not be left emptied or
    // half written.
    EXPECT_EQ(drive.Read("notes.txt"), "old\n");

    // A disk may report that it is full as late as the close, so a failed close has to count as a
    // failed save too.
    faults.FailAll(test::FileOp::Close, host::DosError::DiskFull);
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("The disk is full")); }).Press("Enter");
    EXPECT_FALSE(editor.SaveFile());
    EXPECT_TRUE(editor.Text().Modified());
    EXPECT_EQ(drive.Read("notes.txt"), "old\n");
}

TEST_F(EditorWindowTest, SaveAsOnAFullDiskStaysModifiedAndKeepsTheName) {
    drive.Write("a.txt", "text\n");
    TEditor& editor = Open("a.txt");
    editor.Text().TypeText("more ");
    test::FaultyDrive faults;
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    // The name goes into the dialog that SaveFileAs opens; the error box comes after it.
    terminal.Type("b.txt").Press("Enter");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("The disk is full")); }).Press("Enter");
    EXPECT_FALSE(editor.SaveFileAs());
    EXPECT_TRUE(editor.Text().Modified());
    // Had the text taken the new name, it would be named after a file that was not written.
    EXPECT_EQ(editor.FileName(), "C:\\a.txt");
    EXPECT_FALSE(drive.Exists("b.txt"));
}

// A save as that added the text to another file once took that file's name, and the next save wrote the text alone
// over what the file held before.
TEST_F(EditorWindowTest, SaveAsThatAppendsKeepsTheTextsOwnName) {
    drive.Write("a.txt", "text\n");
    drive.Write("log.txt", "keep\n");
    TEditor& editor = Open("a.txt");
    editor.Text().TypeText("more ");
    terminal.Type("log.txt").Press("Enter");
    // The "a" chooses to append, where the existing file would otherwise be replaced.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("exists already")); }).Press("a");
    EXPECT_TRUE(editor.SaveFileAs());
    EXPECT_EQ(drive.Read("log.txt"), "keep\nmore text\n");
    EXPECT_EQ(editor.FileName(), "C:\\a.txt");
    // The text's own file has not received the change yet, so adding the text to another file may
    // not count as saving it.
    EXPECT_TRUE(editor.Text().Modified());
    ASSERT_TRUE(editor.SaveFile());
    EXPECT_EQ(drive.Read("log.txt"), "keep\nmore text\n");
    EXPECT_EQ(drive.Read("a.txt"), "more text\n");
}

TEST_F(EditorWindowTest, ALoadThatFailsKeepsTheTextThatWasThere) {
    drive.Write("first.txt", "first\n");
    drive.Write("second.txt", "second\n");
    TEditor& editor = Open("first.txt");
    editor.Text().TypeText("edited ");
    test::FaultyDrive faults;
    faults.FailAll(test::FileOp::Read);
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Cannot read")); }).Press("Enter");
    EXPECT_FALSE(editor.LoadFile("C:\\second.txt"));
    EXPECT_EQ(editor.Text().GetLine(0), "edited first");
    // The name has to stay together with the text. With the new name and the old text, the next
    // save would write the first file's text over second.txt.
    EXPECT_EQ(editor.FileName(), "C:\\first.txt");
    EXPECT_TRUE(editor.Text().Modified());
}

TEST_F(EditorWindowTest, OnlyAMissingFileIsANewText) {
    EXPECT_TRUE(TEditorWindow::Open(TRect(0, 0, 80, 23), EditorRole::File, "C:\\new.txt"));
    drive.MakeDirectory("dir");
    test::FaultyDrive faults;
    // An open that is refused says nothing about whether the file exists. An empty text in its
    // place could later be saved over a file that is there, so no window may be made.
    faults.FailAll(test::FileOp::Open, host::DosError::AccessDenied);
    terminal.Press("Enter");
    EXPECT_FALSE(TEditorWindow::Open(TRect(0, 0, 80, 23), EditorRole::File, "C:\\dir\\locked.txt"));
}

TEST_F(EditorWindowTest, APathTooLongToOpenSaysSo) {
    // Three characters for the drive and 253 for the name make 256, one more than the limit in the
    // message.
    const std::string name = "C:\\" + std::string(253, 'n');
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("longer than 255")); }).Press("Enter");
    EXPECT_FALSE(TEditorWindow::Open(TRect(0, 0, 80, 23), EditorRole::File, name));
    // A Then step that is not reached checks nothing, and the test would pass without the message.
    // Finished() shows that the whole script was used, so the box did appear.
    EXPECT_TRUE(terminal.Finished());
}

TEST_F(EditorWindowTest, AReadOnlyFileIsWrittenOnlyWhenAllowedAndStaysReadOnly) {
    drive.Write("ro.txt", "abc\n");
    drive.SetMode("ro.txt", 0444);
    TEditor& editor = Open("ro.txt");
    editor.Text().TypeChar('x');
    // Esc refuses to write to the read-only file; the plain Enter further down agrees to it.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("read-only")); }).Press("Esc");
    EXPECT_FALSE(editor.SaveFile());
    EXPECT_EQ(drive.Read("ro.txt"), "abc\n");
    terminal.Press("Enter");
    EXPECT_TRUE(editor.SaveFile());
    EXPECT_EQ(drive.Read("ro.txt"), "xabc\n");
    // Writing has to lift the protection for a moment, and this shows that it was put back.
    EXPECT_EQ(drive.Mode("ro.txt") & 0777, 0444u);
}

TEST_F(EditorWindowTest, ASaveThroughALinkKeepsTheLinkAndTheModeAndMakesACopyForBackup) {
    drive.Write("script.sh", "#!/bin/sh\necho one\n");
    drive.SetMode("script.sh", 0755);
    drive.MakeLink("run", "script.sh");
    // The first round writes without a backup and turns the second line into "#echo one". The
    // second round makes it "##echo one", so its backup holds the result of the first.
    for (const bool backup : {false, true}) {
        app::GetEditorSettings().setupFlags.Set(app::EditorSetupFlag::MakeBackup, backup);
        TEditor& editor = Open("run");
        editor.Text().SetCursor({0, 1});
        editor.Text().TypeChar('#');
        ASSERT_TRUE(editor.SaveFile());
        // Replacing "run" by a new file would leave a plain file where the link was, with
        // script.sh unchanged.
        EXPECT_TRUE(drive.IsLink("run"));
        EXPECT_EQ(drive.Mode("script.sh") & 0777, 0755u);
        // The backup is named after the name that was opened, not after the file that the link
        // points to.
        EXPECT_EQ(drive.Exists("run.BAK"), backup);
    }
    EXPECT_EQ(drive.Read("script.sh"), "#!/bin/sh\n##echo one\n");
    EXPECT_EQ(drive.Read("run.BAK"), "#!/bin/sh\n#echo one\n");
    // The backup takes over the mode as well, so a script can still be run from it.
    EXPECT_EQ(drive.Mode("run.BAK") & 0777, 0755u);
    app::GetEditorSettings().setupFlags.Set(app::EditorSetupFlag::MakeBackup, false);
}

TEST_F(EditorWindowTest, ANewTextGetsTheDefaultLineEnd) {
    TEditor& editor = Open("new.sh");
    editor.Text().TypeText("echo");
    // Splitting at the end leaves "echo" and an empty line, which are saved as one line with its
    // line break.
    editor.Text().SplitLine();
    ASSERT_TRUE(editor.SaveFile());
    EXPECT_EQ(drive.Read("new.sh"), "echo\n");
}

TEST_F(EditorWindowTest, ClosingAskesOnlyForChangesAndStaysOpenWhenTheSaveFails) {
    drive.Write("c.txt", "c\n");
    TEditor& editor = Open("c.txt");
    // Nothing has changed yet, so there is no question, and no answer is queued.
    EXPECT_TRUE(editor.Valid(Cmd::Close));
    editor.Text().TypeChar('x');
    // Esc at the question means that the window stays open.
    terminal.Press("Esc");
    EXPECT_FALSE(editor.Valid(Cmd::Close));
    test::FaultyDrive faults;
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    terminal.Press("Enter").Press("Enter");  // yes, save; then the error
    EXPECT_FALSE(editor.Valid(Cmd::Close));
    // "N" gives up the changes, so closing is allowed although writing still fails.
    terminal.Press("N");
    EXPECT_TRUE(editor.Valid(Cmd::Close));
}

TEST_F(EditorWindowTest, KeysAndCtrlSequencesGiveTheirCommands) {
    LoadEditorKeyTable();
    TEditor& editor = Open("keys.txt");
    // The block begins where Ctrl+K b is pressed, at column 2, and ends at column 0 after two
    // steps to the left. It is kept in the order in which it was marked, so its end lies before
    // its beginning. The second key of the sequence is tried both with Ctrl and without.
    terminal.Type("ab").Press("Ctrl+K").Type("b").Press("Left Left").Press("Ctrl+K Ctrl+K");
    Play();
    EXPECT_EQ(editor.Text().block, (TRect({2, 0}, {0, 0})));
    // The cursor is at column 0, so Shift+Right marks the "a", and cutting it leaves "b".
    terminal.Press("Shift+Right Ctrl+X");
    Play();
    EXPECT_EQ(editor.Text().GetLine(0), "b");
    terminal.Press("Ctrl+Z Ctrl+Z");
    Play();
    EXPECT_EQ(editor.Text().GetLine(0), "ab");
}

TEST_F(EditorWindowTest, ReplaceAllGoesOnBehindEachReplacementAndIsUndoneAtOnce) {
    LoadEditorKeyTable();
    drive.Write("r.txt", "aaa\nbab\n");
    TEditor& editor = Open("r.txt");
    // In the dialog "a" is sought, Tab leads to the replacement "aa", and Alt+A replaces without
    // asking.
    terminal.Press("Ctrl+F7").Type("a").Press("Tab").Type("aa").Press("Alt+A");
    // Three hits in "aaa" and one in "bab" make 4. The search has to go on behind the "aa" just
    // put in, or it would find its own replacement again and not come to an end.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("4 replacements")); }).Press("Enter");
    Play();
    EXPECT_EQ(editor.Text().GetLine(0), "aaaaaa");
    EXPECT_EQ(editor.Text().GetLine(1), "baab");
    // One undo takes back the four replacements together, and with them the mark that the text was
    // modified.
    terminal.Press("Ctrl+Z");
    Play();
    EXPECT_EQ(editor.Text().GetLine(0), "aaa");
    EXPECT_EQ(editor.Text().GetLine(1), "bab");
    EXPECT_FALSE(editor.Text().Modified());
}

TEST_F(EditorWindowTest, APromptedReplaceAsksAboutEachHitInTurn) {
    LoadEditorKeyTable();
    TheEditorSearch().ask = true;
    drive.Write("p.txt", "ab ab ab\nab\n");
    TEditor& editor = Open("p.txt");
    terminal.Press("Ctrl+F7").Type("ab").Press("Tab").Type("X").Press("Enter");
    // The four hits are answered with yes, no, yes and Esc. The first and third become "X", the
    // second stays, and Esc ends the search with the hit on the next line unchanged.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Replace this text?")); }).Press("Y");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Replace this text?")); }).Press("N");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Replace this text?")); }).Press("Y");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Replace this text?")); }).Press("Esc");
    Play();
    EXPECT_EQ(editor.Text().GetLine(0), "X ab X");
    EXPECT_EQ(editor.Text().GetLine(1), "ab");
    EXPECT_EQ(editor.Text().LineCount(), 3);
    // The search options are shared by the editors, so `ask` would otherwise carry over into later
    // tests.
    TheEditorSearch() = {};
}

TEST_F(EditorWindowTest, EscClosesAnUnchangedText) {
    LoadEditorKeyTable();
    drive.Write("e.txt", "e\n");
    TEditor& editor = Open("e.txt");
    const auto life = editor.Life();
    terminal.Press("Esc").Then([] {});
    Play();
    EXPECT_TRUE(life.expired());
}

TEST_F(EditorWindowTest, AClosedTextLeavesItsPlaceInTheEditHistoryForTheNextOpening) {
    tui::UiSettings().interfaceOptions.Set(tui::InterfaceOption::EditHistory);
    drive.Write("h.txt", "one\ntwo\nthree\n");
    TEditor& editor = Open("h.txt");
    editor.Text().SetCursor({2, 1});
    editor.Text().marks[3] = {0, 2};
    // Asking whether the text may close is enough to record its place; the window itself is still
    // open when the entry is read.
    ASSERT_TRUE(editor.Valid(Cmd::Close));
    const app::EditHistoryEntry* entry = app::FindEditHistory("C:\\h.txt");
    ASSERT_TRUE(entry);
    // The recorded state is handed over by the caller here, and the new editor takes both its
    // cursor and its marks from it.
    auto window = NewEditorWindow({.path = "C:\\h.txt", .bounds = {0, 0, 80, 23}, .earlier = entry->state});
    auto* again = dynamic_cast<TEditorWindow*>(window.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Editor()->Text().Cursor(), (core::TPoint{2, 1}));
    EXPECT_EQ(again->Editor()->Text().marks[3], (core::TPoint{0, 2}));
}

TEST_F(EditorWindowTest, ABlockWrittenToAFileComesBackAsTheSameLines) {
    drive.Write("src.txt", "one two\nthree four\nfive\n");
    TEditor& editor = Open("src.txt");
    // The end is exclusive: from column 4 of "one two" up to column 5 of the next line gives "two"
    // and "three". No line break is written after the last of them.
    editor.Text().block = {{4, 0}, {5, 1}};
    editor.Text().blockVisible = true;
    terminal.Type("part.txt").Press("Enter");
    editor.WriteBlockFile();
    EXPECT_EQ(drive.Read("part.txt"), "two\nthree");
    editor.Text().SetCursor({0, 2});
    terminal.Type("part.txt").Press("Enter");
    editor.ReadBlockFile();
    EXPECT_EQ(editor.Text().GetLine(2), "two");
    // The file that was read ends without a line break, so its last line runs into the text at the
    // cursor: "three" and "five" become "threefive".
    EXPECT_EQ(editor.Text().GetLine(3), "threefive");
    EXPECT_EQ(editor.Text().lineEndStyle, LineEndStyle::Lf);
}

// A block too large for the memory that is left once ended the program; a cut then also lost the block.
TEST_F(EditorWindowTest, ABlockTooLargeForTheMemoryLeftStaysInTheTextAndOutOfTheClipboard) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    TEditor& editor = OpenLongText();
    const std::int32_t lines = editor.Text().LineCount();
    // The block runs from the very beginning to the empty last line and so covers the whole text.
    editor.Text().block = {{0, 0}, {0, lines - 1}};
    editor.Text().blockVisible = true;
    core::ClipboardLines() = {"held"};
    // In this style the child process runs the test again from its start, instead of going on from
    // a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const tui::CommandId command : {Cmd::Copy, Cmd::Cut, Cmd::EditorBlockToOutside}) {
        // Runs in the child process, where a failed expectation would not reach the parent's
        // results. What was checked is therefore returned as one bool and arrives as the exit
        // code.
        const auto refused = [&] {
            terminal.WaitFor("not enough memory").Press("Enter");
            SendCommand(&editor, command);
            return terminal.Finished() && editor.Text().LineCount() == lines && editor.Text().BlockShown() &&
                   core::ClipboardLines() == std::vector<std::string>{"held"};
        };
        // What a command does to the text happens in the child, so the next command of the loop
        // starts from an unchanged text and clipboard.
        EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "") << Number(command);
    }
}

// Pasting until the memory was full once ended the program, and every change since the last save was lost.
TEST_F(EditorWindowTest, APasteTooLargeForTheMemoryLeftIsRefusedAndTheTextStays) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    drive.Write("notes.txt", "first\nlast\n");
    TEditor& editor = Open("notes.txt");
    editor.Text().TypeText("typed ");
    core::ClipboardLines().assign(100'000, "a line of the clipboard, pasted in once");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refused = [&] {
        terminal.WaitFor("not enough memory").Press("Enter");
        SendCommand(&editor, Cmd::Paste);
        // Three lines are "typed first", "last" and the empty one after the final line break.
        // Still being modified matters too, since the earlier change has not been saved.
        return terminal.Finished() && editor.Text().LineCount() == 3 && editor.Text().GetLine(0) == "typed first" &&
               editor.Text().Modified();
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "");
}

// The room sought for a paste once counted the whole list of lines, so with a long text in little memory even a word
// was refused.
TEST_F(EditorWindowTest, ASmallPasteIntoALongTextIsTakenWhenLittleMemoryIsLeft) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    TEditor& editor = OpenLongText();
    const std::int32_t lines = editor.Text().LineCount();
    core::ClipboardLines() = {"word "};
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto pasted = [&] {
        // Queued so that it would be used up if the message came. The paste has to succeed, so the
        // script must still be waiting afterwards, which is why Finished() is negated below.
        terminal.WaitFor("not enough memory").Press("Enter");
        SendCommand(&editor, Cmd::Paste);
        return !terminal.Finished() && editor.Text().LineCount() == lines &&
               editor.Text().GetLine(0) == "word 0 of many lines of text";
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(pasted), testing::ExitedWithCode(0), "");
}

// Copying or moving a block within the text needs as much room as pasting it, and once ended the program.
TEST_F(EditorWindowTest, ABlockCopiedOrMovedWithTooLittleMemoryLeftIsRefusedAndTheTextStays) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    TEditor& editor = OpenLongText();
    const std::int32_t lines = editor.Text().LineCount();
    editor.Text().block = {{0, 0}, {0, lines - 1}};
    editor.Text().blockVisible = true;
    // The cursor stands at the end of the block, so a copy would go in behind the last marked
    // line.
    editor.Text().SetCursor({0, lines - 1});
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const tui::CommandId command : {Cmd::EditorCopyBlock, Cmd::EditorMoveBlock}) {
        const auto refused = [&] {
            terminal.WaitFor("not enough memory").Press("Enter");
            SendCommand(&editor, command);
            // An unmodified text shows that the command was refused before it changed anything,
            // not halfway through and then repaired.
            return terminal.Finished() && editor.Text().LineCount() == lines && editor.Text().BlockShown() &&
                   editor.Text().GetLine(lines - 2) == "99999 of many lines of text" && !editor.Text().Modified();
        };
        EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "") << Number(command);
    }
}

// A line added to a long text whose list of lines could not grow once ended the program, and every change since the
// last save was lost; the line is refused, and the text, its undo and its marks stay as they were.
TEST_F(EditorWindowTest, ALineThatTheMemoryLeftCannotHoldIsRefusedAndTheTextStays) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    TEditor& editor = OpenLongText();
    // Makes one undo step before the memory is short, for the check at the end.
    editor.Text().TypeText("typed ");
    const std::int32_t lines = editor.Text().LineCount();
    editor.Text().block = {{0, 5}, {0, 7}};
    editor.Text().blockVisible = true;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refused = [&] {
        terminal.WaitFor("not enough memory").Press("Enter");
        SendCommand(&editor, Cmd::EditorEnter);
        if (!terminal.Finished() || editor.Text().LineCount() != lines ||
            editor.Text().GetLine(1) != "1 of many lines of text" || editor.Text().block.a != core::TPoint{0, 5}) {
            return false;
        }
        // The undo has to take back the typing. Had the refused line left a step of its own, that
        // step would be undone first and "typed " would still be there.
        editor.Text().Undo();
        return editor.Text().GetLine(0) == "0 of many lines of text" && editor.Text().LineCount() == lines;
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "");
}

// A save once ran out of memory between making a read-only file writable and making it read-only again, and was
// called a refused change.
TEST_F(EditorWindowTest, ASaveThatTheMemoryLeftCannotHoldSaysTheFileIsNotWrittenAndKeepsItReadOnly) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    std::string text;
    for (int line = 0; line < 100'000; ++line) text += std::to_string(line) + " of many lines of text\n";
    drive.Write("big.txt", text);
    drive.SetMode("big.txt", 0444);
    TEditor& editor = Open("big.txt");
    editor.Text().TypeText("typed ");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refused = [&] {
        // The first Enter agrees to write to the read-only file; the second closes the message,
        // which has to speak of the file and not of a refused change.
        terminal.Press("Enter").WaitFor("Cannot write to the file").Press("Enter");
        SendCommand(&editor, Cmd::EditorSaveText);
        // Too little memory is left to read the file back whole.
        return terminal.Finished() && editor.Text().Modified() &&
               std::filesystem::file_size(drive.HostPath("big.txt")) == text.size() &&
               drive.Names() == std::vector<std::string>{"big.txt"} && (drive.Mode("big.txt") & 0777) == 0444u;
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "");
}

// An undo that the memory left could not hold once lost its step along with the program.
TEST_F(EditorWindowTest, AnUndoThatTheMemoryLeftCannotHoldIsRefusedAndCanBeTriedAgain) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    drive.Write("notes.txt", "first\nlast\n");
    TEditor& editor = Open("notes.txt");
    core::ClipboardLines().assign(100'000, "a line of the clipboard, pasted in once");
    // Pasted while there is enough memory, so what the child runs short on is the undo.
    SendCommand(&editor, Cmd::Paste);
    const std::int32_t lines = editor.Text().LineCount();
    ASSERT_GT(lines, 100'000);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refused = [&] {
        terminal.WaitFor("not enough memory").Press("Enter");
        SendCommand(&editor, Cmd::Undo);
        // The step has to stay on the list after the refusal, as it is the user's way back once
        // there is memory again.
        return terminal.Finished() && editor.Text().LineCount() == lines && editor.Text().CanUndo();
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "");
}

// Text pasted into the terminal is split into lines before it goes in; a long one once ended the program there.
TEST_F(EditorWindowTest, TextPastedIntoTheTerminalThatTheMemoryLeftCannotHoldIsRefused) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    drive.Write("notes.txt", "first\nlast\n");
    TEditor& editor = Open("notes.txt");
    std::string pasted;
    // 200,000 lines of 32 bytes are 6.4 million bytes, built before the memory is limited.
    for (int line = 0; line < 200'000; ++line) pasted += "a line pasted into the terminal\n";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refused = [&] {
        terminal.WaitFor("not enough memory").Press("Enter");
        // Moved into the event, so the text itself does not need room a second time in the memory
        // that is left.
        tui::TEvent event{.what = tui::EventKind::Paste, .info = std::move(pasted)};
        editor.HandleEvent(event);
        return terminal.Finished() && editor.Text().LineCount() == 3 && editor.Text().GetLine(0) == "first";
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "");
}

TEST_F(EditorWindowTest, AFileReadIntoTheTextKeepsItsLongLinesWhole) {
    const std::string longLine(600, 'l');
    drive.Write("part.txt", longLine + "\nshort");
    drive.Write("text.txt", "one\ntwo\n");
    TEditor& editor = Open("text.txt");
    editor.Text().SetCursor({0, 1});
    terminal.Type("part.txt").Press("Enter");
    editor.ReadBlockFile();
    ASSERT_TRUE(editor.SaveFile());
    // The editor holds the line of 600 characters in pieces, but no line break may be written
    // between them. The file read in ends without one, so "short" joins "two".
    EXPECT_EQ(drive.Read("text.txt"), "one\n" + longLine + "\nshorttwo\n");
}

TEST_F(EditorWindowTest, APrintedTextKeepsItsLongLinesWhole) {
    const std::string longLine(600, 'l');
    drive.Write("text.txt", "one\n" + longLine + "\ntwo");
    drive.Write("tmp/keep", "");
    // Sends the spool file to the test drive, where it can be read, and keeps the former directory
    // to put back later.
    const std::string temp = std::exchange(core::Directories().temp, "C:\\tmp\\");
    TEditor& editor = Open("text.txt");
    // The question counts the long line once, although the editor holds it in pieces.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Print 3 lines?")); }).Press("Enter");
    SendCommand(&editor, Cmd::EditorPrintText);
    core::Directories().temp = temp;
    EXPECT_TRUE(terminal.Finished());
    // The print file gets CrLf line ends whatever the text uses, a line end after the last line
    // too, and a form feed to push out the page.
    EXPECT_EQ(drive.Read("tmp/$QV0001$.PRN"), "one\r\n" + longLine + "\r\ntwo\r\n\f");
}

TEST_F(EditorWindowTest, ASpoolFileThatCannotBeMadeOutsideEveryDriveIsNamedAsTheHostNamesIt) {
    // The private temporary directory lies on the host's root, a drive that the user is never shown.
    drive.Write("text.txt", "one\ntwo");
    const std::string temp = std::exchange(core::Directories().temp, "0:\\no-such-spool\\");
    TEditor& editor = Open("text.txt");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Print 2 lines?")); }).Press("Enter");
    // A path beginning with "0:" would mean nothing to the user, so the message names the host's
    // path. The question marks stand where the number of the spool file would be, as no file was
    // made.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("/no-such-spool/$QV????$.PRN")) << terminal.Text(); })
        .Press("Enter");
    SendCommand(&editor, Cmd::EditorPrintText);
    core::Directories().temp = temp;
    EXPECT_TRUE(terminal.Finished());
}

TEST_F(EditorWindowTest, ABlockAddedToAFileLeavesItWholeWhereverTheDiskFillsUp) {
    std::string lines;
    while (lines.size() < 100'000) lines += "line " + std::to_string(lines.size()) + " of the block\n";
    drive.Write("src.txt", lines);
    TEditor& editor = Open("src.txt");
    editor.Text().MarkAll();
    const auto appendBlock = [&] {
        terminal.Type("log.txt").Press("Enter");
        terminal.Then([&] { EXPECT_TRUE(terminal.Shows("exists already")); }).Press("a");
    };
    std::size_t writes = 0;
    {
        // Set up before the FaultyDrive is made, so that this write belongs neither to those
        // counted here nor, in the loop below, to those that fail.
        drive.Write("log.txt", "old\n");
        test::FaultyDrive counter;
        appendBlock();
        editor.WriteBlockFile();
        EXPECT_EQ(drive.Read("log.txt"), "old\n" + lines);
        // This first pass lets the writes succeed and learns how many there are; the loop then
        // makes them fail one at a time, from the first to the last.
        writes = counter.Count(test::FileOp::Write);
    }
    ASSERT_GT(writes, 0u);
    for (std::size_t failing = 0; failing < writes; ++failing) {
        drive.Write("log.txt", "old\n");
        test::FaultyDrive faults;
        faults.FailNth(test::FileOp::Write, failing, host::DosError::DiskFull);
        appendBlock();
        terminal.Then([&] { EXPECT_TRUE(terminal.Shows("The disk is full")); }).Press("Enter");
        editor.WriteBlockFile();
        EXPECT_TRUE(terminal.Finished());
        // The append has to be undone wherever it stopped, so that not even a part of the block
        // stays behind the old line.
        EXPECT_EQ(drive.Read("log.txt"), "old\n") << "write " << failing;
    }
}

TEST_F(EditorWindowTest, ABlockWrittenOverAReadOnlyFileAsksAndLeavesItReadOnly) {
    drive.Write("src.txt", "block\n");
    drive.Write("ro.txt", "old\n");
    drive.SetMode("ro.txt", 0444);
    TEditor& editor = Open("src.txt");
    editor.Text().MarkLine();
    // The "y" agrees to replace the file. The read-only question is a second one, and Esc there
    // must still stop the write.
    terminal.Type("ro.txt").Press("Enter").Press("y");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("read-only")); }).Press("Esc");
    editor.WriteBlockFile();
    EXPECT_EQ(drive.Read("ro.txt"), "old\n");
    terminal.Type("ro.txt").Press("Enter").Press("y").Press("Enter");
    editor.WriteBlockFile();
    EXPECT_EQ(drive.Read("ro.txt"), "block\n");
    EXPECT_EQ(drive.Mode("ro.txt") & 0777, 0444u);
    EXPECT_TRUE(terminal.Finished());
}

TEST_F(EditorWindowTest, AMacroOfTheFilesKindPlaysItsStepsAndSurvivesClosingItsWindow) {
    LoadEditorKeyTable();
    home.Write("start/QV.HGL",
               "FILES *.txt\nMACRO A\nPRINT 'it''s ', 2\nGOTOX 0\nWordRight\nENDMACRO\n"
               "MACRO Q\nPRINT 'x'\nSaveText\n4\nPRINT 'y'\nENDMACRO\nEND\n");
    drive.Write("m.txt", "tail\n");
    TEditor& editor = Open("m.txt");
    ASSERT_EQ(editor.Macros().size(), 2u);
    // The macro is named "A" and asked for as "a", so case does not matter. The doubled quote
    // prints as one, and the 2 prints the text twice. From column 0, WordRight then leads to
    // column 5, the start of the second "it's".
    SendCommand(&editor, Cmd::EditorPlayMacro, std::int64_t{'a'});
    EXPECT_EQ(editor.Text().GetLine(0), "it's it's tail");
    EXPECT_EQ(editor.Text().Cursor(), (core::TPoint{5, 0}));
    const auto life = editor.Life();
    // The "x" goes in at column 5 and is saved. The macro has a step left when its editor is gone,
    // so the player may not touch the editor any more.
    SendCommand(&editor, Cmd::EditorPlayMacro, std::int64_t{'Q'});  // saves, closes, and types no more
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(drive.Read("m.txt"), "it's xit's tail\n");
}

TEST_F(EditorWindowTest, AKeyThatNamesNoMacroAfterCtrlPDoesItsOwnWork) {
    LoadEditorKeyTable();
    drive.Write("p.txt", "play\n");
    TEditor& editor = Open("p.txt");
    const auto life = editor.Life();
    // After Ctrl+P the next key is taken as the name of a macro. End names none, so it moves the
    // cursor to column 4, the end of "play".
    terminal.Press("Ctrl+P End");
    Play();
    EXPECT_EQ(editor.Text().Cursor(), (core::TPoint{4, 0}));
    terminal.Press("Ctrl+P Esc");  // gives up, and does not close the window
    Play();
    ASSERT_FALSE(life.expired());
    terminal.Press("Ctrl+P F10");  // a key of the status line closes the window
    Play();
    EXPECT_TRUE(life.expired());
}

TEST_F(EditorWindowTest, ABracketFindsItsPartnerAcrossLinesAndNestedPairs) {
    drive.Write("b.txt", "f(a(b)c)\n(x\n\n)\n");
    TEditor& editor = Open("b.txt");
    // In "f(a(b)c)" the bracket at column 1 belongs to the one at column 7, and the pair at 3 and
    // 5 is passed over. The pair in the lines below has an empty line between its halves. Column 2
    // is a letter, so the cursor stays there.
    const std::vector<std::pair<core::TPoint, core::TPoint>> cases{
        {{1, 0}, {7, 0}}, {{7, 0}, {1, 0}}, {{3, 0}, {5, 0}}, {{0, 1}, {0, 3}}, {{0, 3}, {0, 1}}, {{2, 0}, {2, 0}}};
    for (const auto& [from, to] : cases) {
        editor.Text().SetCursor(from);
        SendCommand(&editor, Cmd::EditorMatchPair);
        EXPECT_EQ(editor.Text().Cursor(), to);
    }
}

TEST_F(EditorWindowTest, AFailedSaveOfAReadOnlyFileLeavesItReadOnlyAndWhole) {
    drive.Write("ro.txt", "abc\n");
    drive.SetMode("ro.txt", 0444);
    TEditor& editor = Open("ro.txt");
    editor.Text().TypeChar('x');
    test::FaultyDrive faults;
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    terminal.Press("Enter").Press("Enter");  // write all the same; then the error
    EXPECT_FALSE(editor.SaveFile());
    // The protection was lifted for the write, so it has to come back on the way through the error
    // as well.
    EXPECT_EQ(drive.Mode("ro.txt") & 0777, 0444u);
    EXPECT_EQ(drive.Read("ro.txt"), "abc\n");
    EXPECT_FALSE(drive.Exists("ro.BAK"));
}

TEST_F(EditorWindowTest, TheEditedFileIsLockedWhereTheSetupAsks) {
    app::GetEditorSettings().setupFlags.Set(app::EditorSetupFlag::LockFile);
    drive.Write("l.txt", "l\n");
    TEditor& editor = Open("l.txt");
    const auto locked = [] {
        auto other = core::OpenFile("C:\\l.txt", core::OpenMode::Read);
        // True only if the file can still be opened for reading but a second lock on it is
        // refused.
        return other && !(*other)->Lock();
    };
    EXPECT_TRUE(locked());
    editor.Text().TypeChar('x');
    ASSERT_TRUE(editor.SaveFile());
    // Asked again because saving writes the file anew, and the lock has to be held afterwards as
    // well.
    EXPECT_TRUE(locked());
    app::GetEditorSettings().setupFlags.Set(app::EditorSetupFlag::LockFile, false);
}

TEST_F(EditorWindowTest, SavingTheProgramsQvIniAppliesItAtOnce) {
    home.Write("start/QV.INI", "[Editor]\nFastBookmark=1\n");
    auto window = TEditorWindow::Open(TRect(0, 0, 80, 23), EditorRole::File, app::GetIniFileName());
    ASSERT_TRUE(window);
    TEditor& editor = *window->Editor();
    program.InsertWindow(std::move(window));
    // "FastBookmark=1" has 14 characters, so this is the end of the second line; Backspace removes
    // the "1" and a "0" takes its place.
    editor.Text().SetCursor({14, 1});
    editor.Text().DeleteBackChar();
    editor.Text().TypeChar('0');
    ASSERT_TRUE(editor.SaveFile());
    EXPECT_FALSE(app::GetEditorSettings().fastBookmark);
    app::GetEditorSettings().fastBookmark = true;
}

TEST_F(EditorWindowTest, AStoredWindowComesBackWithItsTextReadAgainAndItsPlace) {
    drive.Write("s.txt", "one\ntwo\nthree\n");
    TEditor& editor = Open("s.txt");
    editor.Text().SetCursor({1, 2});
    editor.Text().marks[2] = {0, 1};
    // The file itself has plain Lf line ends, so CrLf after loading can come only from the stored
    // window.
    editor.Text().lineEndStyle = LineEndStyle::CrLf;
    // The command goes on to the next drawing mode, so sending it twice gives the double lines
    // checked below.
    SendCommand(&editor, Cmd::EditorLineDrawing);
    SendCommand(&editor, Cmd::EditorLineDrawing);
    core::TMemoryStream stream;
    stream.Put(editor.owner);
    // The file grows after the window was stored. The five lines counted later, four and the empty
    // last one, show that the text is read from the file and not from the stream.
    drive.Write("s.txt", "one\ntwo\nthree\nfour\n");
    const std::int64_t size = stream.GetSize();
    stream.Seek(0);
    const std::vector<std::uint8_t> bytes = stream.ReadBytes(size);
    // A second stream made from the bytes alone shows that loading needs nothing that the first
    // one kept in memory.
    core::TMemoryStream again;
    again.Write(bytes);
    again.Seek(0);
    std::unique_ptr<TEditorWindow> window = again.Get<TEditorWindow>();
    ASSERT_TRUE(window);
    TEditorWindow* shown = program.InsertWindow(std::move(window));
    ASSERT_TRUE(shown);
    TEditor& loaded = *shown->Editor();
    EXPECT_EQ(loaded.Text().LineCount(), 5);
    EXPECT_EQ(loaded.Text().Cursor(), (core::TPoint{1, 2}));
    EXPECT_EQ(loaded.Text().marks[2], (core::TPoint{0, 1}));
    EXPECT_EQ(loaded.Text().lineEndStyle, LineEndStyle::CrLf);
    EXPECT_EQ(loaded.DrawingMode(), LineDrawMode::Double);
    EXPECT_EQ(loaded.FileName(), "C:\\s.txt");
}

TEST_F(EditorWindowTest, AKeywordFindsItsPartnerAndScrollKeysMarkToTheEnds) {
    drive.Write("k.pas", "begin\n  case x of\n  end;\n  repeat until y\nend.\n");
    TEditor& editor = Open("k.pas");
    const std::vector<std::pair<core::TPoint, core::TPoint>> cases{
        {{2, 0}, {0, 4}}, {{0, 4}, {0, 0}}, {{3, 1}, {2, 2}}, {{4, 3}, {9, 3}}, {{10, 3}, {2, 3}}};
    for (const auto& [from, to] : cases) {
        editor.Text().SetCursor(from);
        SendCommand(&editor, Cmd::EditorMatchPair);
        EXPECT_EQ(editor.Text().Cursor(), to) << from.x << "," << from.y;
    }
    LoadEditorKeyTable();
    editor.Text().SetCursor({1, 2});
    terminal.Press("Ctrl+Shift+Down");
    Play();
    EXPECT_EQ(editor.Text().block, (core::TRect({0, 2}, {0, 5})));
}

TEST_F(EditorWindowTest, APartnerFartherThanTheSettingSaysIsSoughtOnlyWhenTheUserSaysSo) {
    drive.Write("far.pas", "begin\n\n\n\nend.\n");
    TEditor& editor = Open("far.pas");
    // The partner is 4 lines away, farther than these 2, so the question comes before the search
    // goes on. "N" leaves the cursor where it was.
    app::GetEditorSettings().fastSearchDeep = 2;
    const std::pair<const char*, core::TPoint> cases[] = {{"N", {0, 0}}, {"Y", {0, 4}}};
    for (const auto& [answer, to] : cases) {
        editor.Text().SetCursor({0, 0});
        terminal.Then([&] { EXPECT_TRUE(terminal.Shows("far away")); }).Press(answer);
        SendCommand(&editor, Cmd::EditorMatchPair);
        EXPECT_EQ(editor.Text().Cursor(), to) << answer;
    }
    app::GetEditorSettings().fastSearchDeep = 0;
}

TEST_F(EditorWindowTest, TheCommandsThatAnEditorDisabledComeBackWhenItCloses) {
    drive.Write("c.txt", "c\n");
    TEditor& editor = Open("c.txt");
    editor.UpdateCommands();
    // A text without changes or a block has nothing to undo or copy. The enabled commands are
    // shared by the whole program, so they would stay disabled for the other windows if the
    // closing editor did not give them back.
    EXPECT_FALSE(tui::CommandEnabled(Cmd::Undo));
    EXPECT_FALSE(tui::CommandEnabled(Cmd::Copy));
    ASSERT_TRUE(editor.Valid(Cmd::Close));
    static_cast<tui::TWindow*>(editor.owner)->Close();
    terminal.Then([] {});
    Play();
    EXPECT_TRUE(tui::CommandEnabled(Cmd::Undo));
    EXPECT_TRUE(tui::CommandEnabled(Cmd::Copy));
}

TEST_F(EditorWindowTest, DraggingTheMouseMarksABlock) {
    drive.Write("m.txt", "hello world\nsecond\n");
    TEditor& editor = Open("m.txt");
    const core::TPoint origin = editor.MakeGlobal({0, 0});
    // Pressed at the first cell, moved with the button held, then released, as no button is given.
    // The cell under the release is not part of the block, so columns 0 to 4 give "hello".
    terminal.Mouse(origin.x, origin.y, host::MouseButton::Left)
        .Mouse(origin.x + 5, origin.y, host::MouseButton::Left)
        .Mouse(origin.x + 5, origin.y, {});
    Play();
    EXPECT_EQ(editor.Text().block, (core::TRect({0, 0}, {5, 0})));
    EXPECT_EQ(editor.Text().GetBlockLines(), std::vector<std::string>{"hello"});
}

TEST_F(EditorWindowTest, ACopyOfSomethingElseIsEditedWithoutAName) {
    drive.Write("copy.txt", "\xCF\xF0\xE8\n");
    auto window = NewEditorWindow({.path = "C:\\copy.txt", .unnamed = true, .bounds = {0, 0, 80, 23}, .codePage = 2});
    auto* editorWindow = dynamic_cast<TEditorWindow*>(window.get());
    ASSERT_TRUE(editorWindow);
    // Without a name, a save cannot go back into the file that the text was read from.
    EXPECT_EQ(editorWindow->Editor()->FileName(), "");
    // The bytes in the file are three Cyrillic letters in Windows-1251; the editor holds the same
    // letters in code page 866.
    EXPECT_EQ(editorWindow->Editor()->Text().GetLine(0), "\x8F\xE0\xA8");
}

TEST_F(EditorWindowTest, TheViewerTakesTheEditorsPlaceAtTheSameTopLineAndTheEditorComesBackThere) {
    // The viewer and the editor open each other through these entries, so both are set before
    // either command is sent.
    app::FileTools().newViewer = NewViewerWindow;
    app::FileTools().newEditor = NewEditorWindow;
    std::string text = std::string(600, 'x') + "\n";  // a line that the editor holds in three pieces
    for (int line = 2; line <= 60; ++line) text += "line " + std::to_string(line) + "\n";
    drive.Write("v.txt", text);
    TEditor& editor = Open("v.txt");
    ASSERT_EQ(editor.Text().GetLine(3), "line 2");
    const auto life = editor.Life();
    editor.SetDelta({0, 22});  // "line 21"
    editor.Text().SetCursor({0, 22});
    SendCommand(editor.owner, Cmd::EditorToViewer);
    Play();
    EXPECT_TRUE(life.expired());
    auto* viewer = desktop.Find<TViewerWindow>();
    ASSERT_NE(viewer, nullptr);
    const auto top = terminal.Find("line 21");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->y, 2) << terminal.Text();  // the first row inside the frame

    SendCommand(viewer, Cmd::EditFile);
    Play();
    auto* again = desktop.Find<TEditorWindow>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Editor()->Text().GetLine(again->Editor()->Text().Cursor().y), "line 21");
    EXPECT_EQ(again->Editor()->Delta().y, 22);  // at the top, with the lines that follow it
}

TEST_F(EditorWindowTest, AltRightIndentsTheBlockOnlyWithoutNumLock) {
    LoadEditorKeyTable();
    drive.Write("n.txt", "a\nb\n");
    TEditor& editor = Open("n.txt");
    editor.Text().MarkAll();
    // Scan code 4D is both the right arrow and the 6 of the number pad, so NumLock has to decide
    // whether the key is the command.
    const host::KeyStroke altRight{0x4D, host::Key::AltRight, {host::Modifier::Alt, host::Modifier::NumLock}};
    terminal.Send(altRight);
    Play();
    EXPECT_EQ(editor.Text().GetLine(0), "a");
    terminal.Send(host::KeyStroke{0x4D, host::Key::AltRight, {host::Modifier::Alt}});
    Play();
    EXPECT_EQ(editor.Text().GetLine(0), " a");
}

using core::ClipboardLines;
using core::ClipboardStream;

TEST_F(EditorWindowTest, TheBlockGoesToTheOutsideClipboardWithoutTouchingTheClipboardFile) {
    drive.Write("o.txt", "one\ntwo\n");
    TEditor& editor = Open("o.txt");
    // Put there beforehand, so that any write to the clipboard file would show.
    ClipboardStream() = "kept";
    editor.Text().MarkLine();
    SendCommand(editor.owner, Cmd::EditorBlockToOutside);
    Play();
    // The marked line includes its line break, which makes an empty second line.
    EXPECT_EQ(ClipboardLines(), (core::ClipLines{"one", ""}));
    EXPECT_EQ(ClipboardStream(), "kept");
    SendCommand(editor.owner, Cmd::EditorGiveOutside);
    Play();
    EXPECT_NE(ClipboardStream().find("one"), std::string::npos);  // the clipboard file takes it too
}

TEST_F(EditorWindowTest, CtrlUJumpsToTheEdgeOfTheWordOrOfTheSeparatorsAtTheCursor) {
    LoadEditorKeyTable();
    drive.Write("u.txt", "alpha,  beta\n");
    TEditor& editor = Open("u.txt");
    // "alpha" ends at column 5, the separators fill 5 to 7, and "beta" ends at 12. From 1 the jump
    // goes to the end of the word, and from 7 back to where the separators start. At 5 and 12 the
    // cursor is on an edge already and stays.
    constexpr std::pair<int, int> kJumps[] = {{1, 5}, {7, 5}, {5, 5}, {9, 12}, {12, 12}};
    for (const auto& [from, to] : kJumps) {
        editor.Text().SetCursor({from, 0});
        terminal.Press("Ctrl+U");
        Play();
        EXPECT_EQ(editor.Text().Cursor().x, to) << "from " << from;
    }
}

TEST_F(EditorWindowTest, TheClipboardWindowsChangesAreWhatTheNextPasteGivesWithTheOutsideClipboardOn) {
    app::GetSystemSettings().flags.Set(app::SystemFlag::OutsideClipboard);
    core::ClipboardStream().clear();
    core::ClipboardLines() = {"before"};
    // Puts "before" both into the program's clipboard and into the outside one, so the two agree
    // before the edit.
    core::CopyLinesToClipboard(core::ClipboardLines());
    core::CopyClipboardToWindows();
    auto window = TEditorWindow::Open(TRect(0, 0, 80, 23), EditorRole::Clipboard, {});
    ASSERT_TRUE(window);
    TEditor& clipboard = *window->Editor();
    clipboard.Text().SetCursor({6, 0});
    clipboard.Text().TypeText(" and after");
    ASSERT_TRUE(clipboard.SaveFile());
    // With the setting on, a paste takes its lines from outside first. Had the save not gone there
    // too, this would bring back "before" and lose the edit.
    core::PasteFromWindows(true);
    EXPECT_EQ(core::ClipboardLines(), (core::ClipLines{"before and after"}));
    app::GetSystemSettings().flags.Clear(app::SystemFlag::OutsideClipboard);
}

TEST_F(EditorWindowTest, TheClipboardWindowEditsTheRecordOfClipsAndSavesItAsTheOnlyOne) {
    core::TheClipboard() = {};
    core::CopyLinesToClipboard({"old", ""});
    core::CopyLinesToClipboard({"", "new"});
    core::ClipboardLines() = {"", "new"};
    auto window = TEditorWindow::Open(TRect(0, 0, 80, 23), EditorRole::Clipboard, {});
    ASSERT_TRUE(window);
    TEditor& clipboard = *window->Editor();
    // The two clips have two lines each, and the window shows them one after the other as a single
    // text.
    ASSERT_EQ(clipboard.Text().LineCount(), 4);
    EXPECT_EQ(clipboard.Text().GetLine(0), "old");
    EXPECT_EQ(clipboard.Text().GetLine(3), "new");
    clipboard.Text().SetCursor({0, 1});
    clipboard.Text().TypeText("x");
    ASSERT_TRUE(clipboard.SaveFile());
    EXPECT_EQ(core::ClipboardStreamToLines(), (core::ClipLines{"old", "x", "", "new"}));
    // Each line is stored as its length and its characters: 3 and "old", 1 and "x", 0 for the
    // empty line, 3 and "new", with a zero at the end. The length 12 is given because the string
    // would otherwise stop at the first zero byte.
    EXPECT_EQ(core::ClipboardStream(), std::string("\3old\1x\0\3new\0", 12));

    // Typing on past the last column makes one line of the clip.
    clipboard.Text().SetCursor({0, 2});
    // 300 characters are more than the 255 that one length byte can count, and they still have to
    // come back as one line.
    clipboard.Text().TypeText(std::string(300, 'y'));
    ASSERT_TRUE(clipboard.SaveFile());
    EXPECT_EQ(core::ClipboardLines(), (core::ClipLines{"old", "x", std::string(300, 'y'), "new"}));
}

TEST_F(EditorWindowTest, AMacroMovesTheCursorAndSetsTheInsertModeByName) {
    LoadEditorKeyTable();
    home.Write("start/QV.HGL",
               "FILES *.txt\nMACRO M\nMoveDown\nMoveRight, 2\nInsertOff\nPRINT 'XY'\nInsertOn\n"
               "MoveLeft\nMoveUp\nPRINT '-'\nENDMACRO\nEND\n");
    drive.Write("k.txt", "abcd\nefgh\n");
    TEditor& editor = Open("k.txt");
    // From the start the cursor goes to column 2 of "efgh", where "XY" replaces "gh" because
    // inserting is off. With inserting on again, it goes left to column 3 and up, and the "-" goes
    // in before the "d".
    SendCommand(&editor, Cmd::EditorPlayMacro, std::int64_t{'M'});
    EXPECT_EQ(editor.Text().GetLine(0), "abc-d");
    EXPECT_EQ(editor.Text().GetLine(1), "efXY");
    EXPECT_TRUE(editor.Text().insertMode);
}

TEST_F(EditorWindowTest, TheWindowListKnowsAnEditorByItsTitle) {
    drive.Write("t.txt", "t\n");
    TEditor& editor = Open("t.txt");
    EXPECT_EQ(SendCommand(editor.owner, Cmd::GetWindowTitle).Text(), "Edit - C:\\t.txt");
}

}  // namespace
}  // namespace editor
