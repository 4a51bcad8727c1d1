#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "comm/drivers/uart_driver.h"
#include "comm/port/interrupts.h"
#include "comm/transfer/kermit.h"
#include "comm/transfer/xmodem.h"
#include "comm/transfer/ymodem.h"
#include "comm/transfer/zmodem.h"
#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"
#include "host/serial/serial_services.h"
#include "tests/support/comm/serial_port_test.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/pty_peer.h"
#include "tests/support/host/temp_drive.h"

using namespace comm;

// Names each case of a table by its own `name`.
constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

namespace {

// Every byte value, in an order that no simple pattern hides a fault in.
std::string Payload(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(i < 256 ? i : (state >> 16));
    }
    return bytes;
}

constexpr std::size_t kSizes[]{0, 130, 8192, 1000000};

// A file's time that a transfer must carry: today, on a whole second.
std::time_t Today() { return std::time(nullptr) / 2 * 2 - 3600; }

std::time_t HostTime(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

void SetHostTime(const std::string& path, std::time_t when) {
    const struct utimbuf times { when, when };
    utime(path.c_str(), &times);
}

class LrzszPeerTest : public test::SerialPortTest {
protected:
    LrzszPeerTest() : SerialPortTest(true) {}

    // Starts the peer and opens COM1 on its line. The script waits until `Go` so that the test can lay its files.
    std::unique_ptr<test::PtyPeer> Peer(const std::string& script) {
        auto peer = std::make_unique<test::PtyPeer>("cd \"$PEER_DIR\" && while [ ! -e go ]; do sleep 0.02; done; " +
                                                    script + " 2>\"$PEER_DIR/log\"");
        EXPECT_FALSE(peer->Device().empty());
        host::TheHostSettings().ports["COM1"] = peer->Device();
        port_ = TUartPort::Open(0, 115200, 0, 8, 1, 16384, 16384, PortFlag::Default);
        EXPECT_TRUE(port_) << CommStatus();
        return peer;
    }

    static void Go(const test::PtyPeer& peer) { HostWrite(peer.Directory() + "/go", ""); }

    static std::string Log(const test::PtyPeer& peer) {
        std::string text;
        if (FILE* f = std::fopen((peer.Directory() + "/log").c_str(), "rb")) {
            char chunk[4096];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
            std::fclose(f);
        }
        return text;
    }

    static std::string HostRead(const std::string& path) {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char chunk[65536];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
            std::fclose(f);
        }
        return text;
    }

    static void HostWrite(const std::string& path, const std::string& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

struct XmodemCase {
    const char* name;
    bool use1K;
    const char* peerSend;
    bool gMode = false;
};

TEST_F(LrzszPeerTest, XmodemSendsEveryPayloadToRxPaddedToItsBlocks) {
    // rx asks with "C", so the streaming variant sends acknowledged blocks to it.
    for (const XmodemCase& c :
         {XmodemCase{"128", false, ""}, XmodemCase{"1K", true, ""}, XmodemCase{"1K-G", false, "", true}}) {
        for (std::size_t size : kSizes) {
            if (!c.use1K && !c.gMode && size > 8192) continue;  // a million bytes in 128-byte blocks only takes long
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size));
            test::TempDrive drive;
            drive.Write("out.bin", Payload(size));
            auto peer = Peer("rx -c got.bin");
            Go(*peer);
            TXmodemProtocol xmodem(*port_, c.use1K, c.gMode);
            xmodem.AddFileToSend("C:\\out.bin");
            xmodem.Transmit();
            EXPECT_EQ(CommStatus(), Status::Ok) << Log(*peer);
            peer->End();
            const std::string got = HostRead(peer->Directory() + "/got.bin");
            ASSERT_GE(got.size(), size);
            EXPECT_TRUE(got.substr(0, size) == Payload(size));
            EXPECT_EQ(got.find_first_not_of('\x1A', size), std::string::npos);
            EXPECT_LT(got.size() - size, c.use1K || c.gMode ? 1024u : 128u);
            port_.reset();
        }
    }
}

