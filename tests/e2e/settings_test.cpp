/*
 * Drives the program through key presses in a tmux session and judges it by the text on screen.
 * Settings must outlive a restart, so a test quits and starts again on the same session object,
 * whose sandbox keeps the files between runs. Drive tests write QVHOST.INI and build a disk image
 * before the start. Waiting for text between key presses keeps keys from reaching a dialog that is
 * not open yet.
 */
#include <gtest/gtest.h>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/outside_program.h"

namespace {

using test::TmuxSession;

void Quit(TmuxSession& qv) {
    qv.Press("Alt+X").WaitFor("want to quit").Press("Enter");
    EXPECT_EQ(qv.WaitForExit(), 0);
}

TEST(Settings, AChangeSurvivesARestart) {
    TmuxSession qv;
    qv.Start().WaitFor("Options").Press("F9 o n").WaitFor("[X] Erasing a single file").Press("Space Enter");
    Quit(qv);
    qv.Start().WaitFor("Options").Press("F9 o n").WaitFor("[ ] Erasing a single file");
}

// The encoder's dialog changes its own settings, which nothing else marks as changed.
TEST(Settings, TheUueEncodersOptionsSurviveARestart) {
    TmuxSession qv;
    qv.sandbox.Write("a.txt", "hello\n");
    const auto openDialog = [&] { qv.Start().WaitFor("a.txt").Press("Home Down F9 f u").WaitFor("Encode as UUE"); };
    openDialog();
    // Both boxes flip, but waiting for the second is enough, since Alt+F is sent before Alt+T.
    qv.WaitFor("[X] File time").WaitFor("[ ] Character table").Press("Alt+F Alt+T").WaitFor("[X] Character table");
    // The .uue file must be listed before quitting, so the encoding has run with the new options.
    qv.Press("Enter").WaitForGone("Encode as UUE").WaitFor("a       .uue");
    Quit(qv);
    openDialog();
    qv.WaitFor("[ ] File time").WaitFor("[X] Character table");
}

TEST(Settings, ADriveWithoutLongNamesShowsItsShortNamesAtOnce) {
    TmuxSession qv{{100, 30}};
    const std::string image = qv.sandbox.Root() + "/disk.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + image + "\n");
    qv.sandbox.Write("A long name.txt", "text\n");
    // The copy names its source relatively, so the command runs in the sandbox directory that
    // holds it.
    test::RunShell("mkfs.fat -C '" + image + "' 1440 >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i '" + image +
                       "' 'A long name.txt' ::",
                   qv.sandbox.Path());
    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("A long name");
    // The options of drive A:, two above C: in the list of drives.
    qv.Press("F9 o").WaitFor("System...").Press("Enter").WaitFor("[ ] No long names");
    // No key follows Alt+K, so the panel must change by itself. The short name drops the spaces
    // and keeps six letters: "A long name.txt" gives ALONGN~1.TXT.
    qv.Press("Alt+D Up Up Alt+L").WaitFor("[X] No long names").Press("Alt+K").WaitFor("ALONGN~1.TXT");
}

TEST(Settings, ThePromptSpellsTheDirectoryAsTheDriveShowsIt) {
    TmuxSession qv{{100, 30}};
    const std::string image = qv.sandbox.Root() + "/disk.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + image + "\n");
    test::RunShell(
        "mkfs.fat -C '" + image + "' 1440 >/dev/null && MTOOLS_SKIP_CHECK=1 mmd -i '" + image + "' '::Long directory'",
        qv.sandbox.Path());
    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("Long direct").Press("Enter");
    qv.WaitFor("A:\\Long directory>");
    // Alt+L toggles the option: the first pass turns it on and expects LONGDI~1, the second turns
    // it off again.
    for (const char* prompt : {"A:\\LONGDI~1>", "A:\\Long directory>"}) {
        qv.Press("F9 o").WaitFor("System...").Press("Enter").WaitFor("No long names");
        qv.Press("Alt+D Up Up Alt+L Alt+K").WaitFor(prompt);
    }
}

TEST(Settings, DamagedFilesGiveDefaultsOrAMessage) {
    TmuxSession qv;
    Quit(qv.Start().WaitFor("Options"));
    for (const char* name : {"/QV.CFG", "/QV.HIS"}) {
        const std::string path = qv.sandbox.StartDirectory() + name;
        // The first run must have written these files, or there would be nothing to cut to 30
        // bytes.
        qv.sandbox.Write(path, qv.sandbox.Read(path).substr(0, 30));
    }
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QV.INI", "[Clock]\nShowSeconds=perhaps\n");

    qv.Start().WaitFor("Can't load histories!").Press("Enter").WaitFor("ShowSeconds").Press("Enter");
    Quit(qv.WaitForGone("ShowSeconds"));
}

}  // namespace
