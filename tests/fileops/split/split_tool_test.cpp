#include "fileops/split/split_tool.h"

#include <gtest/gtest.h>

#include "tests/support/tui/tui_test.h"
#include "tui/program/program.h"

namespace fileops {
namespace {

class SplitToolTest : public test::TuiTest {};

// Neither a screen saver nor the idle program may start in the middle of a split.
TEST_F(SplitToolTest, ASplitKeepsTheProgramBusyWhileItRuns) {
    drive.Write("a.txt", "data");
    drive.Write("a.d07", "old");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Split a.txt")); }).Type("C:\\").Press("Enter");
    terminal
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("An old volume"));
            EXPECT_GT(tui::Application()->busyCount, 0);
        })
        .Press("Esc");
    SplitOrJoinFile("C:\\a.txt");
    EXPECT_EQ(tui::Application()->busyCount, 0);
}

}  // namespace
}  // namespace fileops
