/*
 * Draws the transfer status window on a test terminal and compares screen columns, so that labels
 * and gauge stay aligned for a short and an overlong file name.
 */
#include "comm/transfer/transfer_windows.h"

#include "tests/support/tui/tui_test.h"

namespace comm {
namespace {

using TransferWindows = test::TuiTest;

// The box centres its lines, which must not scatter the labels of the status window.
TEST_F(TransferWindows, TheStatusLinesStartInOneColumnWithTheirColonsInAnother) {
    TTransferWindows windows([] { return std::string(); });
    windows.OpenStatus(true);
    for (const char* name : {"a.bin", "a-rather-longer-name-than-the-box-was-made-for.bin"}) {
        windows.ShowStatus(FormatTransferStatus(
            {.kind = ProtocolKind::Zmodem, .fileName = name, .done = 12345, .total = 98765, .elapsedTicks = 18}, true,
            36));
        Play();
        SCOPED_TRACE(terminal.Text());
        const auto protocol = terminal.Find("Protocol : Zmodem");
        ASSERT_TRUE(protocol);
        // Both names begin with a, so one text finds either; 12345 bytes in 18 ticks, one second,
        // give the CPS.
        for (const char* line : {"File     : a", "Received : 12,345 of 98,765", "Errors   : 0,  CPS : 12345"}) {
            const auto place = terminal.Find(line);
            ASSERT_TRUE(place) << line;
            EXPECT_EQ(place->x, protocol->x) << line;
        }
        // 4 of 36 cells are full here, enough to find one.
        EXPECT_EQ(terminal.Find("█")->x, protocol->x);
    }
    windows.CloseStatus();
}

}  // namespace
}  // namespace comm
