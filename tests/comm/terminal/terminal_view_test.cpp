/*
 * Drives the terminal window from both ends: scripted keys go in on the user's side, and bytes go
 * in and out of a scripted serial line on the other. A test opens the terminal, queues keys or
 * incoming bytes, and calls Play to let the program work through them. It then compares what was
 * written to the line, what the screen shows, or what the fake transfer service counted. Settings
 * that a test needs are changed before OpenTerminal.
 */
#include "comm/terminal/terminal_view.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>

#include "app/settings/terminal_settings.h"
#include "comm/drivers/uart_driver.h"
#include "comm/modem/modem.h"
#include "comm/modem/modem_settings.h"
#include "comm/port/port_rec.h"
#include "comm/terminal/transfers.h"
#include "core/streams/memory_stream.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"
#include "host/serial/serial_services.h"
#include "resources/tui/commands.h"
#include "tests/support/app/app_test.h"
#include "tests/support/host/scripted_line.h"

namespace comm {
namespace {

// Stands in for the file transfers: it counts the requests, and a test sets `running` itself to
// act out a transfer in progress.
class FakeTransfers : public TransferService {
public:
    void Download(TPort&) override { ++downloads; }
    void Upload(TPort&) override { ++uploads; }
    void ZmodemAutoDownload(TPort&) override { ++autoDownloads; }
    bool Running() const override { return running; }

    int downloads = 0;
    int uploads = 0;
    int autoDownloads = 0;
    bool running = false;
};

// A terminal on COM2, the modem settings' port, whose other end is the test.
class Terminal : public test::AppTest {
protected:
    Terminal() {
        host::ResetIoPorts();
        host::ResetSerialServices();
        InitUartDriver();
        InitPortTable();
        ForgetModemSetup();
        // Index 1 is COM2. The device works on the fixture's `line`, so a test can still feed and
        // inspect it after handing the device over.
        host::TheSerialDevices().Adopt(1, std::make_unique<test::ScriptedLine>(line));
        RegisterTerminal();
        RegisterTransferService(&transfers);
    }
    ~Terminal() override {
        // The service and the devices refer to members of this fixture, which die after this body,
        // so they are unregistered here. The window goes before the port that it uses.
        RegisterTransferService(nullptr);
        desktop.Find<TTerminalWindow>() ? desktop.Find<TTerminalWindow>()->Destroy() : void();
        CloseModemPort(false);
        ClosePortsAtExit();
        host::TheSerialDevices().Reset();
        host::ResetIoPorts();
        TypedLines().clear();
    }

    void Receive(std::string_view bytes) {
        line.incoming.insert(line.incoming.end(), bytes.begin(), bytes.end());
        Play();
    }
    // Needs an open terminal, as CurrentTerminal is null without one.
    TTerminalView& View() { return *CurrentTerminal(); }

