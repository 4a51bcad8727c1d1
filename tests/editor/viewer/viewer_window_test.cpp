/*
 * Tests the viewer in its window against files on a test drive: searching, bookmarks, hex edits
 * and saving them, temporary copies, copying to a file, and files that are huge or change while
 * shown. Commands and keys go in, and the viewer's fields, the terminal text and the bytes on the
 * drive are compared. Dialogs wait for input, so their keys are queued before the call that opens
 * them. SaveChanges returns true when the edits are still unsaved and the caller must stop, and
 * false when it may go on.
 */
#include "editor/viewer/viewer_window.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "app/run/pending_open.h"
#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "resources/app/open.h"
#include "resources/editor/common.h"
#include "resources/editor/viewer.h"
#include "resources/tui/commands.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/tui/tui_test.h"
#include "tui/views/group.h"
#include "tui/views/view.h"

namespace editor {
namespace {

class ViewerWindowTest : public test::TuiTest {
protected:
    TFileViewer& Open(std::string_view name, DisplayMode mode = DisplayMode::Text) {
        auto* window =
            program.InsertWindow(std::make_unique<TViewerWindow>(ViewerSource{"C:\\" + std::string(name)}, mode));
        EXPECT_TRUE(window);
        // The program owns the window and the window its viewer, so the reference ends with the
        // window.
        return *window->Viewer();
    }
};

TEST_F(ViewerWindowTest, SearchFindsTextAcrossTheWindowsBorderAndFarBeyond) {
    std::string text(100000, '.');
    text.replace(32766, 6, "needle");
    // Upper case on purpose: the lower-case search text has to find it as well.
    text.replace(90000, 6, "NEEDLE");
    drive.Write("big.txt", text);
    TFileViewer& viewer = Open("big.txt");
    ViewerSearch() = {.text = "needle"};
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    // foundPos is one past the start of the hit, here 32767, so that searching again does not find
    // the same hit.
    EXPECT_EQ(viewer.foundPos - 1, 32766);
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    EXPECT_EQ(viewer.foundPos - 1, 90000);
    // Nothing more: a message, and the next search starts again from the top line.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("not found")); }).Press("Enter");
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    // A negative foundPos means there is no last hit to go on from.
    EXPECT_LT(viewer.foundPos, 0);
}

TEST_F(ViewerWindowTest, ASearchThatTurnsFindsTheHitNextToTheLastOne) {
    drive.Write("abc.txt", "ab ab ab ab");
    TFileViewer& viewer = Open("abc.txt");
    ViewerSearch() = {.text = "ab"};
    // Where each search leaves its next start: one past a hit forward, one short of its end backward.
    const struct {
        tui::CommandId command;
        std::int64_t next;
    } steps[] = {{Cmd::ViewerSearchAgain, 1}, {Cmd::ViewerSearchAgain, 4}, {Cmd::ViewerSearchBack, 1},
                 {Cmd::ViewerSearchAgain, 4}, {Cmd::ViewerSearchAgain, 7}, {Cmd::ViewerSearchBack, 4},
                 {Cmd::ViewerSearchBack, 1}};
    for (const auto& step : steps) {
        SendCommand(&viewer, step.command);
        EXPECT_EQ(viewer.foundPos, step.next);
    }
}

TEST_F(ViewerWindowTest, BookmarksAndGoingToALine) {
    std::string text;
    for (int line = 1; line <= 100; ++line) text += "line " + std::to_string(line) + "\n";
    drive.Write("lines.txt", text);
    TFileViewer& viewer = Open("lines.txt");
    // The bookmark commands are numbered in a row, so adding 2 gives the third, kept in slot 2.
    const tui::CommandId setThird = Cmd::SetBookmark1 + 2;
    viewer.LinesForward(10);
    // Nine lines of 7 bytes and one of 8 come before it, so this is byte 71.
    const std::int64_t eleventh = viewer.ShownPosition();
    SendCommand(&viewer, setThird);
    EXPECT_EQ(viewer.bookmarks[2].position, eleventh);
    // Set again at the same place, it is cleared.
    SendCommand(&viewer, setThird);
    EXPECT_LT(viewer.bookmarks[2].position, 0);
    SendCommand(&viewer, setThird);
    // Elsewhere, it moves only when the user agrees.
    viewer.LinesForward(10);
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("bookmark")); }).Press("Esc");
    SendCommand(&viewer, setThird);
    EXPECT_EQ(viewer.bookmarks[2].position, eleventh);

    terminal.Type("1").Press("Enter");
    SendCommand(&viewer, Cmd::GoToPlace);
    EXPECT_EQ(viewer.ShownPosition(), 0);
    EXPECT_TRUE(terminal.Row(2).find("line 1 ") != std::string::npos) << terminal.Row(2);
    SendCommand(&viewer, Cmd::GoToBookmark1 + 2);
    EXPECT_EQ(viewer.ShownPosition(), eleventh);
    terminal.Type("250").Press("Enter");
    SendCommand(&viewer, Cmd::GoToPlace);
    EXPECT_EQ(viewer.ShownPosition(), eleventh);
}