TEST_F(LrzszPeerTest, XmodemReceivesEveryPayloadFromSx) {
    for (const char* option : {"", "-k "}) {
        for (std::size_t size : kSizes) {
            if (size == 0) continue;  // sx sends nothing at all for an empty file
            if (*option == '\0' && size > 8192) continue;
            SCOPED_TRACE(std::string(option) + std::to_string(size));
            test::TempDrive drive;
            auto peer = Peer(std::string("sx ") + option + "in.bin");
            HostWrite(peer->Directory() + "/in.bin", Payload(size));
            Go(*peer);
            TXmodemProtocol xmodem(*port_, false, false);
            xmodem.SetDestDir("C:\\");
            xmodem.SetFileName("got.bin");
            xmodem.Receive();
            EXPECT_EQ(CommStatus(), Status::Ok) << Log(*peer);
            const std::string got = drive.Read("got.bin");
            ASSERT_GE(got.size(), size);
            EXPECT_TRUE(got.substr(0, size) == Payload(size));
            EXPECT_EQ(got.find_first_not_of('\x1A', size), std::string::npos);
            EXPECT_EQ(drive.Names(), std::vector<std::string>{"got.bin"});  // nothing left aside
            peer->End();
            port_.reset();
        }
    }
}

TEST_F(LrzszPeerTest, XmodemNeverReplacesAnExistingFile) {
    test::TempDrive drive;
    drive.Write("got.bin", "mine");
    auto peer = Peer("sx in.bin");
    HostWrite(peer->Directory() + "/in.bin", Payload(300));
    Go(*peer);
    TXmodemProtocol xmodem(*port_, false, false);
    xmodem.SetDestDir("C:\\");
    xmodem.SetFileName("got.bin");
    xmodem.Receive();
    EXPECT_EQ(CommStatus(), Status::FileExists);
    EXPECT_EQ(drive.Read("got.bin"), "mine");
    EXPECT_EQ(drive.Names(), std::vector<std::string>{"got.bin"});
}

}  // namespace

namespace {

// Names that a careless peer or a careless encoding would change.
std::string SizedName(std::size_t size) { return "b#" + std::to_string(size) + "~1.bin"; }

struct BatchCase {
    const char* name;
    const char* peerReceives;
    const char* peerSends;
    bool carriesTimes;
    std::function<std::unique_ptr<TProtocol>(TPort&)> make;
};

const BatchCase kBatchCases[]{
    {"Ymodem", "rb", "sb b*", true, [](TPort& p) { return std::make_unique<TYmodemProtocol>(p, true, false); }},
    // rb asks with "C" and acknowledges every block; sb streams when asked with "G".
    {"YmodemG", "rb", "sb b*", true, [](TPort& p) { return std::make_unique<TYmodemProtocol>(p, true, true); }},
    {"Zmodem", "rz", "sz b*", true, [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }},
    // Every control character escaped: asked by rz in its ZRINIT, and done by sz unasked.
    {"ZmodemEscapingControls", "rz -e", "sz -e b*", true,
     [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }},
    {"Kermit", "gkermit -i -P -q -r", "gkermit -i -P -q -s b*", false,
     [](TPort& p) { return std::make_unique<TKermitProtocol>(p); }},
};

class BatchTest : public LrzszPeerTest, public testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, SendsABatchWithExactBytesAndTimes) {
    const BatchCase& c = GetParam();
    test::TempDrive drive;
    const std::time_t when = Today();
    auto peer = Peer(std::string("mkdir in && cd in && ") + c.peerReceives);
    auto protocol = c.make(*port_);
    for (std::size_t size : kSizes) {
        drive.Write(SizedName(size), Payload(size));
        SetHostTime(drive.HostPath(SizedName(size)), when);
        protocol->AddFileToSend("C:\\" + SizedName(size));
    }
    Go(*peer);
    protocol->Transmit();
    EXPECT_EQ(CommStatus(), Status::Ok) << Log(*peer);
    peer->End();
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        const std::string path = peer->Directory() + "/in/" + SizedName(size);
        EXPECT_TRUE(HostRead(path) == Payload(size));
        if (c.carriesTimes) {
            EXPECT_EQ(HostTime(path), when);
        }
    }
}

TEST_P(BatchTest, ReceivesABatchWithExactBytesAndTimes) {
    const BatchCase& c = GetParam();
    test::TempDrive drive;
    drive.MakeDirectory("in");
    const std::time_t when = Today();
    auto peer = Peer(c.peerSends);
    for (std::size_t size : kSizes) {
        HostWrite(peer->Directory() + "/" + SizedName(size), Payload(size));
        SetHostTime(peer->Directory() + "/" + SizedName(size), when);
    }
    Go(*peer);
    auto protocol = c.make(*port_);
    protocol->SetDestDir("C:\\in");
    protocol->Receive();
    EXPECT_EQ(CommStatus(), Status::Ok) << Log(*peer);
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(drive.Read("in/" + SizedName(size)) == Payload(size));
        if (c.carriesTimes) {
            EXPECT_EQ(HostTime(drive.HostPath("in/" + SizedName(size))), when);
        }
    }
    EXPECT_EQ(drive.Names("in").size(), std::size(kSizes));  // nothing left aside
}

