/*
 * Drives a whole panel window with scripted keys, mouse reports and commands, then checks the
 * panels' fields, the screen and the commands that were sent. Every test gets a fresh window on a
 * small C:\dir, whose listing runs "..", "sub", "a.c", "b.c", "File", "file", and the key
 * sequences count on that order. Keys queued on the terminal wait for the next Play or for a
 * dialog that the test itself opens, so they are queued before the call that opens it. Tests that
 * set a maker or an option outside the window put it back, because that state is not the window's
 * own.
 */
#include "panels/window/panel_window.h"
#include "core/screen/window.h"

#include <filesystem>
#include <utility>

#include "app/history/histories.h"
#include "app/run/hand_over.h"
#include "app/settings/interface_settings.h"
#include "app/settings/system_settings.h"
#include "app/usermenu/panel_files.h"
#include "core/files/files.h"
#include "core/streams/memory_stream.h"
#include "host/terminal/painter.h"
#include "panels/info/info_panel.h"
#include "panels/operations/view_setup.h"
#include "panels/panel/file_panel.h"
#include "panels/tree/choose_directory.h"
#include "panels/tree/tree_view.h"
#include "panels/window/panel_divider.h"
#include "resources/app/commands.h"
#include "resources/app/histories.h"
#include "resources/panels/commands.h"
#include "resources/tui/commands.h"
#include "tests/support/panels/panels_test.h"
#include "tui/events/keyboard.h"
#include "tui/settings.h"

namespace panels {
namespace {

using test::PanelsTest;
using Names = std::vector<std::string>;

class PanelWindowTest : public PanelsTest {
protected:
    // The order matters: the files and the current directory must be in place before the window
    // opens, since its panels read the current directory then. "File" and "file" differ only in
    // case, and "b.c" is the one file of two bytes, which the selection and sorting tests rely on.
    PanelWindowTest() {
        drive.Write("dir/a.c", "a");
        drive.Write("dir/b.c", "bb");
        drive.Write("dir/File", "F");
        drive.Write("dir/file", "f");
        drive.MakeDirectory("dir/sub/deeper");
        static_cast<void>(core::ChDirEx("C:\\dir"));
        ActivePanelDir().clear();  // of the last test's panels
        RegisterPanelViews();
        window = Open<TPanelWindow>(desktop.GetExtent());
    }

    // Looks the side up at each call, so after a Tab it gives another panel. A test that must
    // follow one panel through a swap keeps the reference instead.
    TFilePanel& Active() { return window->Panel(window->ActiveSide()); }
    // Without a current record the result is empty, so a check fails with a readable mismatch and
    // no null pointer is followed.
    std::string CurrentName() { return Active().CurrentRec() ? Active().CurrentRec()->longName : std::string(); }
    // The window as the desktop file would bring it back.
    std::unique_ptr<TPanelWindow> StoredAndLoaded() const {
        // Writing leaves the stream at its end, so it is rewound before reading. The open window
        // stays as it is, and the caller owns the copy, which may be null.
        core::TMemoryStream stream;
        stream.Put(window);
        stream.Seek(0);
        return stream.Get<TPanelWindow>();
    }

