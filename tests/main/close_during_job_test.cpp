// A close request that comes while a job runs: the job stops at its next poll, and the program ends.

#include <gtest/gtest.h>

#include <string>

#include "core/screen/window.h"
#include "fileops/copy/copy_dialog.h"
#include "panels/records/file_rec_list.h"
#include "panels/tools/copy_tool.h"
#include "resources/tui/commands.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/main/main_app_test.h"

namespace korvalith {
namespace {

using test::FileOp;

class CloseDuringJob : public test::MainAppTest {};

TEST_F(CloseDuringJob, YesStopsAMoveAtItsNextPollAndEndsTheProgram) {
    const std::string contents(std::size_t{8} << 20, 'x');
    drive.Write("src/big", contents);
    drive.MakeDirectory("dst");
    core::EnableWinClose();

    // The close request comes while the first piece is written, and time passes, so the job polls again soon.
    test::FaultyDrive faults;
    bool requested = false;
    faults.SetRule([&](const test::FileCall& call) {
        if (call.op == FileOp::Rename) return host::DosError::OtherFileSystem;
        if (call.op == FileOp::Write && !requested) {
            requested = true;
            terminal.RequestCloseNow();
            terminal.clock.AdvanceTicks(2);
        }
        return host::DosError::None;
    });
    bool asked = false;
    terminal.WaitFor("want to quit").Then([&] { asked = true; }).Press("y");

    panels::TFileRecList files;
    files.Append(panels::NewFileRecByName("C:\\src\\big"));
    panels::GetCopyPreset() = {.target = "C:\\dst\\", .skipDialog = true};
    panels::CopyFileCollection(files, nullptr, true);

    EXPECT_TRUE(asked);
    EXPECT_FALSE(terminal.Shows("Stop"));  // the answer to the close request was the answer to the job too
    EXPECT_TRUE(drive.Read("src/big") == contents);
    EXPECT_TRUE(drive.Names("dst").empty());
    Play();
    EXPECT_EQ(program->endState, Cmd::Quit);
}

// A close request that is agreed to while the job asks for a new name cancels that box, and the job does not take the
// cancelled name as a reason to ask again about the same file.
TEST_F(CloseDuringJob, YesWhileANewNameIsAskedEndsTheJobWithoutAskingAgain) {
    drive.Write("src/f", "new");
    drive.Write("dst/f", "old");
    core::EnableWinClose();
    int asked = 0;
    terminal.WaitFor("already exists").Then([&] { ++asked; }).Press("r");
    terminal.WaitFor("New name").RequestClose();
    terminal.WaitFor("want to quit").Press("y");

    fileops::RememberedCopyChoices().mode = fileops::CopyMode::Ask;
    panels::TFileRecList files;
    files.Append(panels::NewFileRecByName("C:\\src\\f"));
    panels::GetCopyPreset() = {.target = "C:\\dst\\", .skipDialog = true};
    panels::CopyFileCollection(files, nullptr, false);

    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(terminal.Shows("already exists"));
    EXPECT_EQ(drive.Read("dst/f"), "old");
    EXPECT_EQ(drive.Names("dst"), std::vector<std::string>{"f"});
    Play();
    EXPECT_EQ(program->endState, Cmd::Quit);
}

}  // namespace
}  // namespace korvalith
