/*
 * Exercises the histories of commands, directories, viewed and edited files and typed input: how
 * entries are added, dropped, pinned, saved to QV.HIS, loaded and chosen in dialogs. Tests fill
 * the shared Histories object through the Add functions or directly, and mostly compare entries in
 * their stored form. SaveAndLoad puts a restart between writing and reading, so that what is found
 * afterwards came from the file. Keys for a dialog are queued before the call that opens it.
 */
#include "app/history/histories.h"

#include "app/history/history_dialogs.h"
#include "app/history/history_file.h"
#include "core/streams/memory_stream.h"
#include "resources/app/commands.h"
#include "resources/app/histories.h"
#include "tests/support/app/app_test.h"
#include "tests/support/host/faulty_drive.h"
#include "tui/history/history_list.h"
#include "tui/input/input_line.h"
#include "tui/settings.h"

namespace app {
namespace {

using namespace tui;
using Texts = std::vector<std::string>;

// The stored form begins with the pin: "+ls" for a pinned entry and " ls" for one that is not.
template <class Entry>
Texts Stored(const std::vector<Entry>& entries) {
    Texts texts;
    for (const Entry& entry : entries) texts.push_back(entry.ToStored());
    return texts;
}

class HistoryTest : public test::AppTest {
protected:
    void SaveAndLoad() {
        SaveHistories();
        Restart();
        LoadHistories();
    }

