#include <stdexcept>
#include <string>

#include "bench/harness/case.h"
#include "comm/drivers/uart_driver.h"
#include "comm/transfer/zmodem.h"
#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_services.h"
#include "tests/support/host/pty_peer.h"

namespace bench {
namespace {

constexpr int kMegabytes = 50;

// Runs a Zmodem transfer of ours against an lrzsz program on a pseudo-terminal.
double OursAgainst(test::Sandbox& sandbox, const std::string& peerCommand, bool send) {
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
    comm::TZmodemProtocol zmodem(*port);
    double seconds = 0;
    if (send) {
        zmodem.AddFileToSend("C:\\big.bin");
        seconds = Seconds([&] { zmodem.Transmit(); });
    } else {
        zmodem.SetDestDir("C:\\in");
        seconds = Seconds([&] { zmodem.Receive(); });
    }
    const std::uint16_t status = comm::CommStatus();
    port.reset();
    comm::ClosePortsAtExit();
    peer.End();
    if (status != comm::Status::Ok) throw std::runtime_error("The transfer failed with " + std::to_string(status));
    return seconds;
}

void LayFiles(test::Sandbox& sandbox) {
    sandbox.MakeDirectory("peer");
    sandbox.MakeDirectory("in");
    sandbox.MakeDirectory("self");
    ShellSeconds(sandbox, "head -c " + std::to_string(kMegabytes) + "M /dev/urandom >big.bin && cp big.bin peer/");
}

// lrzsz against itself through the same kind of relay.
double LrzszAgainstItself(test::Sandbox& sandbox) {
    sandbox.Write("rz-self.sh", "cd self && exec rz -q\n");
    return ShellSeconds(sandbox,
                        "rm -f self/big.bin && socat -b65536 EXEC:'sz -q big.bin' EXEC:'sh rz-self.sh' && "
                        "cmp -s big.bin self/big.bin");
}

Figures ZmodemSend(test::Sandbox& sandbox) {
    LayFiles(sandbox);
    const double ours = OursAgainst(sandbox, "rm -f big.bin && rz -q", true);
    ShellSeconds(sandbox, "cmp -s big.bin peer/big.bin");
    return {ours, LrzszAgainstItself(sandbox)};
}

Figures ZmodemReceive(test::Sandbox& sandbox) {
    LayFiles(sandbox);
    const double ours = OursAgainst(sandbox, "sz -q big.bin", false);
    ShellSeconds(sandbox, "cmp -s big.bin in/big.bin");
    return {ours, LrzszAgainstItself(sandbox)};
}

const Case kZmodemSend{"comm/zmodem send 50 MB to rz", "sz to rz", 1.5, ZmodemSend};
const Case kZmodemReceive{"comm/zmodem receive 50 MB from sz", "sz to rz", 1.5, ZmodemReceive};

}  // namespace
}  // namespace bench
