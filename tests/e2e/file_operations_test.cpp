// The file operations of the real program, reached from the panels and their File menu.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/e2e/tmux_session.h"

namespace test {
namespace {

TEST(FileOperations, PrintingFromTheFileMenuSendsTheFileAndAFormFeedToTheMappedPort) {
    TmuxSession qv{{100, 30}};
    const std::string printer = qv.sandbox.Root() + "/printer.out";  // outside C:
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nLPT1=" + printer + "\n");
    qv.sandbox.Write("work/page.txt", "the page\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("page    .txt").Press("Down");
    qv.Press("F9").WaitFor("File").Press("f").WaitFor("Print...").Press("p").WaitFor("Print file page.txt?");
    qv.Press("Enter");
    qv.WaitUntil("the printed page", [&] { return qv.sandbox.Read(printer) == "the page\n\f"; });
    // A second file goes after the first, and the window closes once all is out.
    qv.Press("F9 f p").WaitFor("Print file page.txt?").Press("Enter");
    qv.WaitUntil("the second page", [&] { return qv.sandbox.Read(printer) == "the page\n\fthe page\n\f"; });
    qv.WaitForGone("Queue");
}

TEST(FileOperations, SplitAndJoinFromTheFileMenuGiveTheFileBack) {
    TmuxSession qv{{100, 30}};
    std::string contents;
    for (int line = 0; line < 2000; ++line) contents += std::to_string(line) + "\n";
    qv.sandbox.Write("work/big.txt", contents);
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("big     .txt").Press("Down");
    qv.Press("F9").WaitFor("File").Press("f").WaitFor("Split or join").Press("s").WaitFor("Split into");
    qv.Press("Tab Tab").Type("4000").Press("Enter");
    qv.WaitUntil("the volumes", [&] { return qv.sandbox.Exists("work/big.d03"); });
    EXPECT_FALSE(qv.sandbox.Exists("work/big.d04"));
    // The volume size is that of the whole volume, header and all.
    EXPECT_EQ(qv.sandbox.Read("work/big.d01").size(), 4000u);
    EXPECT_EQ(qv.sandbox.Read("work/big.d02").size(), 4000u);

    std::rename(qv.sandbox.Path("work/big.txt").c_str(), qv.sandbox.Path("big.txt").c_str());
    qv.Press("Ctrl+R").WaitFor("big     .d01").Press("Home Down");
    qv.Press("F9 f s").WaitFor("Join into").Press("Enter");
    qv.WaitUntil("the joined file", [&] { return qv.sandbox.Read("work/big.txt") == contents; });
}

}  // namespace
}  // namespace test
