// The command line of the real program: a typed command runs in the shell, and the desktop comes back.

#include <gtest/gtest.h>

#include "tests/support/e2e/tmux_session.h"

namespace test {
namespace {

constexpr std::string_view kMenuBar = "Options";

TEST(CommandLine, ATypedCommandRunsItsDirectoryHoldsAndUpBringsItBack) {
    TmuxSession qv;
    qv.sandbox.MakeDirectory("sub");
    qv.Start().WaitFor(kMenuBar).Type("cd sub\n").WaitFor("sub>");
    // The command's own screen may come and go between two looks, so its effect is what is waited for.
    qv.Type("touch made && true || touch no\n");
    qv.WaitUntil("the command made its file", [&] { return qv.sandbox.Exists("sub/made"); }).WaitFor("║made");
    // Up moves the panel's cursor; with Shift it pages through the history.
    qv.Press("Shift+Up").WaitFor("sub>touch made && true || touch no").Type(" && touch again\n");
    qv.WaitUntil("the command came back and ran again", [&] { return qv.sandbox.Exists("sub/again"); });
    EXPECT_FALSE(qv.sandbox.Exists("sub/no"));
}

TEST(CommandLine, FullScreenProgramsAndCtrlCWorkAndTheDesktopComesBack) {
    TmuxSession qv;
    qv.sandbox.Write("notes.txt", "hello from less\n");
    qv.Start().WaitFor(kMenuBar).Type("less notes.txt\n").WaitFor("hello from less").WaitForGone(kMenuBar);
    qv.Type("q").WaitFor(kMenuBar).Type("sleep 100; echo sl''ept\n").WaitForGone(kMenuBar);
    qv.PressPlain({"C-c"}).WaitFor(kMenuBar);
    EXPECT_FALSE(qv.Shows("slept"));
}

TEST(UserMenu, TheNearestMenuRunsAnItemWithItsParameterAndComesBack) {
    TmuxSession qv;
    qv.sandbox.MakeDirectory("sub");
    qv.sandbox.Write("qv.mnu", "; mine\n>1 ~M~ake a file\n<Its name\ntouch \"%3\"\n");
    qv.Start().WaitFor(kMenuBar).Type("cd sub\n").WaitFor("sub>");
    qv.Press("F2").WaitFor("Make a file").Press("m").WaitFor("Its name").Type("a b;c").Press("Enter");
    qv.WaitUntil("the file", [&qv] { return qv.sandbox.Exists("sub/a b;c"); }).WaitFor(kMenuBar);
    EXPECT_FALSE(qv.sandbox.Exists("sub/c"));
}

}  // namespace
}  // namespace test
