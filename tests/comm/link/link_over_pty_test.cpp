/*
 * Runs two link sessions in one process over a pair of pseudo-terminals opened as COM1 and COM2,
 * and copies a directory tree across and back. The fixture is also the waiter given to the client,
 * and its Idle gives both ends a turn, so one thread plays both computers. Set-up resets the port
 * state that the process shares, and tear-down closes everything and puts the host settings back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comm/drivers/uart_driver.h"
#include "comm/link/link_client.h"
#include "comm/port/interrupts.h"
#include "comm/port/port.h"
#include "comm/port/port_rec.h"
#include "host/clock.h"
#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_services.h"
#include "tests/support/host/pty_peer.h"
#include "tests/support/host/temp_drive.h"

using namespace comm;

namespace {

// The peer script joins its line to a second pseudo-terminal, which makes a null-modem pair of COM1 and COM2.
constexpr std::string_view kRelay = "exec socat - pty,link=\"$PEER_DIR/other\",raw,echo=0";

class LinkOverPty : public testing::Test, public LinkWaiter {
protected:
    void SetUp() override {
        saved_ = host::TheHostSettings();
        host::ResetIoPorts();
        host::ResetSerialServices();
        InitUartDriver();
        InitPortTable();
    }
    void TearDown() override {
        // Sessions go first, then their lines, then the ports, because each was built on a
        // reference to the next.
        a_.reset();
        b_.reset();
        lineA_.reset();
        lineB_.reset();
        portA_.reset();
        portB_.reset();
        ClosePortsAtExit();
        host::ResetIoPorts();
        host::ResetSerialServices();
        host::TheHostSettings() = saved_;
    }

    // Gives both ends a turn but reports on a_ alone, the end the client works through. The short
    // sleep keeps a waiting loop from spinning and leaves socat time to carry the bytes.
    bool Idle() override {
        ServicePorts();
        const bool up = a_->Idle();
        b_->Idle();
        ServicePorts();
        host::TheClock().Sleep(host::kMillisecond);
        return up;
    }
    // Must run before the first TimedOutOrAborted: deadline_ starts at the clock's epoch, which
    // would count as long past.
    void Active() override { deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20); }
    bool TimedOutOrAborted() override {
        if (std::chrono::steady_clock::now() < deadline_) return false;
        a_->Restart();
        return true;
    }
    void PeerError(std::uint16_t status) override { ADD_FAILURE() << "peer error " << status; }

    host::HostSettings saved_;
    std::unique_ptr<TPort> portA_, portB_;
    std::unique_ptr<LinkLine> lineA_, lineB_;
    std::unique_ptr<LinkSession> a_, b_;
    std::chrono::steady_clock::time_point deadline_;
};

// 31 is odd, so each full run of 256 bytes holds every byte value once. The i / 256 term shifts
// the next run by one: byte 0 is 0 and byte 256 is 1, so neighbouring runs differ.
std::string AllBytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 31 + i / 256);
    return s;
}

TEST_F(LinkOverPty, TwoPortsOnANullModemPairCopyATreeBothWays) {
    test::PtyPeer relay(kRelay);
    ASSERT_FALSE(relay.Device().empty());
    host::TheHostSettings().ports["COM1"] = relay.Device();
    portA_ = TUartPort::Open(0, 115200, 0, 8, 1, 16384, 16384, PortFlag::Default);
    const std::string other = relay.Directory() + "/other";
    // socat makes the second terminal in its own time; this waits up to 500 x 10 ms, or five
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(other); ++i) host::TheClock().Sleep(10 * host::kMillisecond);
    ASSERT_TRUE(std::filesystem::exists(other));
    host::TheHostSettings().ports["COM2"] = other;
    portB_ = TUartPort::Open(1, 115200, 0, 8, 1, 16384, 16384, PortFlag::Default);
    ASSERT_TRUE(portA_ && portB_) << CommStatus();
    lineA_ = PortLinkLine(*portA_);
    lineB_ = PortLinkLine(*portB_);
    a_ = LinkSession::Start(*lineA_, true);
    b_ = LinkSession::Start(*lineB_, true);
    ASSERT_TRUE(a_ && b_);
    // The test arms the deadline itself here, and the loop asks b_ as well, since Idle answers for
    // a_ only.
    Active();
    while (!(a_->Idle() && b_->Idle()) && !TimedOutOrAborted()) Idle();
    ASSERT_TRUE(a_->Idle());
    EXPECT_TRUE(a_->LongNames());

    test::TempDrive drive('C');
    drive.Write("src/.config/settings", "on");
    drive.Write("src/big.bin", AllBytes(300000));
    // The name has a space, and the content repeats the frame marker and holds bytes that frames
    // must escape.
    drive.Write("src/link text", "link link link \x10\x11\x13");
    LinkClient client(*a_, *this);
    // Both ends see the same temporary drive, so the upload and the download each write to a new
    // directory beside the source.
    ASSERT_TRUE(client.UploadTree("C:\\src", "C:\\there"));
    ASSERT_TRUE(client.DownloadTree("C:\\there", "C:\\back"));
    EXPECT_EQ(drive.Names("back"), (std::vector<std::string>{".config", "big.bin", "link text"}));
    EXPECT_EQ(drive.Read("back/big.bin"), AllBytes(300000));
    EXPECT_EQ(drive.Read("back/link text"), "link link link \x10\x11\x13");
    EXPECT_EQ(drive.Read("back/.config/settings"), "on");
    auto listing = client.List("C:\\back", "*.*");
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->complete);
    EXPECT_EQ(listing->entries.size(), 3u);
    ASSERT_TRUE(client.RemoveTree("C:\\there"));
    EXPECT_FALSE(drive.Exists("there"));
}

}  // namespace