TEST_F(ViewerWindowTest, TwoTypedBytesAreWrittenBackAndNothingElse) {
    drive.Write("data.bin", std::string(64, 'x'));
    TFileViewer& viewer = Open("data.bin", DisplayMode::Hex);
    // Two hex digits make one byte. The Rights lead on to byte 2, so byte 1 must keep its x.
    terminal.Type("41").Press("Right Right").Type("42");
    Play();
    EXPECT_TRUE(viewer.modified);
    terminal.Press("Enter");  // yes, save
    EXPECT_FALSE(viewer.SaveChanges());
    std::string expected(64, 'x');
    expected[0] = 'A';
    expected[2] = 'B';
    EXPECT_EQ(drive.Read("data.bin"), expected);
}

TEST_F(ViewerWindowTest, AReadOnlyFileTakesTheEditAndStaysReadOnly) {
    drive.Write("ro.bin", std::string(16, 'x'));
    drive.SetMode("ro.bin", 0444);
    TFileViewer& viewer = Open("ro.bin", DisplayMode::Hex);
    terminal.Type("41");
    Play();
    terminal.Press("Enter");
    EXPECT_FALSE(viewer.SaveChanges());
    EXPECT_EQ(drive.Read("ro.bin"), "A" + std::string(15, 'x'));
    // The mask leaves only the permission bits. They must be the same after the save as before,
    // though the byte has been written.
    EXPECT_EQ(drive.Mode("ro.bin") & 0777, 0444u);
}

TEST_F(ViewerWindowTest, CancelKeepsTheEditsAndTheFileAsTheyAre) {
    // Large enough that the end of the file lies outside the part held in the buffer.
    drive.Write("data.bin", std::string(100000, 'x'));
    TFileViewer& viewer = Open("data.bin", DisplayMode::Hex);
    terminal.Type("41");
    Play();
    // A jump to the end would read another part of the file over the edit: cancelled, nothing moves.
    terminal.Press("Ctrl+PgDn").Then([&] { EXPECT_TRUE(terminal.Shows("Save the changes?")); }).Press("Esc");
    Play();
    EXPECT_EQ(viewer.ShownPosition(), 0);
    terminal.Press("Esc");
    // The answer Esc stops the caller: the edit stays in the buffer, still marked as modified, and
    // the drive keeps the old bytes.
    EXPECT_TRUE(viewer.SaveChanges());
    EXPECT_TRUE(viewer.modified);
    EXPECT_EQ(viewer.buffer[0], 0x41);
    EXPECT_EQ(drive.Read("data.bin"), std::string(100000, 'x'));
}

TEST_F(ViewerWindowTest, CancelledMovesLeaveTheHexCursorInsideTheEditedWindow) {
    drive.Write("data.bin", std::string(100000, 'x'));
    TFileViewer& viewer = Open("data.bin", DisplayMode::Hex);
    ASSERT_TRUE(viewer.SetPosition(50000));
    // The buffer must begin exactly at the place shown, so that any step back needs bytes from
    // before it and has to ask first.
    ASSERT_EQ(viewer.bufPos, 50000);
    terminal.Type("41");
    Play();
    // Each would read another part of the file over the edit; the user keeps the edit on the screen.
    for (const char* key : {"Ctrl+Left", "PgUp", "Ctrl+PgUp"}) {
        terminal.Press(key).Then([&] { EXPECT_TRUE(terminal.Shows("Save the changes?")) << key; }).Press("Esc");
        Play();
        EXPECT_EQ(viewer.bufPos, 50000) << key;
        EXPECT_EQ(viewer.top, 0) << key;
    }
    EXPECT_TRUE(viewer.modified);
    EXPECT_EQ(viewer.buffer[0], 0x41);
    // 50000 is C350 in hex; 41 is the edited byte and 78 the x after it.
    EXPECT_TRUE(terminal.Shows("0000C350: 41 78")) << terminal.Row(2);
}

