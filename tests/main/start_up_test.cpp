/*
 * Checks what the program settles as it starts and what it carries over a hand-over or a restart:
 * the temporary and swap directories, the clipboard and leftover resource files. Each test
 * prepares files, settings or environment variables, calls the start-up functions directly, and
 * compares the resulting directory, clipboard or file. The settings, run state, clipboard and
 * environment are shared by the whole process, so the tests set what they depend on first and
 * clear the clipboard and variables afterwards.
 */
#include "app/desktop/old_resources.h"
#include "app/desktop/saved_clipboard.h"
#include "app/directories.h"
#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "host/environment.h"
#include "host/process/loader_link.h"
#include "tests/support/main/main_app_test.h"

namespace app {
namespace {

using StartUp = test::MainAppTest;

TEST_F(StartUp, AConfiguredTemporaryDirectoryWinsIfItIsUsable) {
    for (const char* name : {"private", "mine"}) drive.MakeDirectory(name);
    host::TheLoader().welcome.privateDirectory = drive.HostPath("private");
    host::SetEnv("QV_TEST_TEMP", drive.HostPath("mine"));
    // An empty text, a lone percent sign and a missing directory fall back to the private one. A
    // host path comes back in its drive form, and text around a variable is dropped:
    // "x%QV_TEST_TEMP%y" gives C:\mine\.
    const std::pair<std::string, std::string> cases[] = {
        {"", "C:\\private\\"},
        {"%", "C:\\private\\"},
        {"C:\\missing", "C:\\private\\"},
        {"C:\\mine", "C:\\mine\\"},
        {drive.HostPath("mine"), "C:\\mine\\"},
        {"x%QV_TEST_TEMP%y", "C:\\mine\\"},
    };
    for (const auto& [text, directory] : cases) {
        GetSystemSettings().tempDirectory = text;
        InitTempDir();
        EXPECT_EQ(TempDirectory(), directory) << text;
    }
    host::UnsetEnv("QV_TEST_TEMP");
}

TEST_F(StartUp, TheSwapFileIsSoughtWhereItWasLeft) {
    drive.MakeDirectory("first");
    host::UnsetEnv("QVSWP");
    InitSwapDir(std::vector<std::string>{"-sC:\\first"});
    host::SetEnv("QVSWP", "C:\\");
    // Without an option, and with the variable now naming another directory, the earlier choice
    // must still stand.
    InitSwapDir({});
    host::UnsetEnv("QVSWP");
    EXPECT_EQ(SwapDirectory(), "C:\\first\\");
}

TEST_F(StartUp, TheClipboardOutlastsACommandButNotTheEndUnlessAskedTo) {
    GetSystemSettings().saveClipboardOnExit = false;
    // The empty line must survive, and 300 characters are more than a one-byte length could count.
    const core::ClipLines lines{"one", "", std::string(300, 'x')};
    core::TheClipboard() = {.lines = lines, .stream = "\3old"};
    GetRunState().handingOver = true;
    ASSERT_TRUE(KeepClipboardForHandOver());
    core::TheClipboard() = {};
    LoadClipboard();
    EXPECT_EQ(core::ClipboardLines(), lines);
    // Loading uses up the hand-over file.
    EXPECT_TRUE(home.Names("swap").empty());

    GetRunState().handingOver = false;
    SaveClipboard();
    EXPECT_FALSE(home.Exists("start/CLIPBOAR.QV"));
    GetSystemSettings().saveClipboardOnExit = true;
    SaveClipboard();
    // At the end only the stream is written, without the lines.
    EXPECT_EQ(home.Read("start/CLIPBOAR.QV"), "\3old");
    core::TheClipboard() = {};
}

TEST_F(StartUp, ACutOffHandOverClipboardGivesBackItsWholeLinesAndNoOther) {
    core::TheClipboard() = {.lines = {"one", "two"}, .stream = "\3old"};
    GetRunState().handingOver = true;
    ASSERT_TRUE(KeepClipboardForHandOver());
    const std::vector<std::string> kept = home.Names("swap");
    ASSERT_EQ(kept.size(), 1u);
    const std::string file = "swap/" + kept.front();
    const std::string whole = home.Read(file);
    ASSERT_EQ(whole.size(), 22u);
    // The stream takes 8 bytes, and each line 7: cut inside a line, inside a length, inside the stream.
    const std::pair<std::size_t, core::ClipLines> cases[] = {{20, {"one"}}, {17, {"one"}}, {13, {}}, {2, {}}};
    // The first line ends at byte 8 + 7 = 15, so cuts at 20 and 17 keep it, while 13 loses it. The
    // file is written anew each round because loading removes it.
    for (const auto& [length, lines] : cases) {
        home.Write(file, whole.substr(0, length));
        core::TheClipboard() = {};
        LoadClipboard();
        EXPECT_EQ(core::ClipboardLines(), lines) << length;
    }
    GetRunState().handingOver = false;
    core::TheClipboard() = {};
}

TEST_F(StartUp, OldResourceFilesAreOfferedForErasingOnce) {
    home.Write("start/QVENG.HLP");
    // The answer is queued first, since the check waits for it.
    terminal.WaitFor("QVENG.HLP").Press("y");
    CheckOldResourceFiles();
    EXPECT_FALSE(home.Exists("start/QVENG.HLP"));

    home.Write("start/QV.DLG");
    CheckOldResourceFiles();
    ASSERT_EQ(handOvers.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<host::messages::Restart>(handOvers[0].task));
}

}  // namespace
}  // namespace app
