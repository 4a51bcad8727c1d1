#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/harness/case.h"
#include "comm/drivers/uart_driver.h"
#include "comm/port/interrupts.h"
#include "comm/terminal/emulation.h"
#include "comm/transfer/kermit.h"
#include "comm/transfer/xmodem.h"
#include "comm/transfer/ymodem.h"
#include "comm/transfer/zmodem.h"
#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_services.h"
#include "tests/support/host/pty_peer.h"

namespace bench {
namespace {

constexpr std::size_t kStreamBytes = 10 * 1024 * 1024;
// A serial line carries a byte in ten bits: start, eight data bits and stop.
constexpr double kLineBitsPerSecond = 921600;
constexpr double kBitsPerByte = 10;

struct QuietSink : comm::EmulationSink {
    void SendAnswer(std::string_view) override {}
    void Bell() override {}
    void AddScrollbackLine(std::span<const comm::TermCell>) override { ++rows; }
    void CaptureByte(std::uint8_t) override {}
    std::size_t rows = 0;
};

// Lines of text with colour and cursor sequences, as a host prints them.
std::string SampleStream() {
    std::mt19937 random(10);
    std::string stream;
    while (stream.size() < kStreamBytes) {
        stream += "\033[1;3" + std::to_string(random() % 8) + "m" + std::string(random() % 40, 'x') + "\033[0m ";
        stream += std::string(random() % 30, 'y') + "\033[K\t|\r\n";
        if (random() % 50 == 0) stream += "\033[H\033[2J\x16\x01\x1F\x19-\x50\r\n";
    }
    return stream;
}

// The slowest emulation against the time that the fastest line would take to bring the stream.
Figures ShowTenMegabytes(test::Sandbox&) {
    const std::string stream = SampleStream();
    double slowest = 0;
    for (app::Emulation emulation : {app::Emulation::Tty, app::Emulation::Avatar, app::Emulation::Ansi,
                                     app::Emulation::Vt52, app::Emulation::Vt100}) {
        slowest = std::max(slowest, BestOf(3, [&] {
                               QuietSink sink;
                               comm::TTerminalScreen screen(80, 25, sink);
                               screen.emulation = emulation;
                               return Seconds([&] {
                                   for (char c : stream) screen.EmulateChar(static_cast<std::uint8_t>(c));
                               });
                           }));
    }
    return {slowest, static_cast<double>(stream.size()) * kBitsPerByte / kLineBitsPerSecond};
}

const Case kTerminal{"comm/emulate 10 MB of terminal output", "a 921,600 bit/s line", 1.0, ShowTenMegabytes};

constexpr int kMegabytes = 50;

using MakeProtocol = std::function<std::unique_ptr<comm::TProtocol>(comm::TPort&)>;

std::unique_ptr<comm::TProtocol> Zmodem(comm::TPort& port) { return std::make_unique<comm::TZmodemProtocol>(port); }
std::unique_ptr<comm::TProtocol> Kermit(comm::TPort& port) { return std::make_unique<comm::TKermitProtocol>(port); }

// Runs a transfer of ours of C:\big.bin, or into C:\in, against a peer program on a pseudo-terminal.
double OursAgainst(test::Sandbox& sandbox, const std::string& peerCommand, bool send, const MakeProtocol& make) {
    test::PtyPeer peer("cd '" + sandbox.Path("peer") + "' && " + peerCommand + " 2>/dev/null");
    if (peer.Device().empty()) throw std::runtime_error("No pseudo-terminal");
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    host::TheHostSettings().ports["COM1"] = peer.Device();
    host::ResetIoPorts();
    host::ResetSerialServices();
    comm::InitUartDriver();
    comm::InitPortTable();
    auto port = comm::TUartPort::Open(0, 115200, 0, 8, 1, 16384, 16384, comm::PortFlag::Default);
    if (!port) throw std::runtime_error("No port");
    // socat starts the peer only when it notices the line open, and it looks once a second: that second is socat's.
    // Every peer speaks first (a receiver that would not says "ready"), so the clock starts when the peer does, with
    // what it said still waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!port->CharReady()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("The peer said nothing");
        comm::WaitForPorts(10 * host::kMillisecond);
    }
    const std::unique_ptr<comm::TProtocol> protocol = make(*port);
    double seconds = 0;
    if (send) {
        protocol->AddFileToSend("C:\\big.bin");
        seconds = Seconds([&] { protocol->Transmit(); });
    } else {
        protocol->SetDestDir("C:\\in");
        seconds = Seconds([&] { protocol->Receive(); });
    }
    const std::uint16_t status = comm::CommStatus();
    port.reset();
    comm::ClosePortsAtExit();
    peer.End();
    if (status != comm::Status::Ok) throw std::runtime_error("The transfer failed with " + std::to_string(status));
    return seconds;
}

void LayFiles(test::Sandbox& sandbox, int megabytes) {
    sandbox.MakeDirectory("peer");
    sandbox.MakeDirectory("in");
    sandbox.MakeDirectory("self");
    ShellSeconds(sandbox, "head -c " + std::to_string(megabytes) + "M /dev/urandom >big.bin && cp big.bin peer/");
}

// A sending program against a receiving one through the same kind of relay. socat's own exit status says little
// (gkermit's attempt to set up a terminal that is none makes it 1), so the received file decides.
double PeerAgainstItself(test::Sandbox& sandbox, const std::string& sender, const std::string& receiver) {
    sandbox.Write("receive-self.sh", "cd self && exec " + receiver + "\n");
    return ShellSeconds(sandbox, "rm -f self/big.bin && socat -b65536 EXEC:'" + sender +
                                     " big.bin' EXEC:'sh receive-self.sh' 2>/dev/null; cmp -s big.bin self/big.bin");
}

double LrzszAgainstItself(test::Sandbox& sandbox) { return PeerAgainstItself(sandbox, "sz -q", "rz -q"); }

Figures ZmodemSend(test::Sandbox& sandbox) {
    LayFiles(sandbox, kMegabytes);
    const double ours = OursAgainst(sandbox, "rm -f big.bin && rz -q", true, Zmodem);
    ShellSeconds(sandbox, "cmp -s big.bin peer/big.bin");
    return {ours, LrzszAgainstItself(sandbox)};
}

Figures ZmodemReceive(test::Sandbox& sandbox) {
    LayFiles(sandbox, kMegabytes);
    const double ours = OursAgainst(sandbox, "sz -q big.bin", false, Zmodem);
    ShellSeconds(sandbox, "cmp -s big.bin in/big.bin");
    return {ours, LrzszAgainstItself(sandbox)};
}

const Case kZmodemSend{"comm/zmodem send 50 MB to rz", "sz to rz", 1.5, ZmodemSend};
const Case kZmodemReceive{"comm/zmodem receive 50 MB from sz", "sz to rz", 1.5, ZmodemReceive};

// Uploads with acknowledged blocks: each block waits for its answer, so any pause of ours between blocks counts a
// thousand times a megabyte. The reference sender sits on a pseudo-terminal too, as ours does, since each answer
// crosses it.
constexpr int kBlockMegabytes = 10;

// The reference: an lrzsz sender on a pseudo-terminal, through socat to the receiver given by its script.
double LrzszSending(test::Sandbox& sandbox, const std::string& sender, const std::string& receiver) {
    sandbox.Write("receiver.sh", "cd self && exec " + receiver + "\n");
    return ShellSeconds(sandbox, "socat -b65536 EXEC:'" + sender + "',pty,rawer EXEC:'sh receiver.sh'");
}

const std::string kBlockBytes = std::to_string(kBlockMegabytes) + "M";

Figures YmodemSend(test::Sandbox& sandbox) {
    LayFiles(sandbox, kBlockMegabytes);
    const double ours = OursAgainst(sandbox, "rm -f big.bin && rb -q", true, [](comm::TPort& port) {
        return std::make_unique<comm::TYmodemProtocol>(port, true, false);
    });
    ShellSeconds(sandbox, "cmp -s big.bin peer/big.bin");
    const double reference = LrzszSending(sandbox, "sb -q big.bin", "rb -q");
    ShellSeconds(sandbox, "cmp -s big.bin self/big.bin");
    return {ours, reference};
}

// Xmodem pads the last block, so only the file's own bytes are compared.
Figures XmodemSend(test::Sandbox& sandbox) {
    LayFiles(sandbox, kBlockMegabytes);
    const double ours = OursAgainst(sandbox, "rx -q -c got.bin", true, [](comm::TPort& port) {
        return std::make_unique<comm::TXmodemProtocol>(port, true, false);
    });
    ShellSeconds(sandbox, "cmp -s -n " + kBlockBytes + " big.bin peer/got.bin");
    const double reference = LrzszSending(sandbox, "sx -k -q big.bin", "rx -q -c got.bin");
    ShellSeconds(sandbox, "cmp -s -n " + kBlockBytes + " big.bin self/got.bin");
    return {ours, reference};
}

const Case kYmodemSend{"comm/ymodem send 10 MB to rb", "sb to rb", 1.5, YmodemSend};
const Case kXmodemSend{"comm/xmodem-1k send 10 MB to rx", "sx -k to rx", 1.5, XmodemSend};

// Kermit waits for an answer to every packet, and ours sends packets of at most the receiver's MAXL (94 for gkermit)
// and receives at most 80, one at a time. gkermit with itself would stream long packets unanswered; the reference is
// gkermit held to the same packets and answers.
constexpr int kKermitMegabytes = 4;
constexpr const char* kKermitSender = "gkermit -i -P -q -S -s";
constexpr const char* kKermitReceiver = "gkermit -i -P -q -S -r";

Figures KermitSend(test::Sandbox& sandbox) {
    LayFiles(sandbox, kKermitMegabytes);
    const double ours =
        OursAgainst(sandbox, std::string("rm -f big.bin && echo ready && ") + kKermitReceiver, true, Kermit);
    ShellSeconds(sandbox, "cmp -s big.bin peer/big.bin");
    return {ours, PeerAgainstItself(sandbox, kKermitSender, "gkermit -i -P -q -S -e 94 -r")};
}

Figures KermitReceive(test::Sandbox& sandbox) {
    LayFiles(sandbox, kKermitMegabytes);
    const double ours = OursAgainst(sandbox, std::string(kKermitSender) + " big.bin", false, Kermit);
    ShellSeconds(sandbox, "cmp -s big.bin in/big.bin");
    return {ours, PeerAgainstItself(sandbox, kKermitSender, "gkermit -i -P -q -S -e 80 -r")};
}

const Case kKermitSend{"comm/kermit send 4 MB to gkermit", "gkermit, 94-byte packets", 1.5, KermitSend};
const Case kKermitReceive{"comm/kermit receive 4 MB from gkermit", "gkermit, 80-byte packets", 1.5, KermitReceive};

}  // namespace
}  // namespace bench
