/*
 * Tests how a command line becomes a script for the loader, and what surrounds that: batch files,
 * temporary files, the message about a failed job and the text of an OS/2 batch. Running a command
 * only adds a request to handOvers; RunLast then gives its script to a real shell, and the tests
 * judge by the files it left on the drive.
 */
#include "app/run/run_command.h"

#include <algorithm>
#include <cstdlib>

#include "app/run/batch_file.h"
#include "app/run/os2_session.h"
#include "core/files/files.h"
#include "core/time/dates.h"
#include "host/process/instance_number.h"
#include "host/process/loader_link.h"
#include "tests/support/main/main_app_test.h"

namespace app {
namespace {

class Commands : public test::MainAppTest {
protected:
    // Does what the loader would with the last request.
    int RunLast() const {
        // There must be a request already, and std::get throws if the last one is not a Script.
        const std::string source = std::get<host::messages::Script>(handOvers.back().task).source;
        return std::system(("cd '" + drive.HostPath() + "'; " + source).c_str());
    }
};

TEST_F(Commands, OnlyTypedTextHasALimit) {
    // This text has 128 characters but 126 without its trailing blanks, and it passes, while 127
    // letters are refused. ExecCommandLine takes even 5000, so two requests get through.
    ExecTypedCommand(std::string(126, 'a') + "  ");
    ExecCommandLine(std::string(5000, 'a'));
    terminal.WaitFor("too long").Press("Enter");
    ExecTypedCommand(std::string(127, 'a'));
    EXPECT_EQ(handOvers.size(), 2u);
}

TEST_F(Commands, TheShellDecidesAboutBarsAndTheEchoSteersNothing) {
    // Since true succeeds, the shell skips the touch, and # makes the rest a comment. The echo
    // loses the escape character and keeps [2J as plain text, so showing it cannot clear the
    // screen.
    ExecTypedCommand("true || touch no # \x1b[2J");
    EXPECT_EQ(RunLast(), 0);
    EXPECT_FALSE(drive.Exists("no"));
    EXPECT_EQ(handOvers.back().echo, "C:\\>true || touch no # [2J");
}

TEST_F(Commands, AProgramRunsByItsRealNameAndOtherFilesDoNot) {
    drive.Write("ls; touch x", "#!/bin/sh\ntouch ran\n");
    drive.Write("plain.bat", "touch x\n");
    // Both files are executable, so the refusal of plain.bat does not rest on its mode. Unquoted,
    // the other name would run ls and then create x.
    for (const char* name : {"ls; touch x", "plain.bat"}) drive.SetMode(name, 0755);

    EXPECT_FALSE(RunProgramFile("C:\\plain.bat"));
    ASSERT_TRUE(RunProgramFile("C:\\ls; touch x"));
    RunLast();
    EXPECT_TRUE(drive.Exists("ran"));
    EXPECT_FALSE(drive.Exists("x"));
}

TEST_F(Commands, ABatchGetsItsListsAndTheParameterAsTyped) {
    drive.Write("a list", "names\n");
    // The first list's path reaches cat in one piece despite its blank, the empty list comes out
    // as a dash, and $(touch x) is printed instead of being run.
    const auto command =
        WriteBatchFile("@echo off\ncat %1 > out\necho %2 \"%3\" >> out\n", {"C:\\a list", "", "it's $(touch x)"});
    ASSERT_TRUE(command);
    EXPECT_EQ(home.Mode("swap/$QV0$.BAT") & 0777, 0600u);
    ExecCommandLine(*command);
    RunLast();
    EXPECT_EQ(drive.Read("out"), "names\n- it's $(touch x)\n");
}

TEST_F(Commands, TheCleanUpSparesOnlyTheFilesOfALiveInstanceAndTheUsers) {
    const auto other = host::InstanceNumber::Claim();
    const std::string live = "QV" + std::to_string(other->Value()) + ".SWP";
    // A user's file may look like the program's own.
    for (const std::string& name :
         {live, std::string("$QV77777$.BAT"), std::string("notes.swp"), std::string("$QVnotes.txt")}) {
        home.Write("swap/" + name);
        // An old date alone condemns nothing: of these four, only $QV77777$.BAT goes.
        ASSERT_TRUE(core::SetFileTime("Z:\\swap\\" + name, core::PackTime({.year = 1990})));
    }
    // Left today by a crash.
    for (const char* name : {"QV88888.SWP", "$QV88888$.CLP", "$QV88888.LST", "QV1x.SWP", "$$QV5$.BAT"})
        home.Write("swap/" + std::string(name));
    // The three names with 88888 go although they are new. QV1x.SWP and $$QV5$.BAT merely resemble
    // the program's names and stay.
    CleanStaleTempFiles();
    std::vector<std::string> spared{live, "notes.swp", "$QVnotes.txt", "QV1x.SWP", "$$QV5$.BAT"};
    std::ranges::sort(spared);  // as the names come, whatever the live instance's number
    EXPECT_EQ(home.Names("swap"), spared);
}

TEST_F(Commands, AFailedArchiversMessageIsShownWhole) {
    host::messages::Outcome& outcome = host::TheLoader().welcome.outcome;
    outcome = {.exitCode = 9,
               .failedProgram = "/opt/archivers/bin/unzip",
               .lastLine = "unzip: cannot find or open /home/me/archives/" + std::string(60, 'q') +
                           "/backup-of-the-whole-year.zip"};
    terminal.WaitFor("backup-of-the-whole-year.zip")
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("/opt/archivers/bin/unzip failed with code 9."));
            const std::string screen = terminal.Text();
            EXPECT_EQ(std::ranges::count(screen, 'q'), 60);  // wrapped, but no part of it left out
        })
        .Press("Enter");
    ReportFailedJob();
    // The outcome belongs to the loader's data and not to the fixture, so it is emptied for
    // whatever runs next.
    outcome = {};
}

TEST(Os2Session, ASemicolonEndsALineUnlessItIsDoubled) {
    // The doubled semicolon leaves one inside the line a;b, and the single one starts the line c.
    EXPECT_EQ(Os2SessionBatch("a;;b;c", true, "D:\\x", "T.CMD"),
              "@D:\r\n@cd \"D:\\x\"\r\na;b\r\nc\r\n@pause\r\n@del \"T.CMD\" & exit\x1A");
}

}  // namespace
}  // namespace app