TEST_F(ViewerWindowTest, OnlyATemporaryCopyOfOurOwnIsErasedWhenTheViewerCloses) {
    struct Case {
        ViewerSource source;
        const char* hostPath;
        bool erased;
    };
    drive.Write("a", "keep");
    drive.Write("a|b", "keep");
    home.Write("temp/theirs", "keep");
    home.Write("temp/ours", "copy");
    // Adopting is what makes the copy ours. It has to come before the viewer closes.
    app::AdoptTempCopy("Z:\\temp\\ours");
    // The flag in the source is not enough to erase a file: theirs carries it too but was not
    // adopted, and stays. The second name is written in pieces because a hex escape takes in all
    // hex digits that follow it, and "7C" must not become part of \xFD. On the host that file is
    // called "a|b".
    const Case cases[] = {
        {{"C:\\a", "C:\\b"}, "a", false},
        {{"C:\\a\xFD"
          "7C"
          "b"},
         "a|b",
         false},
        {{"Z:\\temp\\theirs", "C:\\x.zip:\\theirs", true}, "temp/theirs", false},
        {{"Z:\\temp\\ours", "C:\\x.zip:\\ours", true}, "temp/ours", true},
    };
    for (const Case& c : cases) {
        auto* window = program.InsertWindow(std::make_unique<TViewerWindow>(c.source, DisplayMode::Text));
        ASSERT_TRUE(window) << c.hostPath;
        window->Destroy();
        // Destroy leaves the deletion to this call, so the drive is examined only after it.
        tui::DeleteDestroyedViews();
        const bool there = c.source.fileName.starts_with("Z:") ? home.Exists(c.hostPath) : drive.Exists(c.hostPath);
        EXPECT_EQ(there, !c.erased) << c.hostPath;
    }
    // The second name begins like this file's, which must not be touched in its place.
    EXPECT_EQ(drive.Read("a"), "keep");
}

TEST_F(ViewerWindowTest, AViewerThatShowsTheFileAnswersTheShellAndComesToTheFront) {
    drive.Write("a.txt", "a");
    drive.Write("b.txt", "b");
    TFileViewer& first = Open("a.txt");
    Open("b.txt");
    ASSERT_FALSE(first.owner->GetState(tui::State::Selected));
    // The viewer that shows the file answers with 1 and selects its window; with no such viewer
    // the result is empty.
    EXPECT_EQ(tui::Broadcast(&desktop, Cmd::FindViewer, std::string("C:\\a.txt")).Number(), 1);
    EXPECT_TRUE(first.owner->GetState(tui::State::Selected));
    EXPECT_TRUE(tui::Broadcast(&desktop, Cmd::FindViewer, std::string("C:\\c.txt")).Empty());
}

TEST_F(ViewerWindowTest, AFifoOrADirectoryIsRefusedAtOnce) {
    // On POSIX systems, opening a FIFO for reading waits until a writer comes, so a viewer that
    // simply opened it would hang here.
    drive.MakeFifo("pipe");
    drive.MakeDirectory("dir");
    for (const char* name : {"pipe", "dir", "missing"}) {
        const TViewerWindow window(ViewerSource{"C:\\" + std::string(name)}, DisplayMode::Text);
        EXPECT_FALSE(window.Viewer()->Valid(Cmd::Close)) << name;
    }
}

TEST_F(ViewerWindowTest, EndingTheProgramOffersTheEditsOfAViewerInTheBackground) {
    drive.Write("data.bin", std::string(16, 'x'));
    drive.Write("other.txt", "other");
    TFileViewer& edited = Open("data.bin", DisplayMode::Hex);
    terminal.Type("41");
    Play();
    // The second window takes the front, so the edited one must be asked although it is not
    // selected.
    Open("other.txt");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Save the changes?")); }).Press("Esc");
    // Esc refuses the end of the program and keeps the edit. Asked again and answered with Enter,
    // the viewer saves and lets it end.
    EXPECT_FALSE(desktop.Valid(Cmd::Quit));
    EXPECT_TRUE(edited.modified);
    terminal.Press("Enter");
    EXPECT_TRUE(desktop.Valid(Cmd::Quit));
    EXPECT_EQ(drive.Read("data.bin"), "A" + std::string(15, 'x'));
}