INSTANTIATE_TEST_SUITE_P(Peers, BatchTest, testing::ValuesIn(kBatchCases), CaseName);

// Runs the sender given as its arguments and relays both ways, but loses our first answer to its first EOT.
constexpr std::string_view kEotAnswerLosingRelay = R"(import os, select, subprocess, sys
peer = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
ours, theirs = 0, peer.stdout.fileno()
after_eot = lost = False
while True:
    ready = select.select([ours, theirs], [], [])[0]
    if theirs in ready:
        chunk = os.read(theirs, 4096)
        if not chunk:
            break
        after_eot = chunk == b'\x04'
        os.write(1, chunk)
    if ours in ready:
        chunk = os.read(ours, 4096)
        if not chunk:
            break
        if after_eot and not lost and chunk[:1] == b'\x06':
            chunk, lost = chunk[1:], True
        after_eot = False
        peer.stdin.write(chunk)
)";

TEST_F(LrzszPeerTest, YmodemReceivesTheWholeBatchWhenOurAnswerToTheEndOfAFileIsLost) {
    // sb says the EOT again, and then goes on to the second file: that EOT must not pass for the end of the batch.
    test::TempDrive drive;
    drive.MakeDirectory("in");
    auto peer = Peer("python3 relay.py sb first.bin second.bin");
    HostWrite(peer->Directory() + "/relay.py", std::string(kEotAnswerLosingRelay));
    HostWrite(peer->Directory() + "/first.bin", Payload(130));
    HostWrite(peer->Directory() + "/second.bin", Payload(8192));
    Go(*peer);
    TYmodemProtocol ymodem(*port_, true, false);
    ymodem.SetDestDir("C:\\in");
    ymodem.Receive();
    EXPECT_EQ(CommStatus(), Status::Ok) << Log(*peer);
    EXPECT_TRUE(drive.Read("in/first.bin") == Payload(130));
    EXPECT_TRUE(drive.Read("in/second.bin") == Payload(8192));
}

}  // namespace

