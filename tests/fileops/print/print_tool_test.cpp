/*
 * Prints small files from a temporary drive while a scripted terminal answers the dialogs and
 * shows the screen. Keys are queued before the call that asks for them, PrintIdle moves the
 * printing on, and Play comes before the screen is read. The device is part of settings shared
 * with the code under test, so each test saves them, changes them and puts them back.
 */
#include "fileops/print/print_tool.h"

#include <gtest/gtest.h>

#include "app/settings/file_op_settings.h"
#include "tests/support/tui/tui_test.h"
#include "tui/history/history_list.h"

namespace fileops {
namespace {

class PrintToolTest : public test::TuiTest {
protected:
    // What is being printed outlives the fixture, so it is forgotten on both sides of a test:
    // neither an earlier nor a later one meets a half-printed file.
    PrintToolTest() { ForgetPrinting(); }
    ~PrintToolTest() override { ForgetPrinting(); }
};

TEST_F(PrintToolTest, TheFilePrintedToIsOfferedAgainNextTime) {
    drive.Write("a.txt", "text\n");
    app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    const app::PrinterSetupRecord kept = setup;
    setup.device = app::PrinterDevice::File;
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Print to a file")); }).Type("out.prn").Press("Enter");
    PrintFile("C:\\a.txt");
    // Restored before the assertions, since a failing ASSERT returns from the test at once.
    setup = kept;
    constexpr tui::HistoryId kPrintFileHistory = 133;
    ASSERT_EQ(tui::HistoryCount(kPrintFileHistory), 1);
    EXPECT_EQ(tui::HistoryStr(kPrintFileHistory, 0), "out.prn");
}

TEST_F(PrintToolTest, TheManagerShowsABarOfWhatHasBeenSentUnderTheName) {
    // Long enough that one PrintIdle leaves it unfinished; the bar then has a filled cell right
    // beside an empty one.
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

TEST_F(PrintToolTest, TheManagerShowsTheNameBeingPrintedAsItIs) {
    drive.Write("a~b.txt", std::string(4000, 'x'));
    app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    const app::PrinterSetupRecord kept = setup;
    setup.device = app::PrinterDevice::Nul;
    PrintFile("C:\\a~b.txt");
    PrintIdle();
    setup = kept;
    Play();
    EXPECT_TRUE(terminal.Shows("Printing C:\\a~b.txt"));
}

TEST_F(PrintToolTest, TheManagerOpensEmptyAndItsFirstFileOpensThePrinter) {
    drive.Write("a.txt", "text\n");
    app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    const app::PrinterSetupRecord kept = setup;
    setup.device = app::PrinterDevice::File;
    OpenPrintManager();
    PrintIdle();
    Play();
    EXPECT_TRUE(terminal.Shows("Printing"));
    EXPECT_TRUE(terminal.Shows("Paused, or nothing to print"));
    EXPECT_FALSE(terminal.Shows("Print to a file"));  // nothing asked before there is something to print

    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Print to a file")); }).Type("out.prn").Press("Enter");
    EXPECT_TRUE(PrintFile("C:\\a.txt"));
    for (int pass = 0; pass < 4; ++pass) PrintIdle();
    Play();
    setup = kept;
    // Printing adds the form feed after the text; the file itself has none.
    EXPECT_EQ(drive.Read("out.prn"), "text\n\f");
    EXPECT_FALSE(terminal.Shows("Paused, or nothing to print"));  // done, and closed
}

}  // namespace
}  // namespace fileops
