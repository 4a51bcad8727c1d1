#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "comm/drivers/uart_driver.h"
#include "comm/transfer/zmodem.h"
#include "core/streams/crc32.h"
#include "host/serial/serial_devices.h"
#include "tests/support/comm/serial_port_test.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/scripted_clock.h"
#include "tests/support/host/scripted_line.h"
#include "tests/support/host/temp_drive.h"

using namespace comm;
using Zmodem::Header;

namespace {

// A Zmodem peer played from a list of steps: a step's reply goes out as soon as what the protocol wrote since the
// last reply holds the step's cue. The clock's tick at each reply is kept.
struct CuedPeer {
    struct Step {
        std::string cue;
        std::string reply;
    };

    void Answer(test::ScriptedLine::State& line) {
        while (!steps.empty()) {
            const std::size_t at = line.written.find(steps.front().cue, heard);
            if (at == std::string::npos) return;
            heard = at + steps.front().cue.size();
            line.incoming.insert(line.incoming.end(), steps.front().reply.begin(), steps.front().reply.end());
            replyTicks.push_back(host::Ticks());
            steps.pop_front();
        }
    }

    std::deque<Step> steps;
    std::size_t heard = 0;
    std::vector<std::int64_t> replyTicks;
};

std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0;
    for (char c : bytes) crc = Crc16Update(static_cast<std::uint8_t>(c), crc);
    return Crc16Update(0, Crc16Update(0, crc));
}