namespace {

TEST_F(LrzszPeerTest, AKermitUploadThatTheUserStopsEndsTheReceiverAtOnceAndLeavesNoFile) {
    // Told only to discard the file, gkermit would wait out its time-outs for a next file.
    test::TempDrive drive;
    drive.Write("payload.bin", Payload(1000000));
    auto peer = Peer("mkdir in && cd in && gkermit -i -P -q -r; echo $? >../ended");
    Go(*peer);
    TKermitProtocol kermit(*port_);
    port_->SetAbortFunc([&] { return kermit.GetBytesDone() >= 100000; });
    kermit.AddFileToSend("C:\\payload.bin");
    kermit.Transmit();
    EXPECT_EQ(CommStatus(), Status::TransferCancelled);
    const std::string ended = peer->Directory() + "/ended";
    const auto stopped = std::chrono::steady_clock::now();
    while (access(ended.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(5))
        usleep(20000);
    EXPECT_EQ(access(ended.c_str(), F_OK), 0) << "gkermit still waits";
    EXPECT_EQ(access((peer->Directory() + "/in/payload.bin").c_str(), F_OK), -1);
}

TEST_F(LrzszPeerTest, ZmodemResumesACancelledDownloadAndLeavesAnUnrelatedFileAlone) {
    test::TempDrive drive;
    drive.MakeDirectory("in");
    const std::time_t when = Today();
    const std::string name = SizedName(1000000);
    {
        auto peer = Peer("sz " + name);
        HostWrite(peer->Directory() + "/" + name, Payload(1000000));
        SetHostTime(peer->Directory() + "/" + name, when);
        Go(*peer);
        const std::string partial = drive.HostPath("in/." + name + ".partial");
        port_->SetAbortFunc([&] {
            struct stat info {};
            return stat(partial.c_str(), &info) == 0 && info.st_size >= 200000;
        });
        TZmodemProtocol zmodem(*port_);
        zmodem.SetDestDir("C:\\in");
        zmodem.SetResume(true);
        zmodem.Receive();
        EXPECT_EQ(CommStatus(), Status::TransferCancelled);
        EXPECT_FALSE(drive.Exists("in/" + name));
        port_.reset();
    }
    {
        auto peer = Peer("sz " + name);
        HostWrite(peer->Directory() + "/" + name, Payload(1000000));
        SetHostTime(peer->Directory() + "/" + name, when);
        Go(*peer);
        TZmodemProtocol zmodem(*port_);
        zmodem.SetDestDir("C:\\in");
        zmodem.SetResume(true);
        zmodem.Receive();
        EXPECT_EQ(CommStatus(), Status::Ok) << Log(*peer);
        EXPECT_GE(zmodem.GetResumeOffset(), 200000);
        EXPECT_TRUE(drive.Read("in/" + name) == Payload(1000000));
        EXPECT_EQ(drive.Names("in"), std::vector<std::string>{name});
        port_.reset();
    }
    {
        // The same name with other contents and another time: the sender is told to skip it.
        drive.Write("in/other.bin", "mine, shorter");
        auto peer = Peer("sz other.bin");
        HostWrite(peer->Directory() + "/other.bin", Payload(8192));
        SetHostTime(peer->Directory() + "/other.bin", when);
        Go(*peer);
        TZmodemProtocol zmodem(*port_);
        zmodem.SetDestDir("C:\\in");
        zmodem.SetResume(true);
        zmodem.Receive();
        EXPECT_EQ(CommStatus(), Status::Ok) << Log(*peer);
        EXPECT_EQ(drive.Read("in/other.bin"), "mine, shorter");
    }
}

}  // namespace

namespace {

// Passes the bytes of its input to its output, damaging one byte in every 3000 or so and dropping a few bytes in
// every 20000, always at the same places.
constexpr std::string_view kDamagingRelay = R"(import os, random
random.seed(7)
seen = 0
while True:
    chunk = os.read(0, 4096)
    if not chunk:
        break
    out = bytearray()
    for b in chunk:
        seen += 1
        if seen > 400 and random.random() < 1 / 3000:
            out.append(b ^ 0x55)
        elif seen > 400 and random.random() < 1 / 20000:
            continue
        else:
            out.append(b)
    os.write(1, bytes(out))
)";

// Damages one byte after the start, so that the sender must go back, and then loses the end (ZDLE and ZCRCW) of
// the next three subpackets after which the sender falls silent to wait for an answer. A ZRPOS of ours that is still
// on its way may answer the first; after that only a receiver that asks again moves the transfer on.
constexpr std::string_view kFrameEndLosingRelay = R"(import os, select
seen = lost = 0
while True:
    chunk = os.read(0, 4096)
    if not chunk:
        break
    out = bytearray()
    for b in chunk:
        seen += 1
        out.append(b ^ 0x55 if seen == 3000 else b)
    end = out.rfind(b'\x18k')
    if seen > 3000 and lost < 3 and end >= 0 and not select.select([0], [], [], 0.5)[0]:
        lost += 1
        del out[end:end + 2]
    os.write(1, bytes(out))
)";

// Loses the end (ZDLE and ZCRCW) of the first subpacket, which holds the file's name and size. The sender then waits
// for an answer to it, and only a receiver that invites the file again moves the transfer on.
constexpr std::string_view kFileInfoEndLosingRelay = R"(import os
held = b''
lost = False
while True:
    chunk = os.read(0, 4096)
    if not chunk:
        break
    out = held + chunk
    held = b''
    if not lost:
        end = out.find(b'\x18k')
        if end >= 0:
            lost = True
            out = out[:end] + out[end + 2:]
        elif out.endswith(b'\x18'):
            held, out = out[-1:], out[:-1]
    os.write(1, out)
)";

struct DamagedCase {
    const char* name;
    const char* peer;
    bool weSend;
    std::function<std::unique_ptr<TProtocol>(TPort&)> make;
    std::string_view relay = kDamagingRelay;
};