    test::ScriptedLine::State line;
    FakeTransfers transfers;
};

TEST_F(Terminal, SendsTheInitStringAndTypedLinesAndShowsWhatArrives) {
    OpenTerminal();
    ASSERT_TRUE(CurrentTerminal());
    Play();
    EXPECT_EQ(line.written, "ATZ\r\n");
    terminal.Type("dir").Press("Enter").Press("Enter");
    Play();
    // Typed lines end with CR alone, the init string with CR LF. The second Enter, on an empty
    // line, still sends its CR.
    EXPECT_EQ(line.written, "ATZ\r\ndir\r\r");
    ASSERT_EQ(TypedLines().size(), 1u);  // an empty line is not remembered
    EXPECT_EQ(TypedLines()[0], "dir");

    Receive("\033[1;32mREADY\033[0m>");
    EXPECT_TRUE(terminal.Shows("READY>")) << terminal.Text();
}

TEST_F(Terminal, AZmodemRequestStartsTheDownloadOnlyWhenAutomaticDownloadIsOn) {
    app::GetTerminalSettings().termFlags.Set(app::TermFlag::AutoDownload);
    OpenTerminal();
    Play();
    Receive(
        "**\x18"
        "B0");
    EXPECT_EQ(transfers.autoDownloads, 0);
    Receive("0");  // the second zero of the header's type, which is not shown
    EXPECT_EQ(transfers.autoDownloads, 1);
    EXPECT_TRUE(terminal.Shows("B0")) << terminal.Text();
    EXPECT_FALSE(terminal.Shows("B00")) << terminal.Text();

    // The open screen has its own flags, and these decide: the same header now starts nothing, and
    // its last zero is shown as text.
    View().Screen().flags.Clear(app::TermFlag::AutoDownload);
    Receive(
        "\r\n**\x18"
        "B00");
    EXPECT_EQ(transfers.autoDownloads, 1);
    EXPECT_TRUE(terminal.Shows("B00")) << terminal.Text();
}

TEST_F(Terminal, ARunningTransferKeepsTheWindowOpenAndThePortUnread) {
    OpenTerminal();
    Play();
    transfers.running = true;
    EXPECT_FALSE(View().Valid(Cmd::Close));
    EXPECT_FALSE(View().Valid(Cmd::Quit));
    // These bytes must wait rather than be lost: they appear below, once the transfer has ended
    // and the terminal reads the port again.
    Receive("unseen");
    EXPECT_FALSE(terminal.Shows("unseen"));
    transfers.running = false;
    EXPECT_TRUE(View().Valid(Cmd::Close));
    Play();
    EXPECT_TRUE(terminal.Shows("unseen"));
}

TEST_F(Terminal, ShiftLeftIsLeftToTheWindowAndArrowsSendTheirSequences) {
    app::GetTerminalSettings().emulation = app::Emulation::Ansi;
    OpenTerminal();
    Play();
    line.written.clear();
    terminal.Press("Up Left Shift+Left");
    Play();
    // Three keys give two sequences, as Shift+Left sends nothing to the line.
    EXPECT_EQ(line.written, "\033[A\033[D");
}

TEST_F(Terminal, Vt100CursorKeysFollowTheModeThatTheProgramAsks) {
    app::GetTerminalSettings().emulation = app::Emulation::Vt100;
    OpenTerminal();
    Play();
    line.written.clear();
    terminal.Press("Up Right");
    Play();
    EXPECT_EQ(line.written, "\033[A\033[C");
    for (const char c : std::string_view("\033[?1h")) line.incoming.push_back(c);  // a program asks for "ESC O"
    line.written.clear();
    // The idle second lets the terminal read the mode change before the keys arrive; otherwise
    // they could still be sent in the "ESC [" form.
    terminal.Idle(host::kSecond).Press("Down Left");
    Play();
    EXPECT_EQ(line.written, "\033OB\033OD");
}

TEST_F(Terminal, AQuitForGoodLeavesTheModemLinesUpAndAnEndForACommandDoesNot) {
    ASSERT_EQ(OpenModemPort(), OpenResult::Opened);
    EXPECT_EQ(OpenModemPort(), OpenResult::AlreadyOpen);
    EXPECT_TRUE(line.dtr && line.rts);
    CloseModemPort(true);
    EXPECT_FALSE(ModemPort());
    EXPECT_TRUE(line.dtr && line.rts);  // the call goes on after the program

    // The closed port is opened anew on a fresh device that shares the same line state, so DTR can
    // be compared after the other kind of close.
    host::TheSerialDevices().Adopt(1, std::make_unique<test::ScriptedLine>(line));
    ASSERT_EQ(OpenModemPort(), OpenResult::Opened);
    CloseModemPort(false);
    EXPECT_FALSE(line.dtr);
}

TEST_F(Terminal, GetsItsPortBackWhenTheModemSettingsAreMended) {
    OpenTerminal();
    ASSERT_TRUE(CurrentTerminal());
    // The BIOS driver cannot run at 19200 bit/s: the terminal stays, without a port.
    GetModemSettings().portKind = PortKind::Bios;
    // The port must be closed first: while it is open, OpenModemPort would answer AlreadyOpen and
    // not try the new driver kind.
    CloseModemPort(false);
    const auto plugIn = [&] { host::TheSerialDevices().Adopt(1, std::make_unique<test::ScriptedLine>(line)); };
    plugIn();
    ExpectMessage("cannot run at this speed");
    EXPECT_EQ(OpenModemPort(), OpenResult::Failed);
    ASSERT_FALSE(ModemPort());
    // Nothing is compared here: typing without a port must simply do no harm.
    terminal.Type("x");
    Play();

    plugIn();
    // The keys are queued before ModemSetup, which takes them while its dialog runs. They put the
    // port kind back, and the terminal then has a port again.
    terminal.Press("Tab Tab Up Up Up Enter");
    ModemSetup();
    EXPECT_EQ(GetModemSettings().portKind, PortKind::TableUart);
    EXPECT_TRUE(ModemPort());
}

TEST_F(Terminal, AFileToShowThatCannotBeReadIsReported) {
    OpenTerminal();
    ASSERT_TRUE(CurrentTerminal());
    Play();
    // A pipe is listed but never opened, as it could block.
    ASSERT_EQ(mkfifo(drive.HostPath("pipe").c_str(), 0600), 0);
    terminal.Press("F3").Type("pipe").Press("Enter");
    ExpectMessage("Cannot read the file");
    Play();
}

TEST_F(Terminal, ComesBackWithItsScreenAndTabStopsButNotWithADamagedSize) {
    OpenTerminal();
    Play();
    Receive("\033[2;5Hkept\033[1;33m");
    core::TMemoryStream stream;
    stream.Put(desktop.Find<TTerminalWindow>());
    // The first window must be gone before the stored one is read, so that CurrentTerminal can
    // only find the restored terminal.
    desktop.Find<TTerminalWindow>()->Destroy();

    const std::vector<std::uint8_t> stored = stream.Bytes();
    stream.Seek(0);
    program.InsertWindow(stream.Get<TTerminalWindow>());
    ASSERT_TRUE(CurrentTerminal());
    EXPECT_TRUE(View().Usable());
    // The sequence 2;5 counts from one, so the text starts at column 4 of row 1, and its four
    // characters leave the cursor at column 8.
    EXPECT_EQ(View().Screen().cursor, (core::TPoint{8, 1}));
    // Yellow, 33, is colour 6 in the attribute byte, and bold adds 8, which gives 0Eh.
    EXPECT_EQ(View().Screen().attr, 0x0E);
    EXPECT_TRUE(View().Screen().TabStops()[16]);
    Play();
    EXPECT_TRUE(terminal.Shows("kept")) << terminal.Text();
    desktop.Find<TTerminalWindow>()->Destroy();

    // The width and the height follow the cursors, the last such pair before the cells: a huge width makes the view
    // the window refused rather than read past its record.
    auto damaged = stored;
    // 80 and 25 as 32-bit numbers, low byte first. Setting the third byte to 7Fh turns the width
    // into 7F0050h, over eight million columns.
    const std::array<std::uint8_t, 8> size{80, 0, 0, 0, 25, 0, 0, 0};
    const auto at = std::find_end(damaged.begin(), damaged.end(), size.begin(), size.end());
    ASSERT_NE(at, damaged.end());
    at[2] = 0x7F;
    core::TMemoryStream broken(damaged);
    auto window = broken.Get<TTerminalWindow>();
    EXPECT_FALSE(window);
    EXPECT_FALSE(CurrentTerminal());  // what the damaged record held is gone, and nothing points into it
}

}  // namespace
}  // namespace comm
