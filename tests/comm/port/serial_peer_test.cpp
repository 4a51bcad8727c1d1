/*
 * Runs the three port kinds against a real shell process on a pseudo-terminal, where timing and
 * hang-ups are genuine. A test starts a PtyPeer, maps COM1 to its device and only then opens the
 * port. The peer's script sets the order of the talk: it waits for a fixed number of bytes,
 * answers, and ends when it gets a line. Waiting is bounded by deadlines, so a silent peer leads
 * to a failed check and not to a hang.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "comm/drivers/bios_port.h"
#include "comm/drivers/uart_driver.h"
#include "comm/port/interrupts.h"
#include "host/clock.h"
#include "host/files/host_settings.h"
#include "host/process/loader_link.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"
#include "host/serial/serial_services.h"
#include "tests/support/host/pty_peer.h"

using namespace comm;

namespace {

// The peer takes five bytes, answers, and then ends when it has a line from us.
constexpr std::string_view kEchoPeer = "head -c 5 >\"$PEER_DIR/got\"; printf 'ANSWER\\r\\n'; read -r rest";

// COM ports start out on paths that do not exist, so a test reaches a device only after it has
// mapped one.
class SerialPeerTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = host::TheHostSettings();
        for (int com = 1; com <= host::kComPorts; ++com)
            host::TheHostSettings().ports["COM" + std::to_string(com)] =
                "/nonexistent/korvalith-com" + std::to_string(com);
        host::ResetIoPorts();
        host::ResetSerialServices();
        InitUartDriver();
        InitPortTable();
    }
    void TearDown() override {
        ClosePortsAtExit();
        host::ResetIoPorts();
        host::ResetSerialServices();
        host::TheHostSettings() = saved_;
    }

    // The mapping has to be in place before a port is opened on COM1.
    static void MapCom1(const std::string& device) { host::TheHostSettings().ports["COM1"] = device; }

    // Reads until the text arrives or the peer has had ten seconds.
    static std::string ReadUntilText(TPort& port, std::string_view wanted) {
        // On a timeout the text read so far is returned, so callers have to check it for what they
        // wanted. Bytes read with an error status are left out.
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (!port.CharReady()) {
                // A short sleep gives the peer process time to run and keeps this loop from taking
                // a whole processor.
                host::TheClock().Sleep(host::kMillisecond);
                continue;
            }
            std::uint8_t c = 0;
            port.GetChar(c);
            if (CommStatus() == Status::Ok) got.push_back(static_cast<char>(c));
        }
        return got;
    }

    static std::string FileText(const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    host::HostSettings saved_;
};

struct PortKind {
    const char* name;
    // A function and not a ready port, because the device to open is known only once the peer has
    // started.
    std::function<std::unique_ptr<TPort>()> open;
};

// The speeds differ because the kinds accept different ones: the BIOS port refuses 19200, and
// 38400 suits the FOSSIL port.
const PortKind kPortKinds[]{
    {"UART", [] { return TUartPort::Open(0, 19200, 0, 8, 1, 16384, 16384, PortFlag::Default); }},
    {"BIOS", [] { return TBiosPort::Open(0, 9600, 0, 8, 1, 16384, 16384, PortFlag::Default); }},
    {"FOSSIL", [] { return TFossilPort::Open(0, 38400, 0, 8, 1, 16384, 16384, PortFlag::FossilDefault); }},
};

TEST_F(SerialPeerTest, EachPortKindSendsToThePeerAndReceivesItsAnswer) {
    for (const PortKind& kind : kPortKinds) {
        SCOPED_TRACE(kind.name);
        // The script ends after one exchange, so each kind needs a new peer with a device of its
        // own.
        test::PtyPeer peer(kEchoPeer);
        ASSERT_FALSE(peer.Device().empty());
        MapCom1(peer.Device());

        auto port = kind.open();
        ASSERT_TRUE(port) << CommStatus();
        port->PutString("HELLO");
        EXPECT_EQ(CommStatus(), Status::Ok);
        EXPECT_NE(ReadUntilText(*port, "ANSWER\r\n").find("ANSWER\r\n"), std::string::npos);
        // The peer writes this file before it prints its answer, so once the answer is here the
        // file is complete.
        EXPECT_EQ(FileText(peer.Directory() + "/got"), "HELLO");
        // The port must be gone before the tables are reset; the next kind then opens COM1 on the
        // new device from a clean state.
        port.reset();
        host::ResetIoPorts();
        host::ResetSerialServices();
    }
}

TEST_F(SerialPeerTest, BiosAndFossilPortsOnAMissingDeviceOpenNothing) {
    MapCom1("/nonexistent/korvalith-line");
    EXPECT_FALSE(TBiosPort::Open(0, 9600, 0, 8, 1, 0, 0, 0));
    EXPECT_EQ(CommStatus(), Status::BadPort);
    EXPECT_FALSE(TFossilPort::Open(0, 9600, 0, 8, 1, 0, 0, PortFlag::FossilDefault));
    EXPECT_EQ(CommStatus(), Status::NoFossil);
    // The failed opens must not hold on to a slot, or later opens would run out of them.
    EXPECT_EQ(FreePortSlot(1), 1);
    EXPECT_EQ(FreePortSlot(9), 9);
}

TEST_F(SerialPeerTest, UartPortOnAMissingDeviceFindsNoUart) {
    MapCom1("/nonexistent/korvalith-line");
    EXPECT_FALSE(TUartPort::Open(0, 19200, 0, 8, 1, 16384, 16384, PortFlag::Default));
    EXPECT_EQ(CommStatus(), Status::NoUart);
    // The status says only that no UART was found; the reason, with the path of the device, is
    // kept by the serial devices.
    EXPECT_NE(host::TheSerialDevices().OpenFailure(0).find("/nonexistent/korvalith-line"), std::string::npos);
    EXPECT_EQ(OpenPortTable()[1], nullptr);
}

TEST_F(SerialPeerTest, EndingThePeerDropsTheLinesAndLeavesNothingToWaitFor) {
    test::PtyPeer peer(kEchoPeer);
    ASSERT_FALSE(peer.Device().empty());
    MapCom1(peer.Device());
    auto port = TUartPort::Open(0, 19200, 0, 8, 1, 16384, 16384, PortFlag::Default);
    ASSERT_TRUE(port);
    // 0x80 is carrier, 0x20 is DSR and 0x10 is CTS; the mask leaves out the ring signal.
    EXPECT_EQ(port->UpdateModemStatus(0xFF) & 0xB0, 0x30);  // CTS and DSR on, no carrier on a pseudo-terminal

    port->PutString("HELLO");
    // The peer reads its closing line after it has answered, so the answer is awaited before "bye"
    // is sent.
    ReadUntilText(*port, "ANSWER\r\n");
    // The newline completes the script's last read, and the peer process ends.
    port->PutString("bye\n");
    // 182 ticks are ten seconds at 18.2 ticks a second.
    port->WaitOutputEmpty(182);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // What the idle loop does between events.
    while ((port->UpdateModemStatus(0xFF) & 0x30) && std::chrono::steady_clock::now() < deadline)
        if (!ServicePorts()) host::TheClock().Sleep(host::kMillisecond);
    // The loop above updated the status many times, yet the changes are still reported: they last
    // until ModemStatusDeltas() reads them.
    EXPECT_EQ(port->ModemStatusDeltas() & 0x03, 0x03);  // CTS and DSR changed
    EXPECT_EQ(port->UpdateModemStatus(0xFF) & 0xB0, 0);
    EXPECT_FALSE(port->CarrierDetected());
    int descriptors[8];
    // A hung-up descriptor counts as ready at once, so offering it for waiting would make the idle
    // loop spin.
    EXPECT_EQ(PortDescriptors(descriptors, 8), 0);
    EXPECT_FALSE(ServicePorts());  // a hung-up line is not read again and again
}

}  // namespace

namespace {

TEST_F(SerialPeerTest, ACallSurvivesTheRestartAroundACommand) {
    // The script gets to "AGAIN" only if its terminal stays open through the restart; a hang-up in
    // between would end the talk after "FIRST".
    test::PtyPeer peer(
        "head -c 5 >/dev/null; printf 'FIRST'; head -c 4 >\"$PEER_DIR/after\"; printf 'AGAIN'; read -r rest");
    ASSERT_FALSE(peer.Device().empty());
    MapCom1(peer.Device());
    auto port = TUartPort::Open(0, 19200, 0, 8, 1, 16384, 16384, PortFlag::Default);
    ASSERT_TRUE(port);
    port->PutString("HELLO");
    ASSERT_NE(ReadUntilText(*port, "FIRST").find("FIRST"), std::string::npos);

    // The program ends to run a command: the loader takes the line, and closing the port no longer reaches it.
    host::TheSerialDevices().HoldForRestart();
    // The port object still exists, but no UART answers at its address any more.
    EXPECT_EQ(host::TheIoPorts().In(0x3F8 + 7), 0xFF);
    port.reset();
    ClosePortsAtExit();
    host::ResetIoPorts();
    InitUartDriver();

    // COM1 is still mapped to the same device, and that is how the held line is found again.
    port = TUartPort::Open(0, 19200, 0, 8, 1, 16384, 16384, PortFlag::Default);
    ASSERT_TRUE(port) << CommStatus();
    // Four bytes, just what the script's second head waits for.
    port->PutString("MORE");
    EXPECT_NE(ReadUntilText(*port, "AGAIN").find("AGAIN"), std::string::npos);
    EXPECT_EQ(FileText(peer.Directory() + "/after"), "MORE");
    EXPECT_FALSE(host::TheLoader().TakeHeldPort(peer.Device()));  // the held line was taken back, not opened anew
}

}  // namespace

namespace {

TEST_F(SerialPeerTest, AStreamArrivesWholeThroughASmallRing) {
    // The peer waits for one byte, so its stream starts only when the port is open and reading.
    test::PtyPeer peer("head -c 1 >/dev/null; seq 1 3000; read -r rest");
    ASSERT_FALSE(peer.Device().empty());
    MapCom1(peer.Device());
    std::string expected;
    for (int i = 1; i <= 3000; ++i) expected += std::to_string(i) + "\n";
    // The 3000 lines come to 13893 bytes and pass through a ring of 16, so the ring fills again
    // and again and the rest has to wait on the line.
    auto port = TUartPort::Open(0, 19200, 0, 8, 1, 16, 16384, PortFlag::Default);
    ASSERT_TRUE(port);
    port->PutChar('x');
    // The whole text is compared, so a lost, doubled or misplaced byte anywhere in the stream
    // fails the test.
    EXPECT_EQ(ReadUntilText(*port, "\n3000\n"), expected);
}

}  // namespace