const DamagedCase kDamagedCases[]{
    {"ZmodemFromSz", "sz payload.bin | python3 relay.py", false,
     [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }},
    // sz waits 30 s for an answer here, so a receiver that waits for a lost frame end as long as that fails every
    // time rather than now and then.
    {"ZmodemFromSzLosingAFrameEnd", "sz -t 300 payload.bin | python3 relay.py", false,
     [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }, kFrameEndLosingRelay},
    // sz waits 30 s for the answer, half as long as a receiver that waited a whole time-out for the lost end.
    {"ZmodemFromSzLosingTheFileInfoEnd", "sz -t 300 payload.bin | python3 relay.py", false,
     [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }, kFileInfoEndLosingRelay},
    {"ZmodemToRz", "python3 relay.py | (mkdir in && cd in && rz)", true,
     [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }},
    {"YmodemFromSb", "sb payload.bin | python3 relay.py", false,
     [](TPort& p) { return std::make_unique<TYmodemProtocol>(p, true, false); }},
    {"KermitFromGkermit", "gkermit -i -P -q -s payload.bin 2>/dev/null | python3 relay.py", false,
     [](TPort& p) { return std::make_unique<TKermitProtocol>(p); }},
    // Damaged packets of ours are asked for again under their own numbers.
    {"KermitToGkermit", "python3 relay.py | (mkdir in && cd in && gkermit -i -P -q -r 2>/dev/null)", true,
     [](TPort& p) { return std::make_unique<TKermitProtocol>(p); }},
};

class DamagedLineTest : public LrzszPeerTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLineTest, FilesArriveWholeThroughALineThatDamagesAndDropsBytes) {
    const DamagedCase& c = GetParam();
    constexpr std::size_t kSize = 100000;
    test::TempDrive drive;
    drive.MakeDirectory("in");
    auto peer = Peer(c.peer);
    HostWrite(peer->Directory() + "/relay.py", std::string(c.relay));
    HostWrite(peer->Directory() + "/payload.bin", Payload(kSize));
    drive.Write("payload.bin", Payload(kSize));
    Go(*peer);
    auto protocol = c.make(*port_);
    if (c.weSend) {
        protocol->AddFileToSend("C:\\payload.bin");
        protocol->Transmit();
    } else {
        protocol->SetDestDir("C:\\in");
        protocol->Receive();
    }
    const std::uint16_t status = CommStatus();
    peer->End();
    const std::string got =
        c.weSend ? HostRead(peer->Directory() + "/in/payload.bin") : HostRead(drive.HostPath("in/payload.bin"));
    ASSERT_EQ(status, Status::Ok) << Log(*peer);
    EXPECT_TRUE(got == Payload(kSize));
    EXPECT_GT(protocol->GetTotalErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, DamagedLineTest, testing::ValuesIn(kDamagedCases), CaseName);

}  // namespace

