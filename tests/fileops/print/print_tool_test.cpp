#include "fileops/print/print_tool.h"

#include <gtest/gtest.h>

#include "app/settings/file_op_settings.h"
#include "tests/support/tui/tui_test.h"
#include "tui/history/history_list.h"

namespace fileops {
namespace {

class PrintToolTest : public test::TuiTest {};

TEST_F(PrintToolTest, TheFilePrintedToIsOfferedAgainNextTime) {
    drive.Write("a.txt", "text\n");
    app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    const app::PrinterSetupRecord kept = setup;
    setup.device = app::PrinterDevice::File;
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Print to a file")); }).Type("out.prn").Press("Enter");
    PrintFile("C:\\a.txt");
    setup = kept;
    constexpr tui::HistoryId kPrintFileHistory = 133;
    ASSERT_EQ(tui::HistoryCount(kPrintFileHistory), 1);
    EXPECT_EQ(tui::HistoryStr(kPrintFileHistory, 0), "out.prn");
}

TEST_F(PrintToolTest, TheManagerShowsABarOfWhatHasBeenSentUnderTheName) {
    drive.Write("long.txt", std::string(4000, 'x'));
    app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    const app::PrinterSetupRecord kept = setup;
    setup.device = app::PrinterDevice::Nul;
    PrintFile("C:\\long.txt");
    PrintIdle();
    setup = kept;
    Play();
    EXPECT_TRUE(terminal.Shows("Printing C:\\long.txt"));
    EXPECT_TRUE(terminal.Shows("\u2588\u2592"));
    EXPECT_TRUE(terminal.Shows("%"));
}

}  // namespace
}  // namespace fileops
