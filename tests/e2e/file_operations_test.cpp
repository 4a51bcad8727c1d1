// The file operations of the real program, reached from the panels and their File menu.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/e2e/tmux_session.h"

namespace test {
namespace {

// The port is mapped to a plain file, which makes the output comparable byte by byte, form feed
// included.
TEST(FileOperations, PrintingFromTheFileMenuSendsTheFileAndAFormFeedToTheMappedPort) {
    TmuxSession qv{{100, 30}};
    const std::string printer = qv.sandbox.Root() + "/printer.out";  // outside C:
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nLPT1=" + printer + "\n");
    qv.sandbox.Write("work/page.txt", "the page\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("page    .txt").Press("Down");
    qv.Press("F9").WaitFor("File").Press("f").WaitFor("Print...").Press("p").WaitFor("Print file page.txt?");
    qv.Press("Enter");
    // Printing goes on after the dialog is closed, so the file is polled until it holds exactly
    // the page and its form feed.
    qv.WaitUntil("the printed page", [&] { return qv.sandbox.Read(printer) == "the page\n\f"; });
    // A second file goes after the first, and the window closes once all is out.
    qv.Press("F9 f p").WaitFor("Print file page.txt?").Press("Enter");
    // The first page must still be there: a second job adds to the port's file and does not start
    // it anew.
    qv.WaitUntil("the second page", [&] { return qv.sandbox.Read(printer) == "the page\n\fthe page\n\f"; });
    qv.WaitForGone("Queue");
}

// A command is run in the middle of a long print job. A byte lost or sent twice around the pause
// would change the output.
TEST(FileOperations, PrintingGoesOnAtTheSameByteAfterACommand) {
    TmuxSession qv{{100, 30}};
    const std::string printer = qv.sandbox.Root() + "/printer.out";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nLPT1=" + printer + "\n");
    std::string page;
    // At least 80 MiB, so that the job is unlikely to end before the command is typed. The
    // numbered lines make a gap or a repeat visible.
    for (int line = 0; page.size() < (std::size_t{80} << 20); ++line) page += std::to_string(line) + " the page\n";
    qv.sandbox.Write("work/long.txt", page);
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("long    .txt").Press("Down");
    qv.Press("F9").WaitFor("File").Press("f").WaitFor("Print...").Press("p").WaitFor("Print file long.txt?");
    // The first bytes must be out before the command is typed, or nothing would be interrupted.
    qv.Press("Enter").WaitUntil("printing", [&] { return !qv.sandbox.Read(printer).empty(); });
    // The command sees how far printing had come when the program stood still for it.
    qv.Type("stat -c %s " + printer + " >sent.txt\n");
    qv.WaitUntil("the whole page", [&] { return qv.sandbox.Read(printer).size() == page.size() + 1; });
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts of 80 MiB.
    EXPECT_TRUE(qv.sandbox.Read(printer) == page + "\f");
    const std::string sent = qv.sandbox.Read("work/sent.txt");
    ASSERT_FALSE(sent.empty());
    // A size that already covers the page means that no printing was interrupted, so the run
    // proves nothing about going on and is skipped, not passed.
    if (std::stoull(sent) >= page.size()) GTEST_SKIP() << "the page was printed before the command ran";
}

// Tildes mark the hot key in the program's menu texts, so a name put into a dialog's text could
// lose its tilde or gain a highlighted letter.
TEST(FileOperations, TheCopyAndSplitDialogsNameAFileWithATildeAsItIs) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/a~1 b.txt", "text\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a~1 b").Press("Down");
    qv.Press("F5").WaitFor("Copy file a~1 b.txt to").Press("Esc").WaitForGone("Copy file");
    qv.Press("F6").WaitFor("Move or rename file a~1 b.txt to").Press("Esc").WaitForGone("rename file");
    qv.Press("F9").WaitFor("File").Press("f").WaitFor("Split or join").Press("s").WaitFor("Split a~1 b.txt into");
}

// The numbers 0 to 1999 with their line ends make 20 + 270 + 3600 + 5000 = 8890 bytes. Volumes of
// 4000 bytes thus give two full ones and a shorter third.
TEST(FileOperations, SplitAndJoinFromTheFileMenuGiveTheFileBack) {
    TmuxSession qv{{100, 30}};
    std::string contents;
    for (int line = 0; line < 2000; ++line) contents += std::to_string(line) + "\n";
    qv.sandbox.Write("work/big.txt", contents);
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("big     .txt").Press("Down");
    qv.Press("F9").WaitFor("File").Press("f").WaitFor("Split or join").Press("s").WaitFor("Split big.txt into");
    qv.Press("Tab Tab").Type("4000").Press("Enter");
    qv.WaitUntil("the volumes", [&] { return qv.sandbox.Exists("work/big.d03"); });
    EXPECT_FALSE(qv.sandbox.Exists("work/big.d04"));
    // The volume size is that of the whole volume, header and all.
    EXPECT_EQ(qv.sandbox.Read("work/big.d01").size(), 4000u);
    EXPECT_EQ(qv.sandbox.Read("work/big.d02").size(), 4000u);

    // The original is moved out of the way, so the file found at the end can only come from the
    // join.
    std::rename(qv.sandbox.Path("work/big.txt").c_str(), qv.sandbox.Path("big.txt").c_str());
    // The move happened outside the program, so the panel is read again before the cursor is
    // placed on the first volume.
    qv.Press("Ctrl+R").WaitFor("big     .d01").Press("Home Down");
    qv.Press("F9 f s").WaitFor("Join big.d01 into").Press("Enter");
    qv.WaitUntil("the joined file", [&] { return qv.sandbox.Read("work/big.txt") == contents; });
}

TEST(FileOperations, TheLimitsOfFindFilesOpenWithAnAltKey) {
    TmuxSession qv;
    qv.sandbox.Write("notes.txt", "hello\n");
    qv.Start().WaitFor("notes").Press("Alt+F7").WaitFor("File masks");
    qv.Press("Alt+L").WaitFor("Limits of the search").Press("Esc").WaitForGone("Limits of the search");
    // Esc has closed the limits without accepting them, and the box that applies them must still
    // answer to its own key.
    qv.Press("Alt+H").WaitFor("[X] Within the limits");
}

}  // namespace
}  // namespace test
