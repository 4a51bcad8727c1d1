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
    qv.Type("touch made && true || touch no\n").WaitFor("sub>touch made");
    qv.Press("Up").Type(" # again\n").WaitFor("touch no # again");
    EXPECT_TRUE(qv.sandbox.Exists("sub/made"));
    EXPECT_FALSE(qv.sandbox.Exists("sub/no"));
}

}  // namespace
}  // namespace test
