/*
 * Tests what happens when the disk is full as the program saves its own files or is about to run a
 * command. A FaultyDrive makes writes to Z: fail with DiskFull while it is in scope, and a
 * terminal script waits for the message and answers it. The script is queued before the call that
 * shows the message, and Finished() then proves that the message came.
 */
#include "app/own_files.h"

#include <functional>

#include "app/desktop/saved_clipboard.h"
#include "app/history/histories.h"
#include "app/history/history_file.h"
#include "app/run/run_command.h"
#include "app/settings/configuration.h"
#include "app/settings/ini_settings.h"
#include "core/clipboard/clipboard.h"
#include "main/desktop_file.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/main/main_app_test.h"

namespace korvalith {
namespace {

// The name of a file in the start directory, and the call that saves it.
struct Writer {
    const char* file;
    std::function<void()> save;
};

class OwnFiles : public test::MainAppTest {
protected:
    void ExpectKeptOnAFullDisk(const Writer& writer) {
        const std::string old = std::string("what ") + writer.file + " held";
        home.Write(std::string("start/") + writer.file, old);
        {
            // The inner block ends the faults before the file is read back.
            test::FaultyDrive faults("Z");
            faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
            terminal.WaitFor("The disk is full").Then([&] {
                EXPECT_TRUE(terminal.Shows(writer.file)) << writer.file;
                EXPECT_TRUE(terminal.Shows("keeps what it held before")) << writer.file;
            });
            terminal.Press("Enter");
            writer.save();
            EXPECT_TRUE(terminal.Finished()) << writer.file << " told nothing";
        }
        EXPECT_EQ(home.Read(std::string("start/") + writer.file), old);
        // A failed save may not leave a file behind whose name starts with .qv- either.
        for (const std::string& name : home.Names("start")) EXPECT_FALSE(name.starts_with(".qv-")) << name;
    }
};

TEST_F(OwnFiles, AFullDiskIsToldAndEverySavedFileKeepsItsOldContents) {
    const Writer writers[] = {
        {"QV.CFG", [] { app::SaveConfig(); }},
        {"QV.INI", [] { app::SaveIni(); }},
        {"QV.DSK", [] { SaveDesktop(); }},
        {"QV.HIS",
         [] {
             app::AddCommandHistory("make");
             app::SaveHistories();
         }},
        {"CLIPBOAR.QV",
         [] {
             core::ClipboardStream() = "copied";
             app::SaveClipboard();
         }},
    };
    for (const Writer& writer : writers) ExpectKeptOnAFullDisk(writer);
}

TEST_F(OwnFiles, AFullDiskBeforeThereIsAScreenIsToldOnceThereIs) {
    // With no program there is no screen to show a message on, so the failure in SaveIni has to be
    // kept until later.
    program.reset();
    {
        test::FaultyDrive faults("Z");
        faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
        app::SaveIni();
    }
    // The faults are over by now, so the message comes from the failure kept since SaveIni and not
    // from a new one.
    Restart();
    terminal.WaitFor("QV.INI").Press("Enter");
    app::ReportHeldSaveFailures();
    EXPECT_TRUE(terminal.Finished());
}

TEST_F(OwnFiles, ACommandDoesNotRunWhenAFullDiskLeavesNoRoomForTheDesktop) {
    test::FaultyDrive faults("Z");
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    terminal.WaitFor("The disk is full, so the file").Press("Enter");
    app::ExecCommandLine("true");
    Play();
    EXPECT_TRUE(terminal.Finished());
    EXPECT_TRUE(handOvers.empty());
}

TEST_F(OwnFiles, ACommandDoesNotRunWhenAFullDiskLeavesNoRoomForTheClipboard) {
    core::ClipboardStream() = "copied";
    test::FaultyDrive faults("Z");
    // Only writes to a path that ends in .CLP fail, so it is the clipboard's file that stops the
    // command here, while the test above fails every write.
    faults.SetRule([](const test::FileCall& call) {
        return call.op == test::FileOp::Write && call.path.ends_with(".CLP") ? host::DosError::DiskFull
                                                                             : host::DosError::None;
    });
    terminal.WaitFor("The disk is full, so the file").Then([this] { EXPECT_TRUE(terminal.Shows(".CLP")); });
    terminal.Press("Enter");
    app::ExecCommandLine("true");
    Play();
    EXPECT_TRUE(terminal.Finished());
    EXPECT_TRUE(handOvers.empty()) << "the command would have run and the clipboard been lost";
    // The copied text must still be in memory, since its file could not be written.
    EXPECT_EQ(core::ClipboardStream(), "copied");
    core::ClipboardStream().clear();
}

}  // namespace
}  // namespace korvalith
