/*
 * Drives the file panels and the directory tree by commands and keys, then reads the result from
 * the windows themselves or from the screen's text. The fixture puts the directory sub on C:,
 * which is why Down and Enter in a tree lead to C:\sub. Keys for a dialog are queued before the
 * command that opens it, because the dialog runs inside that call. Find gives null when the
 * desktop holds no window of the type, and it is asked again after windows have been opened,
 * closed or restored.
 */
#include <filesystem>

#include "app/run/command_line.h"
#include "app/run/run_command.h"
#include "app/settings/panel_settings.h"
#include "core/files/directories.h"
#include "host/terminal/input.h"
#include "panels/panel/file_panel.h"
#include "panels/tree/tree_cache.h"
#include "panels/tree/tree_view.h"
#include "panels/tree/tree_window.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/fileops/copy.h"
#include "resources/panels/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/resources/dialogs.h"

namespace korvalith {
namespace {

using namespace tui;
using panels::HalfMode;
using panels::Side;

constexpr std::uint8_t kBackspaceScan = 0x0E;

class PanelWindows : public test::MainAppTest {
protected:
    PanelWindows() { drive.MakeDirectory("sub"); }
};

TEST_F(PanelWindows, ADirectoryOfTheTreeOpensAWindowThereWithTheTreeBesideIt) {
    Send(Cmd::NewPanelWindow);
    // Kept for comparison: the window found after the tree must be a new one, not this one taken
    // to C:\sub.
    const auto* first = program->desktop->Find<panels::TPanelWindow>();
    terminal.WaitFor("Open a panel window at").Press("Down Enter");
    Send(Cmd::NewPanelWindowByTree);
    const auto* window = program->desktop->Find<panels::TPanelWindow>();
    ASSERT_NE(window, first);
    for (const Side side : {Side::Left, Side::Right}) EXPECT_EQ(window->Panel(side).dirText, "C:\\sub");
    // Which side the tree takes is left open; both panels have to be in C:\sub either way.
    EXPECT_TRUE(window->Mode(Side::Left) == HalfMode::Tree || window->Mode(Side::Right) == HalfMode::Tree);
    EXPECT_EQ(app::TheCommandLine()->Prompt(), "C:\\sub>");
}

TEST_F(PanelWindows, CloseAllClosesThePanelsTooAndTheirKeysOnTheEmptyDesktopBringThemBack) {
    Send(Cmd::NewPanelWindow);
    Send(Cmd::CloseAllWindows);
    Play();
    ASSERT_EQ(program->desktop->Find<panels::TPanelWindow>(), nullptr);
    EXPECT_TRUE(terminal.Shows("Ctrl+F1 Panels"));
    for (const char* key : {"Ctrl+F1", "Ctrl+F2"}) {
        Press(key);
        auto* window = program->desktop->Find<panels::TPanelWindow>();
        ASSERT_NE(window, nullptr) << key;
        EXPECT_TRUE(window->IsShown(Side::Left) && window->IsShown(Side::Right));
        // Empties the desktop again, so that the second key starts from the same state as the
        // first.
        Send(Cmd::Close);
        ASSERT_EQ(program->desktop->Find<panels::TPanelWindow>(), nullptr) << "Close closes the panels as well";
    }
}

TEST_F(PanelWindows, ATreeBesideThePanelsLosesADirectoryThatAJobRemoved) {
    drive.MakeDirectory("doomed");
    program->Insert(std::make_unique<panels::TTreeCacheWatcher>());  // as the start inserts it
    terminal.WaitFor("Open a panel window at").Press("Enter");
    Send(Cmd::NewPanelWindowByTree);
    Play();
    // Without this the last check would pass even if the tree had not shown the directory at all.
    ASSERT_TRUE(terminal.Shows("doomed"));
    // The directory is removed through the host, behind the program's back, so the notice on the
    // next line is what tells the tree.
    std::filesystem::remove(drive.HostPath("doomed"));
    core::NotifyDirChanged("C:\\doomed");
    Play();
    EXPECT_FALSE(terminal.Shows("doomed")) << terminal.Text();
}

// The command line holds x. The first Backspace erases it; the second finds the line empty but
// belongs to the same held key, so the panel stays in C:\sub. After the release, a new Backspace
// goes up to C:\.
TEST_F(PanelWindows, BackspaceThatEmptiedTheCommandLineGoesUpOnlyOnceLetGo) {
    terminal.reportsReleases = true;
    app::GetPanelSettings().fileManager.Set(app::FileManagerOption::BackspaceGoesUp);
    Send(Cmd::NewPanelWindow);
    const auto& window = *program->desktop->Find<panels::TPanelWindow>();
    const panels::TFilePanel& panel = window.Panel(window.ActiveSide());
    const host::KeyStroke held{.scan = kBackspaceScan, .key = host::Key::Backspace};
    terminal.Press("Down Enter").Type("x").Send(held).Send(held);  // the second is the held key's repeat
    Play();
    EXPECT_EQ(panel.dirText, "C:\\sub");
    // A release is the same scan code with the kScanReleased bit added. It has to come before the
    // new press, which would otherwise count as one more repeat.
    terminal.Send(host::KeyStroke{.scan = kBackspaceScan | host::kScanReleased}).Press("Backspace");
    Play();
    // The settings are not part of this fixture, so the option is switched off again by hand.
    app::GetPanelSettings().fileManager.Clear(app::FileManagerOption::BackspaceGoesUp);
    EXPECT_EQ(panel.dirText, "C:\\");
}

TEST_F(PanelWindows, ACancelledTreeOpensNoWindow) {
    terminal.WaitFor("Open a panel window at").Press("Esc");
    Send(Cmd::NewPanelWindowByTree);
    EXPECT_EQ(program->desktop->Find<panels::TPanelWindow>(), nullptr);
}

TEST_F(PanelWindows, TheTreeButtonFillsInTheDialogsPathAndLeavesTheRest) {
    Dlg::CopyData data{.target = "C:\\elsewhere", .mode = Dlg::CopyData::Mode::Skip};
    terminal.WaitFor("Target").Press("Alt+T").WaitFor("Choose a directory").Press("Down Enter");
    // Waits until the chosen path stands in the copy dialog, so that Enter confirms C:\sub and not
    // the old target.
    terminal.WaitFor("C:\\sub").Press("Enter");
    ASSERT_EQ(ExecResource(Dlg::Copy, data), Cmd::Ok);
    EXPECT_EQ(data.target, "C:\\sub");
    EXPECT_EQ(data.mode, Dlg::CopyData::Mode::Skip);
}

TEST_F(PanelWindows, TheQuickDirectoriesMenuTakesTheActivePanelThere) {
    drive.MakeDirectory("kept");
    // Entry 0 is item 1 of the menu, hence the text that the script waits for below.
    app::GetPanelSettings().quickDirs[0] = "C:\\kept";
    Send(Cmd::NewPanelWindow);
    const auto* window = program->desktop->Find<panels::TPanelWindow>();
    ASSERT_NE(window, nullptr);
    // The panel must start elsewhere, or the last check would prove nothing.
    ASSERT_NE(window->Panel(window->ActiveSide()).dirText, "C:\\kept");
    terminal.WaitFor("1 C:\\kept").Press("Enter");
    Send(Cmd::QuickDirsMenu);
    EXPECT_EQ(window->Panel(window->ActiveSide()).dirText, "C:\\kept");
}

TEST_F(PanelWindows, TheMenuPutsEitherPanelsDirectoryOnTheCommandLine) {
    drive.MakeDirectory("my dir");
    Send(Cmd::NewPanelWindow);
    auto* window = program->desktop->Find<panels::TPanelWindow>();
    ASSERT_NE(window, nullptr);
    // Sent to the panel itself, so it does not matter which side is active.
    SendCommand(&window->Panel(Side::Left), Cmd::ChangeDirectory, std::string("C:\\my dir"));
    // For "my dir" the line gets the host's path with a backslash before the space, then a slash
    // and a blank after the name.
    Send(Cmd::PasteLeftDirectory);
    // As the shell will see it: the host's path, as one word.
    EXPECT_EQ(app::TheCommandLine()->Line(), drive.HostPath("my") + "\\ dir/ ");
    // Emptied so that the next check sees the right panel's directory alone.
    app::TheCommandLine()->Clear();
    SendCommand(&window->Panel(Side::Right), Cmd::ChangeDirectory, std::string("C:\\sub"));
    Send(Cmd::PasteRightDirectory);
    EXPECT_EQ(app::TheCommandLine()->Line(), drive.HostPath("sub") + "/ ");
}

TEST_F(PanelWindows, TheTreeWindowReadsTheDiskAgainTakesThePanelToADirectoryComesBackAfterACommandAndClosesOnEsc) {
    Send(Cmd::NewPanelWindow);
    Send(Cmd::OpenTreeWindow);
    ASSERT_NE(program->desktop->Find<panels::TDirTreeWindow>(), nullptr);
    ASSERT_TRUE(terminal.Shows("Directory tree"));
    drive.MakeDirectory("sub/deep");        // by another program, which the tree cannot know of
    Press("Ctrl+R Down Space Down Enter");  // read afresh, open sub, and go to deep
    const auto& panels = *program->desktop->Find<panels::TPanelWindow>();
    EXPECT_EQ(panels.Panel(panels.ActiveSide()).dirText, "C:\\sub\\deep");

    // From here on the program is a new one with windows built afresh, so the tree window is
    // looked up again and the panels reference above is no longer used.
    app::RestartProgram();
    Play();
    Restart();
    Play();
    const auto* restored = program->desktop->Find<panels::TDirTreeWindow>();
    ASSERT_NE(restored, nullptr) << "the window was not stored with the desktop";
    EXPECT_EQ(restored->tree->FocusedPath(), "C:\\sub\\deep");
    EXPECT_TRUE(terminal.Shows("deep"));

    Press("Esc");
    EXPECT_EQ(program->desktop->Find<panels::TDirTreeWindow>(), nullptr);
}

}  // namespace
}  // namespace korvalith