    // A plain pointer that does not own the window. It must not be used after Destroy; the test
    // that calls this goes on with the restored window.
    TPanelWindow* window = nullptr;
};

TEST_F(PanelWindowTest, StartsWithBothPanelsOnTheCurrentDirectoryAndTheRightOneActive) {
    Play();
    EXPECT_EQ(window->ActiveSide(), Side::Right);
    for (const Side side : {Side::Left, Side::Right}) {
        EXPECT_EQ(window->Panel(side).dirText, "C:\\dir");
        // The parent comes first, then directories, then files by name. End therefore reaches
        // "file", and one Down from the top reaches "sub".
        EXPECT_EQ(NamesOf(window->Panel(side).files), (Names{"..", "sub", "a.c", "b.c", "File", "file"}));
    }
    EXPECT_TRUE(terminal.Shows("C:\\dir"));
    EXPECT_EQ(ActivePanel(), &window->Panel(Side::Right));
}

// The title of a viewer that had been closed once stayed in the terminal's title bar.
TEST_F(PanelWindowTest, TheTerminalsTitleComesBackToThePanelsDirectory) {
    Play();
    EXPECT_EQ(terminal.title, "C:\\dir");
    core::SetAppTitle("C:\\dir\\a.c");
    // The redraw alone must bring the title back: no key or command comes between the foreign
    // title and the check.
    Active().DrawView();
    EXPECT_EQ(terminal.title, "C:\\dir");
}

TEST_F(PanelWindowTest, EnterGoesIntoADirectoryAndCtrlPgUpComesBackToIt) {
    // Down moves from ".." to "sub", and Enter opens it with the cursor on "..", so the same two
    // keys then reach "deeper".
    Press("Down Enter");
    EXPECT_EQ(Active().dirText, "C:\\dir\\sub");
    EXPECT_EQ(CurrentName(), "..");
    Press("Down Enter");
    EXPECT_EQ(Active().dirText, "C:\\dir\\sub\\deeper");
    Press("Ctrl+PgUp");
    EXPECT_EQ(Active().dirText, "C:\\dir\\sub");
    EXPECT_EQ(CurrentName(), "deeper");
    // Enter on ".." goes up just as Ctrl+PgUp does, and either way the cursor lands on the
    // directory that was left.
    Press("Home Enter");
    EXPECT_EQ(Active().dirText, "C:\\dir");
    EXPECT_EQ(CurrentName(), "sub");
    // The passive panel has stayed where it was through all these moves.
    EXPECT_EQ(window->Panel(Side::Left).dirText, "C:\\dir");
}

TEST_F(PanelWindowTest, TabMovesTheCursorToTheOtherPanel) {
    Press("Tab");
    EXPECT_EQ(window->ActiveSide(), Side::Left);
    EXPECT_EQ(ActivePanel(), &window->Panel(Side::Left));
    Press("Tab");
    EXPECT_EQ(window->ActiveSide(), Side::Right);
}

TEST_F(PanelWindowTest, ARereadKeepsTheSelectionOnExactNamesOnly) {
    Press("End Ins");  // selects "file"
    ASSERT_EQ(SelectedNamesOf(Active().files), Names{"file"});
    drive.Write("dir/new.txt");
    Press("Ctrl+R");
    EXPECT_EQ(SelectedNamesOf(Active().files), Names{"file"});
    EXPECT_EQ(Active().Selection().count, 1);
    // The size is the sum in bytes of the selected files, here the single "f" in "file".
    EXPECT_EQ(Active().Selection().size, 1);

    // Gone under its name, it is not selected under another.
    std::filesystem::rename(drive.HostPath("dir/file"), drive.HostPath("dir/other"));
    // "File" is still in the listing after the rename, so a comparison that ignored case would
    // pass the selection of "file" on to it.
    Press("Ctrl+R");
    EXPECT_EQ(SelectedNamesOf(Active().files), Names{});
    EXPECT_EQ(Active().Selection().count, 0);
}

TEST_F(PanelWindowTest, TheParentIsNeverSelected) {
    // The first Ins on ".." selects nothing but still steps down to "sub"; the second selects
    // "sub" and steps on to "a.c".
    Press("Home Ins Ins");
    EXPECT_EQ(SelectedNamesOf(Active().files), Names{"sub"});
    EXPECT_EQ(CurrentName(), "a.c");
}

TEST_F(PanelWindowTest, ADriveChosenWithShiftMakesItsPanelTheActiveOne) {
    // The cases run in one window and build on each other. The right panel starts active, the
    // second case moves the cursor left, the third finds it there and leaves it, and the fourth
    // takes it back to the right.
    const std::pair<const char*, Side> cases[] = {{"Alt+F1 c", Side::Right},
                                                  {"Shift+Alt+F1 c", Side::Left},
                                                  {"Alt+F2 c", Side::Left},
                                                  {"Alt+F2 Shift+Enter", Side::Right}};
    for (const auto& [keys, active] : cases) {
        Press(keys);
        EXPECT_EQ(window->ActiveSide(), active) << keys;
    }
}

TEST_F(PanelWindowTest, HidingAHalfShrinksTheWindowAndShowingItRestoresTheWidth) {
    Play();
    const core::TRect full = window->GetBounds();
    Press("Ctrl+F1");
    EXPECT_FALSE(window->IsShown(Side::Left));
    EXPECT_TRUE(window->IsShown(Side::Right));
    EXPECT_LT(window->size.x, full.b.x - full.a.x);
    // The right edge stays put, so the window loses its width on the side of the hidden half.
    EXPECT_EQ(window->GetBounds().b.x, full.b.x);
    Press("Ctrl+F1");
    EXPECT_TRUE(window->IsShown(Side::Left));
    EXPECT_EQ(window->GetBounds(), full);
}

TEST_F(PanelWindowTest, HidingTheOnlyVisibleHalfShowsTheUserScreenInstead) {
    // Ctrl+F1 hides the left half, which leaves the right one as the last. Ctrl+F2 must then keep
    // it and send a command, which no view here handles, so it ends among the unhandled ones.
    Press("Ctrl+F1 Ctrl+F2");
    EXPECT_TRUE(window->IsShown(Side::Right));
    EXPECT_EQ(std::count(program.unhandledCommands.begin(), program.unhandledCommands.end(), Cmd::UserScreenWindow), 1);
}

TEST_F(PanelWindowTest, SwappingExchangesTheHalvesAndKeepsTheCursorInItsPanel) {
    Press("Down Enter");
    // Bound before the swap, this reference stays with the panel object, so the address check
    // below proves that the panel itself changed sides and not just its directory.
    TFilePanel& inSub = Active();
    Press("Ctrl+U");
    EXPECT_EQ(&window->Panel(Side::Left), &inSub);
    EXPECT_EQ(window->Panel(Side::Left).dirText, "C:\\dir\\sub");
    EXPECT_EQ(window->ActiveSide(), Side::Left);
    EXPECT_LT(inSub.origin.x, window->Panel(Side::Right).origin.x);
}

TEST_F(PanelWindowTest, TheDividerKeepsItsProportionWhenTheWindowIsResized) {
    Play();
    window->MoveDivider(30);
    const int before = window->Panel(Side::Right).origin.x;
    window->ChangeBounds({0, 0, 50, desktop.size.y});
    // Scales the new position back to the old width of 80. Column 30 of 80 corresponds to 18.75 of
    // 50, which has to become a whole column, and one column there counts as 1.6 here; hence the
    // tolerance of 2.
    EXPECT_NEAR(window->Panel(Side::Right).origin.x * 80.0 / 50, before, 2);
}

TEST_F(PanelWindowTest, ACursorStepThatDoesNotScrollSendsLittleToTheTerminal) {
    Play();
    host::Painter painter(host::ColorDepth::TrueColor);
    // Brings the painter up to date with the screen and drops the bytes, so that the next Paint
    // returns just what the key changed.
    static_cast<void>(painter.Paint(terminal.video, terminal.Size()));
    Press("Down");
    const std::string bytes = painter.Paint(terminal.video, terminal.Size());
    EXPECT_FALSE(bytes.empty());
    // A screen of 80 by 25 has 2000 cells, so a full repaint could not fit into this limit.
    EXPECT_LE(bytes.size(), 300u) << bytes.size();
}

TEST_F(PanelWindowTest, AStoredWindowComesBackWithItsDirectoriesAndSelection) {
    // Enters "sub" on the right, then goes to the left panel and selects "file", so the two sides
    // differ in directory and selection and a mix-up would show.
    Press("Down Enter Tab End Ins");
    core::TMemoryStream stream;
    stream.Put(window);
    // The stream already holds everything needed, so the window can go before its copy is read and
    // inserted.
    window->Destroy();
    Play();
    stream.Seek(0);
    std::unique_ptr<TPanelWindow> loaded = stream.Get<TPanelWindow>();
    ASSERT_TRUE(loaded);
    auto* restored = program.InsertWindow(std::move(loaded));
    Play();
    EXPECT_EQ(restored->Panel(Side::Left).dirText, "C:\\dir");
    EXPECT_EQ(restored->Panel(Side::Right).dirText, "C:\\dir\\sub");
    EXPECT_EQ(SelectedNamesOf(restored->Panel(Side::Left).files), Names{"file"});
}

TEST_F(PanelWindowTest, TheActivePanelKeepsItsViewModeThoughItIsStoredWithoutItsDrive) {
    Press("Ctrl+2");
    // Set directly, without a drag, so that the check concerns storing alone.
    Active().Drive().nameWidth = 21;  // as dragging the line after the names leaves it
    const std::unique_ptr<TPanelWindow> loaded = StoredAndLoaded();
    ASSERT_TRUE(loaded);
    const TDrive& drive = loaded->Panel(loaded->ActiveSide()).Drive();
    EXPECT_EQ(drive.viewMode, 2);
    EXPECT_EQ(drive.nameWidth, 21);
}

TEST_F(PanelWindowTest, WithTheCommandLineHiddenACapitalLetterStartsAQuickSearch) {
    Play();
    terminal.Type("B");
    Play();
    // While the command line is visible, the letter must not start a search.
    EXPECT_FALSE(Active().quickSearch);
    tui::UiSettings().interfaceOptions.Set(tui::InterfaceOption::HideCommandLine);
    terminal.Type("B");
    Play();
    // Cleared before the assertion, which leaves the test when it fails and would otherwise leave
    // the option set.
    tui::UiSettings().interfaceOptions.Clear(tui::InterfaceOption::HideCommandLine);
    ASSERT_TRUE(Active().quickSearch);
    EXPECT_EQ(CurrentName(), "b.c");
}

TEST_F(PanelWindowTest, TheKeyCodeOptionNamesAKeyThatThePanelHasNoUseFor) {
    app::GetInterfaceSettings().showKeyCode.Set(app::KeyCodeDisplay::InPanel);
    // Keys that the panel acts on must not bring up a code, even where they cannot move the
    // cursor, as Up on the first entry.
    Press("Home Up Down End PgUp");
    EXPECT_FALSE(terminal.Shows("4800") || terminal.Shows("4900") || terminal.Shows("4f00"));
    terminal.Press("Alt+F12");
    ExpectMessage("8c00");
    Play();
    // The script is used up, including the Enter that closes the message.
    EXPECT_TRUE(terminal.Finished());
    app::GetInterfaceSettings().showKeyCode = {};
}

TEST_F(PanelWindowTest, TheActivePanelIsStoredWithItsDirectoryOnlyWhereTheSettingSaysSo) {
    Press("Down Enter");
    ASSERT_EQ(Active().dirText, "C:\\dir\\sub");
    // Stores and loads the window under one pair of conditions and returns the active panel's
    // directory. Both conditions are reset before returning, so the calls do not depend on their
    // order, and a failed load gives an empty string, which matches no expectation.
    const auto restoredDir = [this](bool keep, bool handingOver) {
        app::GetSystemSettings().shutdown.Set(app::ShutdownOption::KeepActiveDirectory, keep);
        app::GetRunState().handingOver = handingOver;
        // The current directory must differ from the panel's C:\dir\sub, or the result would not
        // tell which of the two was restored.
        static_cast<void>(core::ChDirEx("C:\\dir"));  // where a command left the shell
        const std::unique_ptr<TPanelWindow> loaded = StoredAndLoaded();
        app::GetRunState().handingOver = false;
        app::GetSystemSettings().shutdown.Clear(app::ShutdownOption::KeepActiveDirectory);
        return loaded ? loaded->Panel(loaded->ActiveSide()).dirText : std::string();
    };
    EXPECT_EQ(restoredDir(false, false), "C:\\dir");
    // A hand-over outweighs the setting: even with it on, the panel comes back in the current
    // directory.
    EXPECT_EQ(restoredDir(true, true), "C:\\dir");
    EXPECT_EQ(restoredDir(true, false), "C:\\dir\\sub");
}

TEST_F(PanelWindowTest, TheTreeTakesThePassiveHalfAndTheOtherPanelFollowsIt) {
    // The maker is a slot outside the window, filled before Ctrl+T asks for the tree and emptied
    // at the end.
    MakerOf(HalfMode::Tree) = MakeTreePanel;
    RegisterTreeViews();
    Press("Ctrl+T");
    ASSERT_EQ(window->Mode(Side::Left), HalfMode::Tree);
    Press("Tab");
    EXPECT_EQ(window->ActiveSide(), Side::Left);
    Press("Space Down Space Down Enter");  // opens C:\\dir, then sub, and shows deeper
    EXPECT_EQ(window->Panel(Side::Right).dirText, "C:\\dir\\sub\\deeper");
    // The same key closes the tree while the cursor is in it.
    Press("Ctrl+T");
    EXPECT_EQ(window->Mode(Side::Left), HalfMode::Files);
    MakerOf(HalfMode::Tree) = nullptr;
}

TEST_F(PanelWindowTest, AVisitedDirectoryChosenInTheTreeGoesToTheOtherPanel) {
    MakerOf(HalfMode::Tree) = MakeTreePanel;
    RegisterTreeViews();
    Press("Ctrl+T Tab");
    ASSERT_EQ(window->Mode(window->ActiveSide()), HalfMode::Tree);
    app::GetHistories().dirs = {{"C:\\dir\\"}, {"C:\\dir\\sub\\"}};  // the first is where the panel stands
    // Queued before the command, because the list of directories takes its key from the script.
    // The chosen entry ends in a backslash, while the panel's directory below has none.
    terminal.Press("Enter");
    SendCommand(window, Cmd::DirectoryHistory);
    Play();
    EXPECT_EQ(window->Panel(Side::Right).dirText, "C:\\dir\\sub");
    MakerOf(HalfMode::Tree) = nullptr;
}

TEST_F(PanelWindowTest, ReadingTheTreeAgainFindsWhatAnotherProgramMade) {
    MakerOf(HalfMode::Tree) = MakeTreePanel;
    RegisterTreeViews();
    Press("Ctrl+T Tab GrayStar");
    ASSERT_TRUE(terminal.Shows("deeper"));
    // Made on the disk behind the window's back, so the tree can learn of it only by reading
    // again.
    drive.MakeDirectory("dir/sub/deeper/deepest");
    Press("Ctrl+R GrayStar");  // the tree read again shows its nodes closed
    EXPECT_TRUE(terminal.Shows("deepest"));
    MakerOf(HalfMode::Tree) = nullptr;
}

TEST_F(PanelWindowTest, TheChooseDirectoryDialogGivesTheDirectoryUnderTheCursor) {
    // The dialog returns only once it is closed, so its keys must be waiting beforehand. Esc gives
    // an empty string, which cannot be taken for a directory.
    terminal.Press("Down Enter");
    EXPECT_EQ(SelectDirByTree("Go to", 0), "C:\\dir\\sub");
    terminal.Press("Esc");
    EXPECT_EQ(SelectDirByTree("Go to", 0), "");
}

TEST_F(PanelWindowTest, ANewSortOrderKeepsTheCursorOnItsFile) {
    Press("End");                            // "file"
    terminal.Press("Down Down Down Enter");  // from "Name" to "Size"
    SortMenu(Active());
    Play();
    EXPECT_EQ(Active().sortMode, SortMode::Size);
    // Index 2 is the first place after ".." and "sub". By name it held "a.c"; with two bytes
    // against one, "b.c" now takes it.
    EXPECT_EQ(Active().files.At(2)->longName, "b.c");  // the largest file
    // The cursor follows the file and not its row number.
    EXPECT_EQ(CurrentName(), "file");
}

TEST_F(PanelWindowTest, CtrlAndADigitChooseTheViewMode) {
    Press("Ctrl+2");
    EXPECT_EQ(Active().Drive().viewMode, 2);
    // The digit 0 stands for mode 10.
    Press("Ctrl+0");
    EXPECT_EQ(Active().Drive().viewMode, 10);
}

TEST_F(PanelWindowTest, AClickPutsTheCursorOnAnEntryAndADoubleClickEntersIt) {
    Play();
    // The first row under the header holds "..", so the next one is "sub". The point is turned
    // from panel to screen coordinates, which the mouse uses.
    const core::TPoint sub = Active().MakeGlobal({1, Active().HeaderRows() + 1});
    terminal.Click(sub.x, sub.y);
    Play();
    EXPECT_EQ(CurrentName(), "sub");
    terminal.DoubleClick(sub.x, sub.y);
    Play();
    EXPECT_EQ(Active().dirText, "C:\\dir\\sub");
}

TEST_F(PanelWindowTest, TheUserMenusLearnTheFilesUnderBothCursorsAndTheSelectedNames) {
    Press("End Ins Ins Tab Down");  // "file" selected on the right; "sub" current on the left
    app::PanelFilesQuery query;
    tui::Broadcast(&desktop, Cmd::QueryPanelFileLists, &query);
    // Both sides must have answered the broadcast before their entries are read.
    ASSERT_TRUE(query.active && query.other);
    EXPECT_EQ(query.active->name, "sub");
    EXPECT_EQ(query.active->directory, "C:\\dir");
    EXPECT_EQ(query.other->name, "file");
    // Nothing is selected on the left, so the list of names falls back to the entry under the
    // cursor.
    EXPECT_EQ(query.activeNames, Names{"sub"});
    EXPECT_EQ(query.otherNames, Names{"file"});
}

TEST_F(PanelWindowTest, TheSameKeyShowsTheInformationPanelAndBringsTheFilesBack) {
    MakerOf(HalfMode::Information) = MakeInfoPanel;
    Press("Ctrl+L");
    EXPECT_EQ(window->Mode(Side::Left), HalfMode::Information);
    EXPECT_EQ(window->ActiveSide(), Side::Right);
    EXPECT_TRUE(terminal.Shows("C:\\dir"));
    Press("Ctrl+L");
    EXPECT_EQ(window->Mode(Side::Left), HalfMode::Files);
    // After the information panel has come and gone, Tab must still reach the files in that half.
    Press("Ctrl+L Ctrl+L Tab");
    EXPECT_EQ(window->Mode(Side::Left), HalfMode::Files);
    EXPECT_EQ(window->ActiveSide(), Side::Left);
    MakerOf(HalfMode::Information) = nullptr;
}

TEST_F(PanelWindowTest, DraggingTheLineAfterTheNamesWidensThem) {
    Play();
    TFilePanel& panel = Active();
    ASSERT_EQ(panel.Drive().nameWidth, 12);
    // Names 12 wide fill columns 0 to 11, so the line stands in column 12.
    const core::TPoint line = panel.MakeGlobal({12, panel.HeaderRows() + 1});
    // Press, move with the button held, release. Eight columns to the right make the names 12 + 8
    // = 20 wide, and the item one more, 21.
    terminal.Mouse(line.x, line.y, host::MouseButton::Left)
        .Mouse(line.x + 8, line.y, host::MouseButton::Left)
        .Mouse(line.x + 8, line.y, {});
    Play();
    EXPECT_EQ(panel.Drive().nameWidth, 20);
    EXPECT_EQ(panel.ItemWidth(), 21);
}

// A host drive knows no 8.3 names: its short view shows the real names cut, so that two files that only case tells
// apart still look apart.
TEST_F(PanelWindowTest, TheShortViewOfAHostDriveKeepsTheCaseOfItsNames) {
    // The short view cuts the name to eight characters and the extension to three, which gives
    // "Report_2" and "Tex".
    drive.Write("dir/Report_2024.Text", "r");
    Press("Ctrl+R Ctrl+N");
    ASSERT_FALSE(Active().Drive().displayFlags.Has(DisplayFlag::LongName));
    EXPECT_TRUE(terminal.Shows("File ")) << terminal.Text();
    EXPECT_TRUE(terminal.Shows("file ")) << terminal.Text();
    EXPECT_TRUE(terminal.Shows("Report_2 Tex")) << terminal.Text();
}

TEST_F(PanelWindowTest, AStoredDividerWithoutAScaleIsRefused) {
    TPanelDivider divider({40, 1, 42, 20}, 80);
    divider.scale = 0;
    core::TMemoryStream stream;
    stream.Put(divider);
    stream.Seek(0);
    // The stream is complete, and just the zero in it is refused: the reader gets null and the
    // stream reports failure.
    EXPECT_EQ(stream.Get<TPanelDivider>(), nullptr);
    EXPECT_FALSE(stream.Ok());
}

TEST_F(PanelWindowTest, EnterRunsAFileByItsPathButAsksFirstForAutoexecBat) {
    drive.Write("dir/AUTOEXEC.BAT");
    Press("Ctrl+R");
    const auto runs = [this] { return sent.Count(Cmd::RunPanelFile); };
    Active().SetCurrent(Active().files.IndexOfName("AUTOEXEC.BAT"));
    terminal.Press("Enter");
    ExpectShown("AUTOEXEC.BAT").Press("n");
    Play();
    EXPECT_EQ(runs(), 0);
    terminal.Press("Enter");
    ExpectShown("AUTOEXEC.BAT").Press("y");
    Play();
    // The log counts over the whole test, so 1 means that the refused attempt added nothing.
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(sent.LastText(Cmd::RunPanelFile), "C:\\dir\\AUTOEXEC.BAT");
}

TEST_F(PanelWindowTest, EachWayOfOpeningInANewWindowNamesTheCurrentFile) {
    Play();
    Active().SetCurrent(Active().files.IndexOfName("File"));
    const std::pair<tui::CommandId, tui::CommandId> ways[] = {
        {Cmd::PanelViewAsText, Cmd::ViewFileAsText},
        {Cmd::PanelViewAsHex, Cmd::ViewFileAsHex},
        {Cmd::PanelViewAsDatabase, Cmd::ViewFileAsDatabase},
        {Cmd::PanelViewAsSheet, Cmd::ViewFileAsSheet},
    };
    for (const auto& [command, opening] : ways) {
        // Names the case by its command number when a check in the loop fails.
        SCOPED_TRACE(static_cast<int>(opening));
        Active().PutCommand(command);
        Play();
        // The log is never emptied, but each way sends a command of its own, so each count is 1.
        EXPECT_EQ(sent.Count(opening), 1);
        EXPECT_EQ(sent.LastText(opening), "C:\\dir\\File");
    }
}

TEST_F(PanelWindowTest, BackspaceTakesBackWhatAQuickSearchMaskGotLastAndTheSearchGoesOn) {
    app::GetPanelSettings().quickSearchByMask = true;
    drive.Write("dir/report.txt", "r");
    Press("Ctrl+R");
    SendCommand(&Active(), Cmd::QuickSearch);
    // The mask keeps a star at its end: "r" gives "r*", the dot "r*.*", and "t" goes in before the
    // last star, "r*.t*". Backspace undoes these steps one at a time.
    Press("r . t");
    ASSERT_TRUE(Active().quickSearch.has_value());
    EXPECT_EQ(Active().quickSearch->text, "r*.t*");
    // The keyboard reports Backspace's release too, which is no key of the search's.
    Press("Backspace");
    ASSERT_TRUE(Active().quickSearch.has_value());
    EXPECT_EQ(Active().quickSearch->text, "r*.*");
    Press("Backspace");
    ASSERT_TRUE(Active().quickSearch.has_value());
    EXPECT_EQ(Active().quickSearch->text, "r*");
    EXPECT_EQ(CurrentName(), "report.txt");
    // Neither Backspace has taken the panel to another directory.
    EXPECT_EQ(Active().dirText, "C:\\dir");
}

TEST_F(PanelWindowTest, TheMenusSelectByLikenessAndTakeFilesOffThePanel) {
    Play();
    Active().SetCurrent(Active().files.IndexOfName("a.c"));
    Active().PutCommand(Cmd::SelectSameExtension);
    Play();
    EXPECT_EQ(SelectedNamesOf(Active().files), (Names{"a.c", "b.c"}));
    Active().PutCommand(Cmd::UnselectSameExtension);
    Play();
    EXPECT_EQ(SelectedNamesOf(Active().files), Names{});
    Active().SetCurrent(Active().files.IndexOfName("File"));
    Active().PutCommand(Cmd::SelectSameName);
    Play();
    // "file" stays unselected, so likeness of names respects case.
    EXPECT_EQ(SelectedNamesOf(Active().files), Names{"File"});

    // Off the panel, not off the disk.
    Active().PutCommand(Cmd::TakeOutOfList);
    Play();
    // IndexOfName answers -1 for a name that is not in the list.
    EXPECT_EQ(Active().files.IndexOfName("File"), -1);
    EXPECT_TRUE(drive.Exists("dir/File"));
}

}  // namespace
}  // namespace panels