namespace {

struct SelfCase {
    const char* name;
    std::function<std::unique_ptr<TProtocol>(TPort&)> make;
    bool padded;
};

const SelfCase kSelfCases[]{
    {"Xmodem1KG", [](TPort& p) { return std::make_unique<TXmodemProtocol>(p, false, true); }, true},
    {"YmodemG", [](TPort& p) { return std::make_unique<TYmodemProtocol>(p, true, true); }, false},
    {"Zmodem", [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }, false},
    {"Kermit", [](TPort& p) { return std::make_unique<TKermitProtocol>(p); }, false},
    // Both ask for eighth-bit prefixing, as on a seven-bit line: 19h, 99h and the prefixes themselves must survive.
    {"KermitEighthBitPrefixing",
     [](TPort& p) { return std::make_unique<TKermitProtocol>(p, 0, KermitParams{.qbin = '&', .chkt = '3'}); }, false},
};

class SelfTest : public LrzszPeerTest, public testing::WithParamInterface<SelfCase> {};

// Two copies of the protocol, one in a child process, on the two ends of a pair of pseudo-terminals.
TEST_P(SelfTest, SendsToItselfWithExactBytes) {
    const SelfCase& c = GetParam();
    constexpr std::size_t kSize = 300000;
    test::TempDrive drive;
    drive.MakeDirectory("in");
    drive.Write("payload.bin", Payload(kSize));
    test::PtyPeer pair("exec socat -b65536 - PTY,link=$PEER_DIR/other,rawer");
    ASSERT_FALSE(pair.Device().empty());
    const std::string other = pair.Directory() + "/other";
    // socat starts the script once somebody holds our end.
    const int held = open(pair.Device().c_str(), O_RDWR | O_NOCTTY);
    for (int i = 0; i < 500 && access(other.c_str(), F_OK) != 0; ++i) usleep(10000);
    const pid_t child = fork();
    if (child == 0) {
        close(held);
        host::TheHostSettings().ports["COM1"] = other;
        auto port = TUartPort::Open(0, 115200, 0, 8, 1, 16384, 16384, PortFlag::Default);
        if (!port) {
            std::fprintf(stderr, "no port: %u %s\n", CommStatus(), host::TheSerialDevices().OpenFailure(0).c_str());
            _exit(2);
        }
        auto sender = c.make(*port);
        sender->AddFileToSend("C:\\payload.bin");
        sender->Transmit();
        if (CommStatus() != Status::Ok) std::fprintf(stderr, "sender: %u\n", CommStatus());
        _exit(CommStatus() == Status::Ok ? 0 : 1);
    }
    host::TheHostSettings().ports["COM1"] = pair.Device();
    port_ = TUartPort::Open(0, 115200, 0, 8, 1, 16384, 16384, PortFlag::Default);
    close(held);
    ASSERT_TRUE(port_);
    auto receiver = c.make(*port_);
    receiver->SetDestDir("C:\\in");
    receiver->SetFileName("payload.bin");
    receiver->Receive();
    EXPECT_EQ(CommStatus(), Status::Ok);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string got = drive.Read("in/payload.bin");
    ASSERT_GE(got.size(), kSize);
    EXPECT_TRUE(got.substr(0, kSize) == Payload(kSize));
    EXPECT_EQ(got.size() - kSize, c.padded ? 1024 - kSize % 1024 : 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, SelfTest, testing::ValuesIn(kSelfCases), CaseName);

}  // namespace

namespace {

struct FullDiskCase {
    const char* name;
    const char* peer;
    std::function<std::unique_ptr<TProtocol>(TPort&)> make;
};

const FullDiskCase kFullDiskCases[]{
    {"Zmodem", "sz payload.bin", [](TPort& p) { return std::make_unique<TZmodemProtocol>(p); }},
    {"Ymodem", "sb payload.bin", [](TPort& p) { return std::make_unique<TYmodemProtocol>(p, true, false); }},
    {"Kermit", "gkermit -i -P -q -s payload.bin", [](TPort& p) { return std::make_unique<TKermitProtocol>(p); }},
};

class FullDiskTest : public LrzszPeerTest, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, AFullDiskEndsTheDownloadWithItsErrorAndTheSenderAndNoFileTakesTheName) {
    const FullDiskCase& c = GetParam();
    test::TempDrive drive;
    drive.MakeDirectory("in");
    auto peer = Peer(std::string(c.peer) + "; echo $? >ended");
    HostWrite(peer->Directory() + "/payload.bin", Payload(100000));
    Go(*peer);
    test::FaultyDrive faults;
    faults.FailNth(test::FileOp::Write, 3, host::DosError::DiskFull);
    auto protocol = c.make(*port_);
    protocol->SetDestDir("C:\\in");
    protocol->Receive();
    EXPECT_EQ(CommStatus(), static_cast<std::uint16_t>(host::DosError::DiskFull));
    EXPECT_TRUE(faults.HasFailed());
    EXPECT_FALSE(drive.Exists("in/payload.bin"));
    // The sender has been told, and ends by itself, without the line being closed under it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (HostRead(peer->Directory() + "/ended").empty() && std::chrono::steady_clock::now() < deadline)
        port_->FlushInput();
    EXPECT_FALSE(HostRead(peer->Directory() + "/ended").empty()) << Log(*peer);
}

INSTANTIATE_TEST_SUITE_P(Protocols, FullDiskTest, testing::ValuesIn(kFullDiskCases), CaseName);

TEST_F(LrzszPeerTest, AnUnreadableFileEndsTheUploadWithItsErrorAndAFileOf4GbIsRefused) {
    test::TempDrive drive;
    drive.Write("payload.bin", Payload(100000));
    {
        auto peer = Peer("mkdir in && cd in && rz");
        Go(*peer);
        test::FaultyDrive faults;
        faults.FailNth(test::FileOp::Read, 2, host::DosError::ReadFault);
        TZmodemProtocol zmodem(*port_);
        zmodem.AddFileToSend("C:\\payload.bin");
        zmodem.Transmit();
        EXPECT_EQ(CommStatus(), static_cast<std::uint16_t>(host::DosError::ReadFault));
        port_.reset();
    }
    // A sparse file takes no room, and no size field on the wire can hold it.
    drive.Write("huge.bin");
    ASSERT_EQ(truncate(drive.HostPath("huge.bin").c_str(), 0x100000000LL), 0);
    auto peer = Peer("cat >/dev/null");
    Go(*peer);
    TXmodemProtocol xmodem(*port_, true, false);
    xmodem.AddFileToSend("C:\\huge.bin");
    xmodem.Transmit();
    EXPECT_EQ(CommStatus(), Status::FileTooLarge);
}

}  // namespace