std::uint32_t Crc32(std::string_view bytes) {
    return ~core::UpdateCrc32(core::kCrc32Start,
                              std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string HeaderBytes(Header type, std::uint32_t position) {
    std::string bytes{static_cast<char>(type)};
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(position >> (8 * i)));
    return bytes;
}

// A hex header as it goes out, without the line end behind it.
std::string Hex(Header type, std::uint32_t position = 0) {
    std::string bytes = HeaderBytes(type, position);
    const std::uint16_t crc = Crc16(bytes);
    bytes += {static_cast<char>(crc >> 8), static_cast<char>(crc)};
    std::string out{'*', '*', '\x18', 'B'};
    for (char c : bytes) {
        out.push_back("0123456789abcdef"[static_cast<std::uint8_t>(c) >> 4]);
        out.push_back("0123456789abcdef"[c & 15]);
    }
    return out;
}

std::string HexLine(Header type, std::uint32_t position = 0) { return Hex(type, position) + "\r\x8a\x11"; }

// What a hex header of `type` begins with, whatever it carries.
std::string HexStart(Header type) { return Hex(type).substr(0, 6); }

std::string Escaped(std::string_view bytes) {
    std::string out;
    for (char ch : bytes) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (std::string_view("\x10\x11\x13\x18\r").find(static_cast<char>(c & 0x7F)) != std::string_view::npos) {
            out.push_back('\x18');
            out.push_back(static_cast<char>(c ^ 0x40));
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// A binary header with a CRC-16, as a sender without CRC-32 sends it.
std::string Bin(Header type, std::uint32_t position = 0) {
    std::string bytes = HeaderBytes(type, position);
    const std::uint16_t crc = Crc16(bytes);
    bytes += {static_cast<char>(crc >> 8), static_cast<char>(crc)};
    return std::string{'*', '\x18', 'A'} + Escaped(bytes);
}

// A data subpacket with its frame end and CRC-16; with `damaged` the check does not match.
std::string Subpacket(std::string_view data, std::uint8_t frameEnd, bool damaged = false) {
    std::string checked(data);
    checked.push_back(static_cast<char>(frameEnd));
    std::uint16_t crc = Crc16(checked);
    if (damaged) crc ^= 0x0101;
    return Escaped(data) + "\x18" + static_cast<char>(frameEnd) +
           Escaped(std::string{static_cast<char>(crc >> 8), static_cast<char>(crc)});
}

std::string FileInfo(std::string_view name, std::size_t size) {
    return std::string(name) + '\0' + std::to_string(size) + '\0';
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const std::string kCancel = std::string(8, '\x18') + std::string(10, '\x08');
// Our ZRINIT, with our capabilities in ZF0.
const std::string kOurInvite =
    Hex(Header::RInit, (Zmodem::CanFullDuplex | Zmodem::CanOverlapIo | Zmodem::CanBreak | Zmodem::CanCrc32) << 24);
const std::string kOurRpos = HexStart(Header::RPos);
const std::string kOurAck = HexStart(Header::Ack);

class ZmodemTest : public test::SerialPortTest {
protected:
    ZmodemTest() : SerialPortTest(true) {}

    void SetUp() override {
        SerialPortTest::SetUp();
        drive_.MakeDirectory("in");
    }

    TZmodemProtocol& Open() {
        line_.answer = [this](test::ScriptedLine::State& line) { peer_.Answer(line); };
        host::TheSerialDevices().Adopt(0, std::make_unique<test::ScriptedLine>(line_));
        port_ = TUartPort::Open(0, 115200, 0, 8, 1, 8192, 8192, PortFlag::Default);
        EXPECT_TRUE(port_);
        zmodem_ = std::make_unique<TZmodemProtocol>(*port_);
        return *zmodem_;
    }

    // Receives into C:\in what the steps send, and gives the status.
    std::uint16_t Receive(std::vector<CuedPeer::Step> steps) {
        peer_.steps.assign(steps.begin(), steps.end());
        TZmodemProtocol& zmodem = Open();
        zmodem.SetDestDir("C:\\in");
        zmodem.Receive();
        return CommStatus();
    }

    test::ScriptedClock clock_;
    test::TempDrive drive_;
    test::ScriptedLine::State line_;
    CuedPeer peer_;
    std::unique_ptr<TZmodemProtocol> zmodem_;
};

// The end of a batch: the sender's ZFIN, and its "OO" after ours.
const CuedPeer::Step kBatchEnd{kOurInvite, HexLine(Header::Fin) + "OO"};

struct FileCheckCase {
    const char* name;
    std::uint32_t asked;
    bool readFails;
};

TEST_F(ZmodemTest, TheFileCheckThatAReceiverAsksForCoversWhatItAskedOrIsNeverSent) {
    const std::string payload(300, 'z');
    for (const FileCheckCase& c : {FileCheckCase{"whole file", 0, false}, FileCheckCase{"first bytes", 100, false},
                                   FileCheckCase{"read error", 0, true}}) {
        SCOPED_TRACE(c.name);
        drive_.Write("out.bin", payload);
        line_ = {};
        peer_ = {};
        peer_.steps = {
            {HexStart(Header::RQInit), HexLine(Header::RInit, (Zmodem::CanCrc32 | Zmodem::CanFullDuplex) << 24)},
            {"\x18k", HexLine(Header::Crc, c.asked)},
            {HexStart(Header::Crc), HexLine(Header::Skip)},
            {HexStart(Header::Fin), HexLine(Header::Fin)}};
        test::FaultyDrive faults;
        if (c.readFails) faults.FailNth(test::FileOp::Read, 0, host::DosError::ReadFault);
        TZmodemProtocol& zmodem = Open();
        zmodem.AddFileToSend("C:\\out.bin");
        zmodem.Transmit();
        if (c.readFails) {
            EXPECT_EQ(CommStatus(), static_cast<std::uint16_t>(host::DosError::ReadFault));
            EXPECT_EQ(line_.written.find(HexStart(Header::Crc)), std::string::npos);
            EXPECT_NE(line_.written.find(kCancel), std::string::npos);
        } else {
            EXPECT_EQ(CommStatus(), Status::Ok);
            const std::string_view covered = std::string_view(payload).substr(0, c.asked ? c.asked : payload.size());
            EXPECT_NE(line_.written.find(Hex(Header::Crc, Crc32(covered))), std::string::npos);
        }
        zmodem_.reset();
        port_.reset();
    }
}

struct RepositionCase {
    const char* name;
    std::uint32_t step;  // how much further each request asks to start than the one before
    std::uint16_t status;
};

TEST_F(ZmodemTest, AReceiverThatAsksForTheSamePlaceAgainAndAgainEndsTheUpload) {
    // Each data header is answered at once with a request to start again. One that always asks for the same place
    // would keep the upload going for ever; one whose place moves on is making progress, however often it asks.
    const std::string payload(2000, 'u');
    const std::string dataHeader = std::string(
                                       "*\x18"
                                       "A") +
                                   static_cast<char>(Header::Data);
    const std::string eofHeader = std::string(
                                      "*\x18"
                                      "A") +
                                  static_cast<char>(Header::Eof);
    for (const RepositionCase& c :
         {RepositionCase{"same place", 0, Status::TooManyDataErrors}, RepositionCase{"moving on", 64, Status::Ok}}) {
        SCOPED_TRACE(c.name);
        drive_.Write("out.bin", payload);
        line_ = {};
        peer_ = {};
        peer_.steps = {{HexStart(Header::RQInit), HexLine(Header::RInit, Zmodem::CanFullDuplex << 24)},
                       {"\x18k", HexLine(Header::RPos, 0)}};
        for (std::uint32_t i = 1; i <= 25; ++i) peer_.steps.push_back({dataHeader, HexLine(Header::RPos, i * c.step)});
        peer_.steps.push_back({eofHeader, HexLine(Header::RInit, Zmodem::CanFullDuplex << 24)});
        peer_.steps.push_back({HexStart(Header::Fin), HexLine(Header::Fin)});
        TZmodemProtocol& zmodem = Open();
        zmodem.AddFileToSend("C:\\out.bin");
        zmodem.Transmit();
        EXPECT_EQ(CommStatus(), c.status);
        if (c.status != Status::Ok) {
            // The first data header, and one for each of the twenty requests that the limit allows.
            EXPECT_EQ(Count(line_.written, dataHeader), 21u);
            EXPECT_NE(line_.written.find(kCancel), std::string::npos);
        }
        zmodem_.reset();
        port_.reset();
    }
}

TEST_F(ZmodemTest, FileInformationLongerThanABlockEndsTheTransferAfterTheRetryLimit) {
    const CuedPeer::Step overLong{kOurInvite, Bin(Header::File) + Subpacket(std::string(1100, 'a'), Zmodem::CrcW)};
    std::vector<CuedPeer::Step> steps(12, overLong);
    steps.push_back(kBatchEnd);
    EXPECT_EQ(Receive(steps), Status::SubpacketTooLong);
    EXPECT_EQ(Count(line_.written, kOurInvite), 10u);
    EXPECT_NE(line_.written.find(kCancel), std::string::npos);
    EXPECT_TRUE(drive_.Names("in").empty());
}

TEST_F(ZmodemTest, ALineThatDamagesEverySubpacketAtOnePlaceEndsTheTransfer) {
    const std::string data(100, 'd');
    std::vector<CuedPeer::Step> steps{
        {kOurInvite, Bin(Header::File) + Subpacket(FileInfo("f.bin", 100), Zmodem::CrcW)}};
    const CuedPeer::Step damaged{kOurRpos, Bin(Header::Data) + Subpacket(data, Zmodem::CrcE, true)};
    steps.insert(steps.end(), 30, damaged);
    steps.push_back({kOurRpos, Bin(Header::Data) + Subpacket(data, Zmodem::CrcE) + Bin(Header::Eof, 100)});
    steps.push_back(kBatchEnd);
    EXPECT_EQ(Receive(steps), Status::TooManyDataErrors);
    EXPECT_EQ(Count(line_.written, kOurRpos), 20u);
    EXPECT_NE(line_.written.find(kCancel), std::string::npos);
    EXPECT_FALSE(drive_.Exists("in/f.bin"));
}

TEST_F(ZmodemTest, ErrorsCountAfreshOnceTheDataMovesOn) {
    // Each place is damaged more often than the limit allows in all, but never that often in a row.
    const std::string part(64, 'p');
    std::vector<CuedPeer::Step> steps{
        {kOurInvite, Bin(Header::File) + Subpacket(FileInfo("f.bin", 3 * part.size()), Zmodem::CrcW)}};
    for (std::uint32_t at = 0; at < 3 * part.size(); at += part.size()) {
        const std::string damaged = Bin(Header::Data, at) + Subpacket(part, Zmodem::CrcW, true);
        steps.push_back({at == 0 ? kOurRpos : kOurAck, damaged});
        steps.insert(steps.end(), 14, {kOurRpos, damaged});
        steps.push_back({kOurRpos, Bin(Header::Data, at) + Subpacket(part, Zmodem::CrcW)});
    }
    steps.push_back({kOurAck, Bin(Header::Eof, 3 * part.size())});
    steps.push_back(kBatchEnd);
    EXPECT_EQ(Receive(steps), Status::Ok);
    EXPECT_EQ(drive_.Read("in/f.bin"), part + part + part);
}

TEST_F(ZmodemTest, FileInformationThatLosesItsEndIsAskedForAgainAfterTenSecondsOfSilence) {
    const std::string info = Subpacket(FileInfo("f.bin", 5), Zmodem::CrcW);
    const std::string lost = info.substr(0, info.rfind("\x18k"));
    const std::vector<CuedPeer::Step> steps{
        {kOurInvite, Bin(Header::File) + lost},
        {kOurInvite, Bin(Header::File) + info},
        {kOurRpos, Bin(Header::Data) + Subpacket("hello", Zmodem::CrcE) + Bin(Header::Eof, 5)},
        kBatchEnd};
    EXPECT_EQ(Receive(steps), Status::Ok);
    EXPECT_EQ(drive_.Read("in/f.bin"), "hello");
    ASSERT_EQ(peer_.replyTicks.size(), 4u);
    // Ten seconds and the invitation delay; a sender that waits for an answer gives up long before a minute.
    EXPECT_LE(peer_.replyTicks[1] - peer_.replyTicks[0], 182 + 9 + 2);
}

}  // namespace