    // Tests go on using this reference after Restart, so GetHistories must keep naming the same
    // object.
    Histories& histories = GetHistories();
};

TEST_F(HistoryTest, ARepeatedCommandMovesToTheEndWithItsPin) {
    // The empty command is not stored and case tells "ls" from "LS", so the list is ls, LS, pwd
    // when the first is pinned and then added again.
    for (const char* command : {"ls", "LS", "", "pwd"}) AddCommandHistory(command);
    histories.commands[0].pinned = true;
    AddCommandHistory("ls");
    EXPECT_EQ(Stored(histories.commands), (Texts{" LS", " pwd", "+ls"}));
    // Three entries are held, so index 3 lies past the end and gives an empty text.
    EXPECT_EQ(CommandHistoryStr(3), "");
}

TEST_F(HistoryTest, TheOldestUnpinnedEntriesMakeRoom) {
    histories.commands = {{"pinned", true}};
    histories.dirs = {{"C:\\pinned\\", true}};
    for (int i = 0; i < 60; ++i) {
        AddCommandHistory(std::to_string(i));
        AddDirHistory("C:\\" + std::to_string(i), DriveKind::Disk);
        AddEditHistory("C:\\" + std::to_string(i), {}, {});
    }
    // The pinned command and the latest 48, from 12 to 59, remain.
    EXPECT_EQ(histories.commands.size(), 49U);
    EXPECT_EQ(CommandHistoryStr(0) + CommandHistoryStr(1), "pinned12");
    ASSERT_EQ(histories.dirs.size(), 40U);
    // Directories are kept newest first: 59 down to 21 fill places 0 to 38, and the pinned one,
    // which is the oldest, stays last.
    EXPECT_EQ(histories.dirs[38].text + histories.dirs[39].text, "C:\\21\\C:\\pinned\\");
    EXPECT_EQ(histories.edits.size(), 20U);
}

TEST_F(HistoryTest, ANewEntryStaysWhenAllOthersArePinned) {
    // Each entry is pinned as soon as it is added, so no older one can make room for the next. New
    // commands go to the back of their list and new views to the front.
    for (int i = 0; i < 60; ++i) {
        AddCommandHistory(std::to_string(i));
        histories.commands.back().pinned = true;
        AddExternalViewHistory("C:\\" + std::to_string(i), false);
        histories.views.front().pinned = true;
    }
    EXPECT_EQ(histories.commands.size(), 60U);
    EXPECT_EQ(histories.views.size(), 60U);
    SaveAndLoad();
    // Pins do not lift the limit across a save and a load: 40 commands come back, the latest ones,
    // from 20 to 59.
    EXPECT_EQ(histories.commands.size(), 40U);
    EXPECT_EQ(CommandHistoryStr(0), "20");
}

TEST_F(HistoryTest, ADirectoryEndsAsItsKindOfDriveAsks) {
    struct Case {
        const char* path;
        DriveKind kind;
        Texts stored;
    };
    // A disk directory ends in exactly one backslash, a list file loses its own, and the closing
    // slash inside an archive becomes a backslash. The relative path and the Temp drive store
    // nothing.
    const Case cases[] = {{"C:\\a", DriveKind::Disk, {" C:\\a\\"}},
                          {"C:\\", DriveKind::Disk, {" C:\\"}},
                          {"C:\\list\\", DriveKind::ListFile, {" C:\\list"}},
                          {"C:\\a.zip:\\b/", DriveKind::Archive, {" C:\\a.zip:\\b\\"}},
                          {"relative", DriveKind::Disk, {}},
                          {"TEMP:", DriveKind::Temp, {}}};
    for (const Case& c : cases) {
        histories.dirs.clear();
        AddDirHistory(c.path, c.kind);
        EXPECT_EQ(Stored(histories.dirs), c.stored) << c.path;
    }
}

TEST_F(HistoryTest, NamesThatDifferInCaseAreTwoFiles) {
    AddEditHistory("C:\\File", {}, {.cursor = {1, 1}});
    AddEditHistory("C:\\file", {}, {.cursor = {2, 2}});
    ASSERT_TRUE(FindEditHistory("C:\\File"));
    EXPECT_EQ(FindEditHistory("C:\\File")->state.cursor.x, 1);
    EXPECT_FALSE(FindEditHistory("C:\\FILE"));
}

TEST_F(HistoryTest, EveryKindOfStateSurvivesARestartInItsFixedSize) {
    const WindowPlace place{{2, 3, 50, 20}, {80, 23}};
    // 90000 does not fit in 16 bits, nor does the viewer's position of 70000, so a field narrowed
    // to one word would fail the comparison after the restart.
    EditorState editor{.cursor = {4, 90000},
                       .delta = {1, 2},
                       .block = {1, 2, 3, 4},
                       .blockVisible = true,
                       .options = {EditorOption::ColumnBlock, EditorOption::SmartTab},
                       .rightMargin = 70,
                       .codePage = 3};
    editor.bookmarks[8] = {7, 8};
    FileViewerState viewer{.displayMode = 2,
                           .position = 70000,
                           .xltName = "KOI8",
                           .xltLoaded = true,
                           .wrapMode = 2,
                           .leftColumn = 9,
                           .cursor = {3, 4},
                           .codePage = 2};
    viewer.bookmarks[8] = {5, 6};
    const ViewState states[] = {viewer, DbfViewState{1, 2, 3, 4, "WIN", true, 2},
                                SheetViewState{{{{1, 2}, {}, {}, {}, {}, {5, 6}}}}, ExternalViewerState{true}};
    AddEditHistory("C:\\e", place, editor);
    // The variant's index gives each of the four states a file name of its own, which the lookup
    // after the restart builds again.
    for (const ViewState& state : states) AddViewHistory("C:\\" + std::to_string(state.index()), place, state);
    HistoryAdd(5, "typed");
    AddCommandHistory("ls");

    SaveAndLoad();
    EXPECT_TRUE(ReadOwnFile("QV.HIS").starts_with("QV YRB History file\r\n\x1A\x01\x33\x05"));
    EXPECT_EQ(HistoryStr(5, 0), "typed");
    // One command was loaded, at index 0, so browsing starts just past it.
    EXPECT_EQ(histories.browsing.position, 1);
    ASSERT_EQ(histories.edits.size() + histories.views.size(), 5U);
    EXPECT_EQ(histories.edits[0].place, place);
    EXPECT_EQ(histories.edits[0].state, editor);
    for (const ViewState& state : states) {
        EXPECT_EQ(FindViewHistory("C:\\" + std::to_string(state.index()))->state, state);
    }

    core::TMemoryStream stream;
    histories.edits[0].Store(stream);
    // The 6 is a length byte and the five characters of " C:\e". The state takes 149 bytes here
    // and 130 for a view, whose name is just as long.
    EXPECT_EQ(stream.GetSize(), 6 + 149);
    histories.views[0].Store(stream);
    EXPECT_EQ(stream.GetSize(), 6 + 149 + 6 + 130);
}

TEST_F(HistoryTest, WhatTheFileCannotHoldIsLeftOutNotCut) {
    // The stored form adds one character: 254 letters make 255, which still fits a length byte,
    // while 255 letters make 256 and the entry is left out.
    AddCommandHistory(std::string(254, 'a'));
    AddCommandHistory(std::string(255, 'b'));
    // Cut to 32 bits, this position would come back as 5. It comes back as 0 instead.
    AddViewHistory("C:\\huge", {}, FileViewerState{.position = (1LL << 32) + 5});
    AddDirHistory("C:\\", DriveKind::Disk);
    UiSettings().interfaceOptions.Clear(InterfaceOption::DirHistory);
    SaveAndLoad();
    EXPECT_EQ(Stored(histories.commands), Texts{" " + std::string(254, 'a')});
    EXPECT_EQ(std::get<FileViewerState>(histories.views.at(0).state).position, 0);
    EXPECT_TRUE(histories.dirs.empty());
}

TEST_F(HistoryTest, HostileEntriesAreKeptExactlyAndShownAsGlyphs) {
    const Texts hostile{"printf '\x1B]0;owned\x07'", "rm -rf x\nreboot", "\xFF\xFE\x80 $(id) `id`", "-rf"};
    for (const std::string& text : hostile) AddCommandHistory(text);
    AddEditHistory("C:\\\x1B[2J\n", {}, {});
    SaveAndLoad();
    Texts stored;
    for (const std::string& text : hostile) stored.push_back(' ' + text);
    EXPECT_EQ(Stored(histories.commands), stored);
    EXPECT_EQ(Stored(histories.edits), Texts{" C:\\\x1B[2J\n"});

    auto* line = program.Insert(std::make_unique<TInputLine>(core::TRect(), 255));
    program.commandLine = line;
    // Control bytes are drawn as glyphs: ← for 1B, • for 07 and ◙ for the line feed in the second
    // command.
    terminal.WaitFor("printf '←]0;owned•'")
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("rm -rf x◙reboot"));
            // The bytes FF, FE and 80 appear as code page 866 has them: a no-break space, a square
            // and the Cyrillic А.
            EXPECT_TRUE(terminal.Shows("\u00A0■А $(id) `id`"));
        })
        .Press("Esc");
    ChooseFromCommandHistory();
    EXPECT_TRUE(terminal.Finished());
}