TEST_F(ViewerWindowTest, EditsThatCannotBeWrittenStayInTheViewer) {
    drive.Write("temp.bin", std::string(16, 'x'));
    drive.Write("target.bin", "keep");
    auto* window = program.InsertWindow(
        std::make_unique<TViewerWindow>(ViewerSource{"C:\\temp.bin", "C:\\arc.zip:\\member.bin"}, DisplayMode::Hex));
    ASSERT_TRUE(window);
    TFileViewer& viewer = *window->Viewer();
    // A copy of another file: the first key asks, and the edits are then saved under a new name.
    terminal.Type("4").Then([&] { EXPECT_TRUE(terminal.Shows("a copy of a file")); }).Press("Enter").Type("1");
    Play();
    ASSERT_TRUE(viewer.modified);
    // The name chosen is taken, and the user does not replace it.
    terminal.Press("Enter").Type("C:\\target.bin").Press("Enter");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("target.bin")); }).Press("Esc");
    // Refusing to replace the target counts as not saved: neither file changes and the edit
    // remains.
    EXPECT_TRUE(viewer.SaveChanges());
    EXPECT_EQ(drive.Read("target.bin"), "keep");
    EXPECT_EQ(drive.Read("temp.bin"), std::string(16, 'x'));
    EXPECT_TRUE(viewer.modified);

    // A file that shrank meanwhile takes no bytes at its old place.
    drive.Write("data.bin", std::string(64, 'x'));
    TFileViewer& plain = Open("data.bin", DisplayMode::Hex);
    ASSERT_TRUE(plain.SetPosition(40));
    terminal.Type("41");
    Play();
    // The edit is at 40 and the file now ends at 8. On POSIX systems a write there would succeed
    // and fill the gap with zeros, so the length has to be looked at first.
    std::filesystem::resize_file(drive.HostPath("data.bin"), 8);
    terminal.Press("Enter").Then([&] { EXPECT_TRUE(terminal.Shows("Cannot write")); }).Press("Enter");
    EXPECT_TRUE(plain.SaveChanges());
    EXPECT_TRUE(plain.modified);
    EXPECT_EQ(drive.Read("data.bin"), std::string(8, 'x'));
}

