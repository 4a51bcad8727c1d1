#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "resources/tui/commands.h"
#include "tests/support/tui/tui_test.h"
#include "tui/dialogs/dialog.h"
#include "tui/files/file_dialog.h"
#include "tui/program/program.h"

// On a screen too small for a dialog, the user is told the size that it needs instead of meeting a dialog whose
// buttons lie off the screen; what fits is run as ever. The dialogs of the dialog file are walked elsewhere; these are
// built by the code.

namespace tui {
namespace {

class SmallScreenTest : public test::TuiTest {
protected:
    SmallScreenTest() : TuiTest({40, 12}) {}
};

TEST_F(SmallScreenTest, ADialogBuiltByTheCodeSaysWhatScreenItNeedsOrRuns) {
    TDialog large(core::TRect(0, 0, 60, 20), "Large");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("needs a screen of 60x20")) << terminal.Text(); }).Press("Enter");
    EXPECT_EQ(program.ExecDialog(large), Cmd::Cancel);

    TDialog small(core::TRect(0, 0, 30, 8), "Small");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Small")); }).Press("Esc");
    EXPECT_EQ(program.ExecDialog(small), Cmd::Cancel);
}

// A dialog that is only too tall asks for more rows, and no fewer columns than there are.
TEST_F(SmallScreenTest, ADialogTooTallOnlyAsksForMoreRows) {
    TDialog tall(core::TRect(0, 0, 30, 20), "Tall");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("needs a screen of 40x20")) << terminal.Text(); }).Press("Enter");
    EXPECT_EQ(program.ExecDialog(tall), Cmd::Cancel);
}

TEST_F(SmallScreenTest, TheFileDialogSaysWhatScreenItNeeds) {
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("needs a screen of")) << terminal.Text(); }).Press("Enter");
    EXPECT_EQ(ExecFileDialog("*.*", "Open", "~N~ame", kOpenFileButtons, 3), "");
}

}  // namespace
}  // namespace tui