TEST_F(HistoryTest, ADamagedFileGivesAMessageAndNoHistories) {
    AddCommandHistory("ls");
    AddViewHistory("C:\\v", {}, FileViewerState{});
    SaveHistories();
    const std::string sound = ReadOwnFile("QV.HIS");
    std::string badKind = sound;
    // The byte is found by counting back from the end of the file, so the offset must follow any
    // change in what SaveHistories writes last.
    badKind[sound.size() - 2 - 106] = 7;
    for (const std::string& file : {"x" + sound, sound.substr(0, 26), sound.substr(0, sound.size() - 9), badKind}) {
        WriteOwnFile("QV.HIS", file);
        Restart();
        ExpectMessage("Can't load histories!");
        LoadHistories();
        EXPECT_TRUE(terminal.Finished());
        // Loading is all or nothing: even the file that lacks just its last 9 bytes yields no
        // commands.
        EXPECT_TRUE(histories.commands.empty());
    }
}

TEST_F(HistoryTest, AFailedSaveKeepsTheOldFile) {
    AddCommandHistory("old");
    SaveHistories();
    AddCommandHistory("new");
    test::FaultyDrive faults("Z");
    // Only writes fail, so the load that follows can still read the file of the first save.
    faults.FailAll(test::FileOp::Write);
    SaveAndLoad();
    EXPECT_EQ(Stored(histories.commands), Texts{" old"});
}

TEST_F(HistoryTest, ClearingLeavesOnlyWhatIsPinned) {
    histories.commands = histories.dirs = {{"a"}, {"b", true}};
    AddEditHistory("C:\\e", {}, {});
    HistoryAdd(5, "typed");
    ClearUnpinnedHistories();
    EXPECT_EQ(Stored(histories.commands), Texts{"+b"});
    EXPECT_EQ(Stored(histories.dirs), Texts{"+b"});
    EXPECT_TRUE(histories.edits.empty());
    EXPECT_EQ(HistoryCount(5), 0);
}

