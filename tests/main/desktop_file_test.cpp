/*
 * Takes the desktop through a save and a reload. Most tests set up windows, lists or run state,
 * call app::RestartProgram and then the fixture's Restart, and compare what comes back with what
 * was there; a change made between the two calls stands for what happened while the program was
 * away. The others remove, replace or damage what is saved and use Complains to learn whether the
 * user was told.
 */
#include "main/desktop_file.h"

#include "app/desktop/clock_view.h"
#include "app/desktop/trash_can.h"
#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "app/run/user_screen_view.h"
#include "app/settings/interface_settings.h"
#include "core/files/files.h"
#include "host/process/loader_link.h"
#include "panels/drives/temp_list.h"
#include "panels/records/file_rec.h"
#include "panels/tools/archive_tool.h"
#include "panels/tools/wired.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/program/message_window.h"
#include "tui/views/window.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

class DesktopFile : public test::MainAppTest {
protected:
    // Joins the titles in the order of ForEach, each with a space behind it, so a comparison
    // covers the stacking as well as the set of windows: "back" opened before "front" gives "front
    // back ".
    static std::string Titles() {
        std::string titles;
        Desktop()->ForEach([&titles](TView& view) {
            if (const auto* window = dynamic_cast<TWindow*>(&view)) titles += window->title + ' ';
        });
        return titles;
    }

    // Closes whatever boxes come up while the work is done, and tells whether there was one.
    bool Complains(const std::function<void()>& work) {
        bool complained = false;
        bool working = true;
        // Queues itself again behind each Enter, so a chain of boxes is answered one by one. It
        // holds references to the locals and to itself, so the Play below has to use it up before
        // this method returns.
        const std::function<void()> answer = [&] {
            if (!working) return;
            complained = true;
            terminal.Press("Enter").Then(answer);
        };
        terminal.Then(answer);
        work();
        // Cleared before Play, because the last queued answer is still waiting. With the flag left
        // set, that answer would count as a box, and quiet work would be reported as a complaint.
        working = false;
        Play();
        return complained;
    }
};

TEST_F(DesktopFile, ACommandBringsBackTheSameDesktop) {
    Open<TWindow>(TRect(0, 0, 40, 10), "back");
    Open<TWindow>(TRect(5, 5, 60, 20), "front");
    auto message = NewMessageWindow("busy");
    app::TrashCan()->Toggle();
    app::TrashCan()->MoveTo(70, 2);
    app::ClockView()->MoveTo(3, 12);
    app::RestartProgram();
    // The message window is still open when the desktop is saved and goes only afterwards. The
    // titles expected below show that it is not brought back with the others.
    message.reset();
    Play();
    const std::string before = terminal.Text();

    Restart();
    Play();
    EXPECT_EQ(Titles(), "front back ");
    EXPECT_EQ(terminal.Text(), before);
    // The saved desktop serves one return only; nothing of it stays in the swap directory.
    EXPECT_TRUE(home.Names("swap").empty());
}

TEST_F(DesktopFile, WindowsAndTheClockFollowAScreenThatChangedMeanwhile) {
    Open<TWindow>(Desktop()->GetExtent(), "whole");
    app::RestartProgram();
    terminal.Resize({120, 40});
    Play();
    app::GetInterfaceSettings().clock.showSeconds = false;

    Restart();
    EXPECT_EQ(Desktop()->current->GetBounds(), Desktop()->GetExtent());
    EXPECT_EQ(Desktop()->size.x, 120);
    // Without seconds the clock is 7 columns wide, and it keeps to the right edge of the new
    // screen: 120 - 7 = 113.
    EXPECT_EQ(app::ClockView()->GetBounds(), TRect(113, 0, 120, 1));
}

TEST_F(DesktopFile, NothingRunsWhenTheWindowsCannotBeSaved) {
    // With the swap directory gone the save has to fail. The command must then not be handed over,
    // and the pending file must be forgotten, or it would wait to be opened for a command that
    // never ran.
    ASSERT_TRUE(RmDirEx("Z:\\swap"));
    app::SetPendingOpen(app::PendingAction::View, "Z:\\temp\\a");
    EXPECT_TRUE(Complains([] { app::ExecCommandLine("true"); }));
    EXPECT_TRUE(handOvers.empty());
    EXPECT_EQ(app::GetRunState().pendingOpen, "");
}

TEST_F(DesktopFile, ASwapFileThatIsALinkIsNeitherWrittenThroughNorRead) {
    drive.Write("victim", "precious");
    home.MakeLink("swap/QV0.SWP", drive.HostPath("victim"));
    EXPECT_FALSE(Complains([this] { Restart(); }));
    app::RestartProgram();
    EXPECT_EQ(drive.Read("victim"), "precious");
    // The save has put a file of its own in place of the link, readable and writable by its owner
    // alone.
    EXPECT_EQ(home.Mode("swap/QV0.SWP") & 0777, 0600u);
}

TEST_F(DesktopFile, OnlyATemporaryCopyOfOurOwnIsErasedAfterACommand) {
    home.Write("temp/theirs");
    EXPECT_FALSE(app::ClaimTempCopy("Z:\\temp\\theirs"));
    EXPECT_FALSE(app::ClaimTempCopy("C:\\elsewhere"));
    // A claim succeeds only for a name in the temporary directory that is not taken yet, so the
    // file is written after the claim. In the other order this would be refused like "theirs".
    ASSERT_TRUE(app::ClaimTempCopy("Z:\\temp\\ours"));
    home.Write("temp/ours");

    for (const char* path : {"Z:\\temp\\theirs", "Z:\\temp\\ours"}) {
        app::GetRunState().pendingOpen = path;
        app::RestartProgram();
        Restart();
    }
    EXPECT_EQ(home.Names("temp"), std::vector<std::string>{"theirs"});
}

