/*
 * Kills a large write midway and checks that the program repairs the damage, either at its next
 * start or when the file is opened. The old contents are the letter 'o' throughout, so a file of
 * nothing else shows that they came back. A file that was changed after the crash has to be left
 * as it is.
 */
#include <gtest/gtest.h>

#include "host/files/native/unfinished_writes.h"
#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/interrupted_write.h"

namespace {

using test::TmuxSession;

// 32 MiB, which makes the write last long enough to be caught between its beginning and its end.
constexpr std::size_t kLargeFile = 32 << 20;

void Quit(TmuxSession& qv) {
    qv.Press("Alt+X").WaitFor("want to quit").Press("Enter");
    EXPECT_EQ(qv.WaitForExit(), 0);
}

// The writer that is killed is a stand-in for a copy of the program that crashed while it saved.
void CrashWhileSaving(TmuxSession& qv, const std::string& name) {
    host::KeepUnfinishedWritesIn(qv.sandbox.StartDirectory() + "/.unfinished");
    ASSERT_TRUE(test::KillWriteInPlaceMidway(qv.sandbox.Path(), name, kLargeFile)) << "never caught midway";
    host::KeepUnfinishedWritesIn({});
}

// The name is a line break and an escape sequence that would clear the screen, were it sent as it is.
TEST(UnfinishedSaves, TheNextStartPutsBackWhatACrashHalfOverwroteAndSaysSo) {
    TmuxSession qv;
    // This run ends before the crash, so the repair can come only from the next start.
    Quit(qv.Start().WaitFor("Options"));
    const std::string name = "-x\n\x1B[2J";
    CrashWhileSaving(qv, name);

    qv.Start().WaitFor("Korvalith stopped while it was saving").WaitFor("C:\\-x¤0A¤1B[2J").WaitFor("are back");
    EXPECT_TRUE(test::Holds(qv.sandbox.Path(name + ".twin"), 'o', 'o'));
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both 32 MiB strings on a failure.
    EXPECT_TRUE(qv.sandbox.Read(name) == std::string(kLargeFile, 'o')) << "not the old contents";
    Quit(qv.Press("Enter").WaitForGone("are back"));
}

TEST(UnfinishedSaves, AFileChangedSinceIsLeftAndTheCopyNamed) {
    TmuxSession qv;
    Quit(qv.Start().WaitFor("Options"));
    CrashWhileSaving(qv, "big");
    qv.sandbox.Write("big", "written after the crash");

    qv.Start().WaitFor("has changed since").WaitFor("kept in").WaitFor("C:\\.qv-");
    EXPECT_EQ(qv.sandbox.Read("big"), "written after the crash");
    Quit(qv.Press("Enter").WaitForGone("kept in"));
}

TEST(UnfinishedSaves, OpeningTheFileFinishesWhatAnotherCopyLeft) {
    TmuxSession qv;
    // Started before the crash, so the repair cannot come from start-up.
    qv.Start().WaitFor("Options");
    CrashWhileSaving(qv, "big");

    qv.Press("Ctrl+R").WaitFor(".twin").Press("Home F3").WaitFor("Korvalith stopped while it was saving");
    EXPECT_TRUE(qv.sandbox.Read("big") == std::string(kLargeFile, 'o')) << "not the old contents";
    qv.Press("Enter").WaitFor("oooooooooooooooooooo").Press("Esc");
    Quit(qv.WaitFor(".twin"));
}

}  // namespace
