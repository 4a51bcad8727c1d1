/*
 * Exercises the UART, BIOS and FOSSIL ports over a scripted line, with no real device involved.
 * The state in line_ plays the peer: incoming bytes wait there until ServicePorts() or a read
 * moves them into the port's ring, and written collects what the port sent. Calls report their
 * outcome through the global CommStatus(), so it has to be read before the next port call. The
 * fixture saves the host settings and resets the shared port tables around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/drivers/bios_port.h"
#include "comm/drivers/uart_driver.h"
#include "comm/port/interrupts.h"
#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"
#include "host/serial/serial_services.h"
#include "tests/support/host/scripted_line.h"

using namespace comm;

namespace {

// Characters go in as unsigned bytes, so codes above 127 do not become negative indexes.
TCharSet SetOf(std::string_view chars) {
    TCharSet set{};
    for (char c : chars) AddToCharSet(set, static_cast<std::uint8_t>(c));
    return set;
}

class PortTest : public testing::Test {
protected:
    void SetUp() override {
        // The settings are global to the process, so the copy has to be taken before the port
        // paths are overwritten.
        saved_ = host::TheHostSettings();
        // No test reaches a real device, whatever this machine has.
        for (int com = 1; com <= host::kComPorts; ++com)
            host::TheHostSettings().ports["COM" + std::to_string(com)] =
                "/nonexistent/korvalith-com" + std::to_string(com);
        host::ResetIoPorts();
        host::ResetSerialServices();
        InitUartDriver();
        InitPortTable();
        Plug();
    }
    void TearDown() override {
        // The port goes before the tables and I/O addresses it is registered in are reset.
        port_.reset();
        ClosePortsAtExit();
        host::ResetIoPorts();
        host::ResetSerialServices();
        host::TheHostSettings() = saved_;
    }

    // Closing a port lets its line go; the next one finds the scripted line again.
    void Plug() {
        // COM1 leads to a path that does not exist, so OpenLine() finds something just when a line
        // is already plugged in; that one is kept.
        if (!host::TheSerialDevices().OpenLine(0))
            host::TheSerialDevices().Adopt(0, std::make_unique<test::ScriptedLine>(line_));
    }

    TPort& OpenUart(std::uint16_t flags = PortFlag::Default, std::uint16_t inSize = 1024,
                    std::uint16_t outSize = 1024) {
        Plug();
        // Open() runs before the assignment releases the old port. A test that opens COM1 twice
        // therefore has to reset port_ in between.
        port_ = TUartPort::Open(0, 19200, 0, 8, 1, inSize, outSize, flags);
        EXPECT_TRUE(port_) << CommStatus();
        return *port_;
    }

    // Lets the line deliver what the peer sent, as the idle loop does.
    void Arrive(std::string_view bytes) {
        // Bytes are appended, so whatever an earlier call left on the line is still delivered
        // first.
        line_.incoming.insert(line_.incoming.end(), bytes.begin(), bytes.end());
        ServicePorts();
    }

    host::HostSettings saved_;
    test::ScriptedLine::State line_;
    std::unique_ptr<TPort> port_;
};

TEST_F(PortTest, ReadUntilWaitsForTheWholeStringUnlessPartialReadsAreAllowed) {
    TPort& port = OpenUart(PortFlag::Default & ~(PortFlag::PartialReads | PortFlag::KeepTerminator));
    std::string s;
    // A set without characters could never end the read, so it is refused before anything is
    // taken.
    port.ReadUntil(s, 0, TCharSet{});
    EXPECT_EQ(CommStatus(), Status::BadArgument);

    Arrive("AT");
    port.ReadUntil(s, 0, SetOf("\r"));
    // Without PartialReads an unfinished string stays in the ring, so the same call can be
    // repeated once the rest has come.
    EXPECT_EQ(CommStatus(), 12922);
    EXPECT_EQ(port.InBufUsed(), 2);

    Arrive("\r");
    port.ReadUntil(s, 0, SetOf("\r"));
    EXPECT_EQ(CommStatus(), Status::Ok);
    EXPECT_EQ(s, "AT");

    // Flags are changed on the open port here and take effect with the next read.
    port.Rec()->Flags |= PortFlag::KeepTerminator;
    Arrive("OK\r");
    port.ReadUntil(s, 0, SetOf("\r"));
    EXPECT_EQ(s, "OK\r");
}

TEST_F(PortTest, ReadUntilStopsAt255BytesWithoutATerminator) {
    TPort& port = OpenUart();
    // 300 bytes without a CR are cut at 255, the most that a length byte can count.
    Arrive(std::string(300, 'x'));
    std::string s;
    port.ReadUntil(s, 0, SetOf("\r"));
    EXPECT_EQ(s.size(), 255U);
    EXPECT_EQ(CommStatus(), 12925);
}

TEST_F(PortTest, ReadBlockEndsAtTheFirstTerminatorOrTakesWhatIsThere) {
    struct Case {
        std::string arrived;
        std::uint16_t flags;
        std::uint16_t count;
        std::string terminators;
        std::uint16_t got;
        std::uint16_t status;
    };
    // In "ab\rdef" the CR ends the block after 2 bytes, or 3 if it is kept. Four bytes out of the
    // 10 wanted come back with status 12920, since no terminator was asked for. FoldCase works
    // both ways: 'g' stops at 'G' and 'O' stops at 'o'. Without PartialReads, 3 bytes out of 6
    // give none at all.
    const Case cases[]{
        {"abcd", PortFlag::PartialReads, 10, "", 4, 12920},
        {"ab\rdef", PortFlag::PartialReads, 6, "\r", 2, 0},
        {"ab\rdef", PortFlag::PartialReads | PortFlag::KeepTerminator, 6, "\r", 3, 0},
        {"abcdef", PortFlag::PartialReads, 6, "\r", 6, 0},
        {"abGdef", PortFlag::FoldCase, 6, "g", 2, 0},
        {"abodef", PortFlag::FoldCase, 6, "O", 2, 0},
        {"abc", 0, 6, "", 0, 12922},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrived);
        TPort& port = OpenUart(c.flags);
        Arrive(c.arrived);
        std::vector<std::uint8_t> block(16);
        std::uint16_t got = 0;
        port.ReadBlock(block, c.count, got, SetOf(c.terminators));
        EXPECT_EQ(got, c.got);
        EXPECT_EQ(CommStatus(), c.status);
        // What a case left unread, such as "def", goes away with its port and cannot reach the
        // next case.
        port_.reset();
    }
}

TEST_F(PortTest, WriteBlockQueuesWhatFitsOnlyWithPartialWrites) {
    const std::vector<std::uint8_t> block(300, 'y');
    std::uint16_t sent = 0;
    // The output ring holds 100 bytes, so 100 of the 300 are taken and the caller has to send the
    // rest again.
    OpenUart(PortFlag::Default, 1024, 100).WriteBlock(block, sent);
    EXPECT_EQ(sent, 100);
    port_.reset();

    // The first port may have sent its bytes by now; they must not count against the second.
    line_.written.clear();
    OpenUart(PortFlag::Default & ~PortFlag::PartialWrites, 1024, 100).WriteBlock(block, sent);
    EXPECT_EQ(CommStatus(), 12921);
    EXPECT_EQ(sent, 0);
    // Servicing the port shows that nothing was queued behind the error, not even the part that
    // would have fitted.
    ServicePorts();
    EXPECT_EQ(line_.written, "");
}

TEST_F(PortTest, AFullRingLeavesTheRestOnTheLineAndLosesNothing) {
    TPort& port = OpenUart(PortFlag::Default, 10);
    Arrive("0123456789abcde");
    // The ring takes 10 of the 15 bytes and 5 wait on the line. Reading makes room, and the loop
    // below gets them without another Arrive().
    EXPECT_EQ(port.InBufUsed(), 10);
    std::string got;
    for (int i = 0; i < 15; ++i) {
        std::uint8_t c = 0;
        port.GetChar(c);
        ASSERT_EQ(CommStatus(), Status::Ok);
        got.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(got, "0123456789abcde");
}

// Blocks pass between the rings and the line at once, but never past the level at which the peer must be held.
TEST_F(PortTest, RtsDropsAtTheStopLevelAndABlockArrivesWholeAndInOrder) {
    TPort& port = OpenUart(PortFlag::Default, 1024);
    port.EnableHWFlow(100, 50, 2);
    std::string sent;
    // Running numbers make a lost, doubled or swapped block visible; a repeated character would
    // hide it. At 3000 bytes and more the text cannot fit into the ring of 1024.
    for (int i = 0; sent.size() < 3000; ++i) sent += std::to_string(i) + ",";
    Arrive(sent);
    EXPECT_GE(port.InBufUsed(), 100);
    EXPECT_FALSE(line_.rts);
    std::string got;
    while (got.size() < sent.size()) {
        std::uint8_t c = 0;
        port.GetChar(c);
        ASSERT_EQ(CommStatus(), Status::Ok) << got.size();
        got.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(got, sent);
    // Draining the ring took it below the resume level of 50, so RTS is up again and the peer may
    // send.
    EXPECT_TRUE(line_.rts);
    port.PutString(sent);
    ServicePorts();
    EXPECT_EQ(line_.written, sent);
}

TEST_F(PortTest, XoffHoldsQueuedOutputUntilXonAndNeverReachesTheRing) {
    TPort& port = OpenUart();
    port.EnableSWFlowEx(900, 100, 2);
    Arrive("\x13");
    EXPECT_EQ(port.InBufUsed(), 0);
    // The text is accepted into the output ring although the peer has stopped us; only the sending
    // waits.
    port.PutString("held");
    ServicePorts();
    EXPECT_EQ(line_.written, "");
    EXPECT_EQ(port.SWFlowState(), 2);
    Arrive("\x11");
    ServicePorts();
    EXPECT_EQ(line_.written, "held");
}

TEST_F(PortTest, ModemStatusChangesAreReportedOnce) {
    TPort& port = OpenUart();
    // Opening the port may have left changes behind; this first call clears them.
    port.ModemStatusDeltas();
    line_.signals.carrier = true;
    ServicePorts();
    // 0x08 is the UART's bit for a change of carrier. Reading the changes clears them, so the
    // second call finds none.
    EXPECT_TRUE(port.ModemStatusDeltas() & 0x08);
    EXPECT_FALSE(port.ModemStatusDeltas() & 0x08);
    EXPECT_TRUE(port.CarrierDetected());
}

TEST_F(PortTest, UartRefusesBadSizesSpeedsAndFlowLevels) {
    // A ring of 9 bytes is one below the smallest accepted, as the test with a ring of 10 shows.
    EXPECT_FALSE(TUartPort::Open(0, 19200, 0, 8, 1, 9, 1024, PortFlag::Default));
    EXPECT_EQ(CommStatus(), Status::BadBufferSize);
    EXPECT_FALSE(TUartPort::Open(0, 19200, 0, 8, 1, 1024, 65522, PortFlag::Default));
    EXPECT_EQ(CommStatus(), Status::BadBufferSize);

    TPort& port = OpenUart();
    // The upper value lies just one above 115200, which is accepted further down.
    for (std::uint32_t speed : {9U, 115201U}) {
        port.SetLine(speed, 0, 8, 1);
        EXPECT_EQ(CommStatus(), Status::SpeedOutOfRange);
    }
    // The stop level has to lie above the resume level; equal values would leave no room between
    // holding and releasing the peer.
    port.EnableSWFlowEx(5, 5, 1);
    EXPECT_EQ(CommStatus(), Status::BadFlowLevels);

    struct Speed {
        std::uint32_t baud;
        std::uint8_t dll, dlm;
    };
    for (const Speed speed : {Speed{115200, 1, 0}, Speed{300, 0x80, 0x01}}) {
        // SetLine() takes parity before data bits, while LineFormat lists the data bits straight
        // after the speed.
        port.SetLine(speed.baud, 2, 7, 2);
        EXPECT_EQ(line_.format, (host::LineFormat{speed.baud, 7, 2, 2}));
        std::uint32_t baud = 0;
        std::uint8_t parity = 0, dataBits = 0, stopBits = 0;
        port.GetLine(baud, parity, dataBits, stopBits, true);
        EXPECT_EQ(baud, speed.baud);
        EXPECT_EQ(parity, 2);
    }
}

TEST_F(PortTest, OpeningRaisesDtrAndRtsOnlyWhenAsked) {
    OpenUart(PortFlag::Default);
    EXPECT_TRUE(line_.dtr && line_.rts);
    port_.reset();
    OpenUart(PortFlag::Default & ~PortFlag::RaiseLinesOnOpen);
    // Both lines were high under the first port, so they had to be lowered since then and not
    // merely left alone.
    EXPECT_FALSE(line_.dtr || line_.rts);
}

TEST_F(PortTest, AnIrqOnTheSecondControllerUnmasksTheCascadeAndEndsAtBoth) {
    // This has to come before the port is opened, as opening hooks the vector and unmasks the IRQ.
    ConfigureUartPort(0, 0, 10, 0);
    TPort& port = OpenUart();
    // IRQ 8 to 15 use the vectors from 0x70 up, so IRQ 10 gives 0x70 + 2.
    EXPECT_EQ(port.Rec()->IntVector, 0x72);
    // A clear mask bit lets an interrupt through. Bit 2 at 0xA1 is IRQ 10; bit 2 at 0x21 is IRQ 2,
    // the cascade by which the second controller reaches the first.
    EXPECT_FALSE(host::TheIoPorts().In(0xA1) & 0x04);
    EXPECT_FALSE(host::TheIoPorts().In(0x21) & 0x04);
    // Counts are compared with their earlier values, because opening the port may already have
    // ended some interrupts.
    const int first = host::TheIoPorts().EndsOfInterrupt(false), second = host::TheIoPorts().EndsOfInterrupt(true);
    // Received blocks pass the handler by; the transmitter's interrupt still runs it.
    port.PutChar('z');
    ServicePorts();
    EXPECT_GT(host::TheIoPorts().EndsOfInterrupt(true), second);
    EXPECT_GT(host::TheIoPorts().EndsOfInterrupt(false), first);
}

TEST_F(PortTest, BiosAndFossilPortsKnowOnlyTheirSpeeds) {
    EXPECT_FALSE(TBiosPort::Open(0, 19200, 0, 8, 1, 0, 0, 0));
    EXPECT_EQ(CommStatus(), Status::BadSpeed);
    // A refused open may let the line go, so it is plugged in again before the next attempt.
    Plug();
    EXPECT_FALSE(TFossilPort::Open(0, 57600, 0, 8, 1, 0, 0, PortFlag::FossilDefault));
    EXPECT_EQ(CommStatus(), Status::BadSpeed);
    Plug();
    auto fossil = TFossilPort::Open(0, 38400, 0, 8, 1, 0, 0, PortFlag::FossilDefault);
    ASSERT_TRUE(fossil);
    EXPECT_EQ(line_.format.baud, 38400U);
    fossil->EnableHWFlow(100, 10, 5);
    EXPECT_EQ(CommStatus(), Status::FossilFlowLines);
}

TEST_F(PortTest, ABiosPeekHoldsTheByteForTheNextGetChar) {
    auto port = TBiosPort::Open(0, 9600, 0, 8, 1, 0, 0, 0);
    ASSERT_TRUE(port);
    // Nothing has arrived yet, so the 1 here and the 65535 below are not real byte counts, and a
    // caller must not size a read by them.
    EXPECT_EQ(port->InBufUsed(), 1);
    EXPECT_EQ(port->OutBufFree(), 65535);
    line_.incoming = {'q', 'r'};
    std::uint8_t c = 0;
    port->PeekChar(c, 1);
    EXPECT_EQ(c, 'q');
    // Just the very next byte can be looked at. The refused call leaves the held 'q' in place for
    // GetChar().
    port->PeekChar(c, 2);
    EXPECT_EQ(CommStatus(), Status::BadArgument);
    port->GetChar(c);
    EXPECT_EQ(c, 'q');
    port->GetChar(c);
    EXPECT_EQ(c, 'r');
}

}  // namespace

namespace {

TEST_F(PortTest, APortClosedAtTheProgramsEndCanStillBeDestroyed) {
    TPort& port = OpenUart();
    EXPECT_EQ(UartType(port.GetPortBase(), true), TUartType::U16550A);
    auto bios = TBiosPort::Open(1, 9600, 0, 8, 1, 0, 0, 0);
    // port_ still owns its port here, so destroying it below must cope with a port that is already
    // closed.
    ClosePortsAtExit();
    EXPECT_EQ(FreePortSlot(1), 1);
    port_.reset();
    bios.reset();
    // 0x3F8 is the base of COM1 and register 7 the scratch register; an empty address reads as
    // 0xFF.
    EXPECT_EQ(host::TheIoPorts().In(0x3F8 + 7), 0xFF);  // the line was let go; the address answers nothing
}

}  // namespace