TEST_F(DesktopFile, APendingFileIsOpenedUnlessItsJobFailed) {
    const auto commandAfterRestart = [this] {
        app::SetPendingOpen(app::PendingAction::ViewHex, "Z:\\temp\\a", "title");
        app::RestartProgram();
        Restart();
        TEvent event;
        // Takes the first event after the return, which is where a pending open shows up as a
        // command.
        program->PollEvent(event);
        return event;
    };
    const TEvent opening = commandAfterRestart();
    EXPECT_TRUE(opening.IsCommand(Cmd::ViewFileAsHex));
    // Path and title travel in one text, joined by a bar.
    EXPECT_EQ(opening.info.Text(), "Z:\\temp\\a|title");

    host::TheLoader().welcome.outcome.failedProgram = "unzip";
    EXPECT_TRUE(commandAfterRestart().Empty());
}

TEST_F(DesktopFile, TheUserScreenOutlastsAListersOutput) {
    Screen().startupScreen.emplace().Reset(host::kLargestScreen);
    // The mark sits in the last cell of the largest screen, so a copy that is cut short would lose
    // it.
    Screen().startupScreen->cells.back().ch = 'x';
    app::ShowUserScreenWindow(false);
    app::RestartProgram();
    Restart();
    EXPECT_EQ(Screen().startupScreen->cells.back().ch, 'x');
    EXPECT_EQ(Desktop()->Find<app::TUserScreenView>(), nullptr);
}

TEST_F(DesktopFile, AnArchiveListedByItsArchiverLeavesTheUserScreenAsItWas) {
    drive.Write("a.uc2", std::string("UC2\x1A", 4) + std::string(60, '\0'));
    Screen().startupScreen.emplace().Reset(host::kLargestScreen);
    Screen().startupScreen->cells.back().ch = 'x';
    // A null result together with one hand-over means that the outside archiver does the listing.
    // The screen is kept as it was at the hand-over, so the 'y' written later gives way to 'x'
    // again.
    EXPECT_EQ(panels::Wired<panels::ArchiveTool>()->OpenContainer("C:\\a.uc2", 0), nullptr);
    ASSERT_EQ(handOvers.size(), 1u);
    Screen().startupScreen->cells.back().ch = 'y';  // what the lister wrote
    Restart();
    EXPECT_EQ(Screen().startupScreen->cells.back().ch, 'x');
}

TEST_F(DesktopFile, ATemporaryListBeyondItsRecordsLengthComesBackWithTheWindowsBehindIt) {
    constexpr int kFiles = 3000;  // far more than 64 KiB
    const panels::SharedPath dir = panels::SharePath("C:\\" + std::string(40, 'd'));
    for (int i = 0; i < kFiles; ++i) {
        panels::TempList().Append(panels::NewFileRecFromSearch("file" + std::to_string(i) + ".txt", {}, i, 0, {}, dir));
    }
    Open<TWindow>(TRect(5, 5, 60, 20), "behind");
    EXPECT_FALSE(Complains([this] {
        app::RestartProgram();
        // Emptied between save and reload, so that the count below can only come from the file.
        panels::TempList().Items().clear();
        Restart();
    }));
    EXPECT_EQ(panels::TempList().Count(), kFiles);
    EXPECT_EQ(Titles(), "behind ");
    panels::TempList().Items().clear();
}

TEST_F(DesktopFile, ADamagedFileGivesAMessageAndNeverACrash) {
    Open<TWindow>(TRect(5, 5, 60, 20), "one")->StandardScrollBar(BarOption::Vertical);
    app::TrashCan()->Toggle();
    // Records a one-key macro, so that the file holds a macro besides the window, the trash can
    // and the list.
    Press("Alt+Shift+1 a Alt+Shift+1");
    for (const char* name : {"a.txt", "b.txt"}) {
        panels::TempList().Append(panels::NewFileRecFromSearch(name, {}, 1, 0, {}, panels::SharePath("C:\\d")));
    }
    SaveDesktop();
    const std::string sound = home.Read("start/QV.DSK");
    const auto loadComplains = [this](const std::string& contents) {
        home.Write("start/QV.DSK", contents);
        return Complains([this] { Restart(); });
    };

    // The undamaged file must load quietly first; otherwise the complaints below would prove
    // nothing about the damage.
    EXPECT_FALSE(loadComplains(sound));
    // Starts with an empty file and cuts at each seventh byte. A shortened file must be noticed
    // wherever it ends.
    for (std::size_t size = 0; size < sound.size(); size += 7)
        EXPECT_TRUE(loadComplains(sound.substr(0, size))) << size;
    for (std::size_t at = 0; at < sound.size(); ++at) {
        std::string scrambled = sound;
        // Odd offsets get 0x7F, even ones have their bits flipped: 0x41 becomes 0xBE. The answer
        // is not checked, since a changed byte may still make a valid file; the loop only has to
        // survive the load.
        scrambled[at] = static_cast<char>(at % 2 ? 0x7F : ~sound[at]);
        loadComplains(scrambled);
    }
    panels::TempList().Items().clear();
}

}  // namespace
}  // namespace korvalith