TEST_F(ViewerWindowTest, SearchFindsTextBeyondFourGigabytes) {
    // 4294967396, which does not fit in 32 bits.
    constexpr std::int64_t kFar = (4LL << 30) + 100;
    drive.Write("sparse.bin");
    // Setting the size gives the file its length without writing four gigabytes.
    std::filesystem::resize_file(drive.HostPath("sparse.bin"), kFar + 4096);
    {
        // Opened for reading as well, because output alone would empty the file. The block closes
        // the stream, so the text is on the drive before the viewer reads it.
        std::fstream file(drive.HostPath("sparse.bin"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(kFar);
        file << "needle";
    }
    TFileViewer& viewer = Open("sparse.bin");
    // Starting 1000 bytes before the text spares the search the four gigabytes in front of it.
    viewer.SetPosition(kFar - 1000);
    ViewerSearch() = {.text = "needle"};
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    EXPECT_EQ(viewer.foundPos - 1, kFar);
}

TEST_F(ViewerWindowTest, TheRulerStandsUnderTheDigitsAlsoBeyondFourGigabytes) {
    // Offsets in the first file fit in eight hex digits, while the last one in the second,
    // 100000063, needs nine. The ruler must follow wherever the digits begin.
    for (const std::int64_t size : {std::int64_t{1000}, std::int64_t{(4LL << 30) + 100}}) {
        drive.Write("file.bin");
        std::filesystem::resize_file(drive.HostPath("file.bin"), size);
        TFileViewer& viewer = Open("file.bin", DisplayMode::Hex);
        viewer.owner->DrawView();
        const std::string row = terminal.Row(2);
        const std::string ruler = terminal.Row(23);
        ASSERT_NE(row.find(": 00 00"), std::string::npos) << row;
        EXPECT_EQ(ruler.find("00\u250001\u2500"), row.find(": 00 00") + 2) << row << "\n" << ruler;
        // Closed before the next round, which uses the same file name and reads the same rows.
        viewer.owner->Destroy();
        tui::DeleteDestroyedViews();
    }
}

TEST_F(ViewerWindowTest, APlaceBeyondWhatTheStoredFormHoldsIsStoredAsTheStart) {
    drive.Write("sparse.bin");
    std::filesystem::resize_file(drive.HostPath("sparse.bin"), 5LL << 30);
    TFileViewer& viewer = Open("sparse.bin");
    for (const std::int64_t place : {std::int64_t{1} << 20, std::int64_t{4} << 30}) {
        ASSERT_TRUE(viewer.SetPosition(place));
        core::TMemoryStream stream;
        viewer.Store(stream);
        stream.Seek(0);
        const TFileViewer loaded(stream);
        // Places from 2147483648 on come back as 0: 1 << 20 returns as 1048576, and 4 << 30 as the
        // start.
        EXPECT_EQ(loaded.ShownPosition(), place < (std::int64_t{1} << 31) ? place : 0) << place;
    }
}

TEST_F(ViewerWindowTest, AFileThatShrinksWhileShownIsTakenAsItIsNow) {
    drive.Write("log.txt", std::string(200000, 'y'));
    TFileViewer& viewer = Open("log.txt");
    // Shortened behind the viewer's back, after it has read from the longer file.
    std::filesystem::resize_file(drive.HostPath("log.txt"), 10);
    terminal.Press("PgDn PgDn Ctrl+PgDn PgUp Ctrl+PgUp");
    Play();
    viewer.SetPosition(150000);
    // Whatever position was asked for, the buffer may not reach past the ten bytes that are left.
    EXPECT_LE(viewer.bufPos + std::ssize(viewer.buffer), 10);
}

TEST_F(ViewerWindowTest, ACopyThatFailsLeavesNoPartOfItUnderAnyName) {
    const std::string text(100'000, 'v');
    drive.Write("a.txt", text);
    drive.Write("log.txt", "old\n");
    TFileViewer& viewer = Open("a.txt");
    test::FaultyDrive faults;
    // Set after the viewer has opened its file. Failing at the close means the copy fails only
    // once its data has been handed over.
    faults.FailAll(test::FileOp::Close, host::DosError::DiskFull);
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("The disk is full")); }).Press("Enter");
    EXPECT_FALSE(viewer.CopyToFile("C:\\copy.txt"));
    // A new file is removed again after the failure. One that was appended to, below, gets back
    // its old contents.
    EXPECT_FALSE(drive.Exists("copy.txt"));
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("exists already")); }).Press("a");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("The disk is full")); }).Press("Enter");
    EXPECT_FALSE(viewer.CopyToFile("C:\\log.txt"));
    EXPECT_EQ(drive.Read("log.txt"), "old\n");
    // The keys are used up, so each expected dialog did appear.
    EXPECT_TRUE(terminal.Finished());

    faults.SetRule([](const test::FileCall&) { return host::DosError::None; });
    // The answer "a" appends, so the old line stays in front of the copied text.
    terminal.Press("a");
    EXPECT_TRUE(viewer.CopyToFile("C:\\log.txt"));
    EXPECT_EQ(drive.Read("log.txt"), "old\n" + text);
}

TEST_F(ViewerWindowTest, ACopyToAFileHasThePanelsShowingItsDirectoryReadItAgain) {
    // Stands in for the panels and records the directories reported as changed.
    struct Panels : core::PanelDirectories {
        std::optional<std::string> ActiveDir() override { return std::nullopt; }
        void DirChanged(const std::string& dir) override { changed.push_back(dir); }
        std::vector<std::string> changed;
    } panels;
    core::SetPanelDirectories(&panels);
    drive.Write("a.txt", "copied");
    drive.MakeDirectory("out");
    EXPECT_TRUE(Open("a.txt").CopyToFile("C:\\out\\copy.txt"));
    // The pointer must be cleared before the local object goes out of scope.
    core::SetPanelDirectories(nullptr);
    EXPECT_EQ(drive.Read("out/copy.txt"), "copied");
    // Reported once, with the closing backslash.
    EXPECT_EQ(panels.changed, std::vector<std::string>{"C:\\out\\"});
}

TEST_F(ViewerWindowTest, ACopyOntoTheViewedFileIsRefused) {
    drive.Write("a.txt", "keep me");
    TFileViewer& viewer = Open("a.txt");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("onto itself")); }).Press("Enter");
    // Opening the target for writing could empty the file that is still being read, so the copy
    // must be refused before that.
    EXPECT_FALSE(viewer.CopyToFile("C:\\a.txt"));
    EXPECT_EQ(drive.Read("a.txt"), "keep me");
}

}  // namespace
}  // namespace editor
