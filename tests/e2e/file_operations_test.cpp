// The file operations of the real program, reached from the panels and their File menu.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace test
