/*
 * Checks the notes pad on two levels: what InsertJotterixDate does to a bare TEditorText, and how
 * OpenJotterixWindow behaves on the desktop, over a message box and while its own menu is open.
 * The window tests first queue keys and checks on the scripted terminal and then make the call
 * that uses them up, so the order of the queue has to match the order in which the windows ask for
 * input. What was saved is judged by start/Jotterix.QV in the test's home.
 */
#include "editor/edit/notes_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/edit/editor_window.h"
#include "editor/edit/key_table.h"
#include "resources/tui/commands.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/tui/tui_test.h"
#include "tui/program/message_box.h"
#include "tui/views/group.h"

#include "tests/editor/text/text_lines.h"

namespace editor {
namespace {

using fixture::Lines;

// The second call finds a separator with nothing typed below it and gives that one the later date.
// The four lines are the note, a blank line, the separator and the empty line where the cursor
// waits.
TEST(JotterixTest, OpeningTwiceWithoutNotesLeavesOneSeparatorWithTheLaterDate) {
    TEditorText text;
    text.TypeText("a note");
    InsertJotterixDate(text, "01.02.2026 10:00:00");
    InsertJotterixDate(text, "01.02.2026 11:30:00");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a note");
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(lines[2].find("< 01.02.2026 11:30:00 >"), std::string::npos);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(text.Cursor(), (core::TPoint{0, 3}));

    text.TypeText("more");
    InsertJotterixDate(text, "02.02.2026 09:00:00");
    EXPECT_EQ(text.LineCount(), 7);
    EXPECT_NE(text.GetLine(2).find("11:30:00"), std::string::npos);  // it has notes now
}

TEST(JotterixTest, WithoutTheDateOnlyAnEmptyLineIsAdded) {
    // The setting is shared by the whole process, so the test turns it back on at its end.
    app::GetEditorSettings().jotterixInsertDate = false;
    TEditorText text;
    text.TypeText("x");
    InsertJotterixDate(text, "01.02.2026 10:00:00");
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"x", ""}));
    app::GetEditorSettings().jotterixInsertDate = true;
}

class NotesWindowTest : public test::TuiTest {
protected:
    NotesWindowTest() {
        RegisterEditorTypes();
        LoadEditorKeyTable();
    }

    // Opens the notes pad from inside a message box, types a note there and closes both.
    void NoteOverAMessageBox(std::string_view note) {
        // MessageBoxStr returns only when the box closes, so all that happens over it is queued
        // beforehand. OpenJotterixWindow then runs nested inside the box: it uses up the note, the
        // checks and the Esc, and leaves the Enter for the box.
        terminal.Then([&] {
            const tui::TView* box = tui::TheTopView();
            terminal.Type(note).Then([&] {
                EXPECT_NE(dynamic_cast<TEditorWindow*>(tui::TheTopView()), nullptr);
                EXPECT_TRUE(terminal.Shows("Jotterix"));
            });
            terminal.Press("Esc Enter");  // the Enter is the box's
            OpenJotterixWindow();
            EXPECT_EQ(tui::TheTopView(), box);
        });
        EXPECT_EQ(tui::MessageBoxStr("A question", {}, tui::kInformationBox), Cmd::Ok);
    }
};

TEST_F(NotesWindowTest, OverADialogTheNotesPadRunsInFrontAndSavesWhenItCloses) {
    NoteOverAMessageBox("first note");
    EXPECT_NE(home.Read("start/Jotterix.QV").find("first note"), std::string::npos);
    EXPECT_EQ(desktop.Find<TEditorWindow>(), nullptr);  // it was made for the dialog alone
}

TEST_F(NotesWindowTest, ANotesPadOnTheDesktopRunsOverADialogAndGoesBackThere) {
    OpenJotterixWindow();
    auto* window = desktop.Find<TEditorWindow>();
    ASSERT_NE(window, nullptr);
    NoteOverAMessageBox("second note");
    EXPECT_EQ(desktop.Find<TEditorWindow>(), window);
    EXPECT_EQ(desktop.current, window);
    EXPECT_NE(home.Read("start/Jotterix.QV").find("second note"), std::string::npos);
}

TEST_F(NotesWindowTest, ANotesPadThatCannotBeWrittenAsksAndClosesWhenTheChangesAreGivenUp) {
    OpenJotterixWindow();
    auto* window = desktop.Find<TEditorWindow>();
    ASSERT_NE(window, nullptr);
    window->Editor()->Text().TypeText("lost note");
    test::FaultyDrive faults("Z");
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    // Each attempt to close shows the error first and the question second. Esc at the question
    // keeps the window open; in the second attempt "n" lets it close without a file.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("The disk is full")); }).Press("Enter");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Save it?")); }).Press("Esc");
    EXPECT_FALSE(window->Valid(Cmd::Quit));
    terminal.Press("Enter").Then([&] { EXPECT_TRUE(terminal.Shows("Save it?")); }).Press("n");
    EXPECT_TRUE(window->Valid(Cmd::Quit));
    EXPECT_FALSE(home.Exists("start/Jotterix.QV"));
}

TEST_F(NotesWindowTest, OpenedFromItsOwnMenuTheNotesPadLeavesTheMenuOpen) {
    OpenJotterixWindow();
    auto* window = desktop.Find<TEditorWindow>();
    ASSERT_NE(window, nullptr);
    terminal.Press("F9 Down").Then([&] {
        ASSERT_TRUE(terminal.Shows("Save as"));
        OpenJotterixWindow();
        EXPECT_EQ(window->owner, &desktop);
    });
    terminal.Press("Esc").Then([&] { EXPECT_FALSE(terminal.Shows("Save as")); });
    Play();
    EXPECT_EQ(desktop.current, window);
}

}  // namespace
}  // namespace editor