TEST_F(HistoryTest, TheDialogPinsMovesEditsAndDeletes) {
    histories.dirs = {{"C:\\here\\"}, {"C:\\a\\"}, {"C:\\b\\"}, {"C:\\c\\"}};
    // The dialog opens on C:\a\. Space pins it, so the first Del leaves it in place; Shift+Down
    // moves it below C:\b\, and Up and Del then remove C:\b\. Home reaches the current directory,
    // where Del brings the message.
    terminal.Press("Space Del Shift+Down Up Del Home Del");
    ExpectMessage("The current directory stays");
    terminal.Press("Right Alt+E").Type("C:\\z").Press("Enter");
    ExpectShown("■C:\\z").Press("Down Enter");
    EXPECT_EQ(ChooseFromDirHistory(DriveKind::Disk), "C:\\c\\");
    EXPECT_EQ(Stored(histories.dirs), (Texts{" C:\\here\\", "+C:\\z", " C:\\c\\"}));
    EXPECT_EQ(terminal.bells, 1);
}

TEST_F(HistoryTest, AnEmptyOrDisabledHistoryGivesNothing) {
    terminal.Press("Space Del Alt+E Enter");
    EXPECT_EQ(ChooseFromDirHistory(DriveKind::Disk), "");
    UiSettings().interfaceOptions.Clear(InterfaceOption::EditHistory);
    ExpectMessage("switched off");
    ChooseFromEditHistory();
    EXPECT_EQ(sent.Count(Cmd::EditFile), 0);
}

TEST_F(HistoryTest, AChosenCommandRunsUnlessItIsOnlyTaken) {
    struct Line : TInputLine {
        using TInputLine::TInputLine;
        // The base handler is not called, so Enter does no more than note the text that the line
        // holds at that moment.
        void HandleEvent(TEvent& event) override {
            if (event.IsKey(Key::Enter)) ran.push_back(GetText());
        }
        Texts ran;
    };
    auto* line = program.Insert(std::make_unique<Line>(core::TRect(), 255));
    program.commandLine = line;
    histories.commands = {{"first"}, {"second"}};

    // The dialog opens on the last command, so Up reaches "first". Alt+T puts it in the line
    // without an Enter, so nothing is added to ran; the plain Enter below runs "second".
    terminal.Press("Up Alt+T");
    ChooseFromCommandHistory();
    EXPECT_EQ(line->GetText(), "first");
    terminal.Press("Enter");
    ChooseFromCommandHistory();
    EXPECT_EQ(line->ran, Texts{"second"});
}

TEST_F(HistoryTest, AChosenFileIsOpenedAlsoInsideAnArchive) {
    struct Opener : TView {
        using TView::TView;
        void HandleEvent(TEvent& event) override {
            if (event.IsCommand(Cmd::OpenArchivedFile)) file = *event.info.Get<ArchivedFile>();
        }
        ArchivedFile file;
    };
    auto* opener = program.Insert(std::make_unique<Opener>(core::TRect()));
    // PreProcess offers the command to this view before the focused one gets it.
    opener->options.Set(Option::PreProcess);
    AddViewHistory("ZIP:C:\\d\\a.zip:\\in\\f.txt", {}, FileViewerState{.displayMode = 1});
    AddViewHistory("C:\\plain", {}, FileViewerState{});

    // Views are listed newest first, so Enter takes C:\plain and Down is needed to reach the file
    // in the archive.
    terminal.Press("Enter");
    ChooseFromViewHistory();
    EXPECT_EQ(sent.LastText(Cmd::ViewFileAsBefore), "C:\\plain");
    terminal.Press("Down Enter");
    ChooseFromViewHistory();
    EXPECT_EQ((Texts{opener->file.archive, opener->file.directory, opener->file.path}),
              (Texts{"C:\\d\\a.zip:\\in\\", "\\in\\", "\\in\\f.txt"}));
    // The entry was stored with displayMode 1, and that mode decides which view command goes along
    // with the file.
    EXPECT_EQ(opener->file.command, Cmd::ViewFileAsHex);
}

}  // namespace
}  // namespace app
