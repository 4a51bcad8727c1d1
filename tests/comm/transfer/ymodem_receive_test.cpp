/*
 * Plays the far end of Xmodem and Ymodem transfers in memory and checks the status, the files on a
 * temporary drive and the bytes our side wrote. For receiving, line_ holds a list of pieces, and
 * each byte we send releases the next one. For sending, a callback parses our blocks and answers
 * like a receiver. In both cases the line has to be adopted as device 0 before the port is opened.
 * The last two tests check the helpers for names and octal numbers alone.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/drivers/uart_driver.h"
#include "comm/port/interrupts.h"
#include "comm/transfer/received_name.h"
#include "comm/transfer/ymodem.h"
#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"
#include "host/serial/serial_services.h"
#include "tests/support/comm/replying_line.h"
#include "tests/support/comm/serial_port_test.h"
#include "tests/support/host/temp_drive.h"

using namespace comm;

namespace {

using test::ReplyingLine;

// Builds a block as it travels: a start byte for the size, the number, its complement, the data,
// then the CRC with its high byte first, 133 bytes in all for 128 of data. Block 0 is filled up
// with zeros, which end its text; other blocks get 0x1A. Data longer than `size` is cut off.
std::string Block(std::uint8_t number, std::string data, std::size_t size = 128) {
    data.resize(size, number == 0 ? '\0' : '\x1A');
    std::string block;
    block.push_back(size == 128 ? '\x01' : '\x02');
    block.push_back(static_cast<char>(number));
    block.push_back(static_cast<char>(~number));
    block += data;
    std::uint16_t crc = 0;
    for (char c : data) crc = Crc16Update(static_cast<std::uint8_t>(c), crc);
    // Two zero bytes push the last 16 bits of the data through the CRC register; without them the
    // check would not match.
    crc = Crc16Update(0, Crc16Update(0, crc));
    block.push_back(static_cast<char>(crc >> 8));
    block.push_back(static_cast<char>(crc));
    return block;
}

// Block 0 holds the name, a 0 and then the size as text. With an empty name it ends the batch.
std::string Block0(std::string_view name, std::string_view rest) {
    std::string data(name);
    data.push_back('\0');
    data += rest;
    return Block(0, data);
}

const std::string kEot = "\x04";

class YmodemReceiveTest : public test::SerialPortTest {
protected:
    YmodemReceiveTest() : SerialPortTest(true) {}

    void SetUp() override {
        SerialPortTest::SetUp();
        drive_.MakeDirectory("in");
    }

    // Receives what the pieces send into C:\in, with Ymodem unless another protocol is made, and gives the status.
    std::uint16_t Receive(std::vector<std::string> pieces,
                          const std::function<std::unique_ptr<TProtocol>(TPort&)>& make = {}) {
        line_.pieces.assign(pieces.begin(), pieces.end());
        host::TheSerialDevices().Adopt(0, std::make_unique<ReplyingLine>(line_));
        port_ = TUartPort::Open(0, 19200, 0, 8, 1, 8192, 8192, PortFlag::Default);
        EXPECT_TRUE(port_);
        std::unique_ptr<TProtocol> protocol =
            make ? make(*port_) : std::make_unique<TYmodemProtocol>(*port_, true, false);
        protocol->SetDestDir("C:\\in");
        // Used by Xmodem, which transmits no name; the Ymodem tests find their files under the
        // name from block 0.
        protocol->SetFileName("x.bin");
        protocol->Receive();
        return CommStatus();
    }

    test::TempDrive drive_;
    ReplyingLine::State line_;
};

// Each piece answers one byte of ours: "C", ACK of block 0, "C", ACK of each block, ACK of EOT, "C" for the next
// block 0.
std::vector<std::string> OneFile(std::string_view name, std::string_view size, std::string_view data) {
    // An empty piece takes up a byte of ours that needs no answer. Without it each later piece
    // would go out one byte too early. `data` has to fit into one block of 128 bytes.
    return {Block0(name, size), "", Block(1, std::string(data)), kEot, "", Block0("", ""), ""};
}

TEST_F(YmodemReceiveTest, APeersPathKeepsOnlyItsLastNameAndStaysInside) {
    EXPECT_EQ(Receive(OneFile("../../x", "5", "hello")), Status::Ok);
    EXPECT_EQ(drive_.Read("in/x"), "hello");
    // The root still holds nothing but the download directory, so the file did not climb out of
    // it.
    EXPECT_EQ(drive_.Names(), std::vector<std::string>{"in"});
}

TEST_F(YmodemReceiveTest, NamesThatNameNoOrdinaryFileAreRefusedAndNothingIsWritten) {
    for (std::string_view name : std::initializer_list<std::string_view>{"..", "dir/.", "a:b", "x\x01y", "dir/"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Receive(OneFile(name, "5", "hello")), Status::UnsafeName);
        EXPECT_TRUE(drive_.Names("in").empty());
        port_.reset();
    }
}

TEST_F(YmodemReceiveTest, AFileShorterThanAnnouncedFailsAndLeavesNothing) {
    // 2000 bytes are announced, but the only block brings 128.
    EXPECT_EQ(Receive(OneFile("short.bin", "2000", "hello")), Status::WrongLength);
    EXPECT_TRUE(drive_.Names("in").empty());
}

TEST_F(YmodemReceiveTest, ADamagedBlockNumberIsAskedForAgain) {
    // The CRC covers the data alone and still matches, so only the comparison of number and
    // complement can reveal the damage. The NAK for it releases the intact block, the next piece.
    std::string damaged = Block(1, "hello");
    damaged[2] = 0;  // the complement no longer matches
    const std::vector<std::string> pieces{Block0("n.txt", "5"), "", damaged, Block(1, "hello"), kEot, "",
                                          Block0("", ""),       ""};
    EXPECT_EQ(Receive(pieces), Status::Ok);
    EXPECT_EQ(drive_.Read("in/n.txt"), "hello");
    EXPECT_NE(line_.written.find('\x15'), std::string::npos);  // NAK, not CAN
    EXPECT_EQ(line_.written.find('\x18'), std::string::npos);
}

TEST_F(YmodemReceiveTest, AnExistingNameIsKeptAndTheNewFileStoredAsideOrRefused) {
    drive_.Write("in/r.txt", "mine");
    EXPECT_EQ(Receive(OneFile("r.txt", "5", "hello")), Status::Ok);
    EXPECT_EQ(drive_.Read("in/r.txt"), "mine");
    EXPECT_EQ(drive_.Read("in/$.txt"), "hello");
    // The port is closed before the next Receive adopts a new line for the same device.
    port_.reset();

    // Now r.txt and its substitute $.txt are both taken, so the file is refused and neither is
    // overwritten.
    EXPECT_EQ(Receive(OneFile("r.txt", "5", "other")), Status::FileExists);
    EXPECT_EQ(drive_.Read("in/r.txt"), "mine");
    EXPECT_EQ(drive_.Read("in/$.txt"), "hello");
    EXPECT_EQ(drive_.Names("in").size(), 2u);
}

TEST_F(YmodemReceiveTest, YmodemGAnswersBlock0OnlyWithTheGThatStartsTheData) {
    // Each piece answers one byte of ours: "G", "G" for the data, ACK of EOT, "G" for the next block 0, its ACK.
    const std::vector<std::string> pieces{Block0("g.txt", "5"), Block(1, "hello") + kEot, "", Block0("", ""), ""};
    EXPECT_EQ(Receive(pieces, [](TPort& p) { return std::make_unique<TYmodemProtocol>(p, true, true); }), Status::Ok);
    EXPECT_EQ(drive_.Read("in/g.txt"), "hello");
    // An ACK for block 0 would stand between the two and also release the data one byte too early.
    EXPECT_EQ(line_.written.substr(0, 2), "GG");
}

TEST_F(YmodemReceiveTest, XmodemTakesAStrayEotBeforeABlockForNoiseAndNotForTheEnd) {
    // The start of block 2 arrives damaged into an EOT; after block 2 comes again, the sender falls silent for a
    // while. That silence asks for the next block; the file ends only with the sender's own EOTs.
    const std::vector<std::string> pieces{
        Block(1, "one"), kEot, Block(2, "two"), "", Block(3, "three"), kEot, kEot, ""};
    EXPECT_EQ(Receive(pieces, [](TPort& p) { return std::make_unique<TXmodemProtocol>(p, false, false); }), Status::Ok);
    const std::string got = drive_.Read("in/x.bin");
    // Three blocks with their padding: the stray EOT neither ended the file after block 1 nor left
    // a gap or a duplicate.
    ASSERT_EQ(got.size(), 3u * 128);
    EXPECT_EQ(got.substr(256, 5), "three");
}

// A Ymodem-G receiver that acknowledges every block 0, as some do, and asks for a file's data in the same breath;
// the data blocks go unanswered, and an EOT gets ACK and the "G" for the next block 0. It keeps the data it took.
struct AcknowledgingGReceiver {
    std::string operator()(std::string_view bytes) {
        // A block may arrive in parts, so bytes are kept until 3 + size + 2 of them are there.
        // Whole blocks are removed at once, so a 0x04 inside the data is never taken for an EOT.
        pending += bytes;
        std::string reply;
        while (!pending.empty()) {
            if (pending[0] == '\x04') {
                reply += "\x06G";
                pending.erase(0, 1);
                continue;
            }
            const std::size_t size = pending[0] == '\x01' ? 128 : pending[0] == '\x02' ? 1024 : 0;
            if (size == 0) {
                pending.erase(0, 1);
                continue;
            }
            if (pending.size() < 3 + size + 2) break;
            // The number alone tells data from block 0. It is one byte and wraps, so this holds
            // for files of fewer than 256 blocks. A block 0 whose first data byte is 0 has no
            // name: it ends the batch and gets an ACK without a G.
            if (pending[1] != '\0') {
                *data += pending.substr(3, size);
            } else {
                if (pending[3] != '\0') block0s->push_back(pending.substr(3, size));
                reply += pending[3] == '\0' ? "\x06" : "\x06G";
            }
            pending.erase(0, 3 + size + 2);
        }
        return reply;
    }
    std::string pending;
    // Shared, because line_.answer works on a copy of the receiver: the test reads through its own
    // object what the copy collected.
    std::shared_ptr<std::string> data = std::make_shared<std::string>();
    std::shared_ptr<std::vector<std::string>> block0s = std::make_shared<std::vector<std::string>>();
};

class YmodemSendTest : public YmodemReceiveTest {};

TEST_F(YmodemSendTest, YmodemGKeepsTheGThatWaitsBehindTheAnswerToBlock0) {
    drive_.Write("g.txt", "streamed");
    const AcknowledgingGReceiver receiver;
    line_.answer = receiver;
    // The receiver's opening request, which has to wait on the line before Transmit starts. The
    // later G arrives together with the ACK of block 0; a sender that cleared its input after the
    // ACK would lose it.
    line_.incoming.push_back('G');
    host::TheSerialDevices().Adopt(0, std::make_unique<ReplyingLine>(line_));
    port_ = TUartPort::Open(0, 19200, 0, 8, 1, 8192, 8192, PortFlag::Default);
    ASSERT_TRUE(port_);
    TYmodemProtocol ymodem(*port_, true, true);
    ymodem.AddFileToSend("C:\\g.txt");
    ymodem.Transmit();
    EXPECT_EQ(CommStatus(), Status::Ok);
    EXPECT_EQ(receiver.data->substr(0, 8), "streamed");
    EXPECT_EQ(ymodem.GetTotalErrors(), 0);
}

TEST_F(YmodemSendTest, Block0Is128BytesOnlyWhileTheDateStillEndsInA0) {
    // A dated file of one size digit: name, 0, "8", a blank and 12 octal digits, then at least one 0.
    struct Case {
        std::size_t nameLength;
        std::size_t blockSize;
    };
    // Name, 0, digit, blank, 12 digits and a closing 0 take nameLength + 16 bytes: 128 for a name
    // of 112, which just fits, and 129 for 113, which needs the block of 1024.
    for (const Case c : {Case{112, 128}, Case{113, 1024}}) {
        const std::size_t nameLength = c.nameLength;
        SCOPED_TRACE(nameLength);
        const std::string name = std::string(nameLength - 4, 'n') + ".txt";
        drive_.Write(name, "streamed");
        const AcknowledgingGReceiver receiver;
        // Clears what the round before left on the line.
        line_ = {};
        line_.answer = receiver;
        line_.incoming.push_back('G');
        host::TheSerialDevices().Adopt(0, std::make_unique<ReplyingLine>(line_));
        port_ = TUartPort::Open(0, 19200, 0, 8, 1, 8192, 8192, PortFlag::Default);
        ASSERT_TRUE(port_);
        TYmodemProtocol ymodem(*port_, true, true);
        ymodem.AddFileToSend("C:\\" + name);
        ymodem.Transmit();
        EXPECT_EQ(CommStatus(), Status::Ok);
        ASSERT_EQ(receiver.block0s->size(), 1u);
        const std::string& block0 = receiver.block0s->front();
        EXPECT_EQ(block0.size(), c.blockSize);
        EXPECT_EQ(block0.substr(0, nameLength), name);
        // For a name of 112 the closing 0 is found at 127, the last byte of the small block.
        EXPECT_EQ(block0.find('\0', nameLength + 1), nameLength + 1 + 1 + 13);
        port_.reset();
    }
}

TEST(ReceivedNameTest, KeepsTheLastComponentAndRefusesWhatLeadsElsewhere) {
    EXPECT_EQ(SafeReceivedName("../../etc/passwd"), "passwd");
    EXPECT_EQ(SafeReceivedName("C:\\DOS\\A#~1.TXT"), "A#~1.TXT");
    // Without a separator the drive prefix stays part of the last component, and its colon gets
    // the name refused; in C:\DOS\A#~1.TXT it is dropped with the directories.
    EXPECT_EQ(SafeReceivedName("C:x"), std::nullopt);
    EXPECT_EQ(SafeReceivedName("dos\\a#~1.txt"), "a#~1.txt");
    EXPECT_EQ(SafeReceivedName(".profile"), ".profile");
    EXPECT_EQ(SafeReceivedName("a/.."), std::nullopt);
    EXPECT_EQ(SafeReceivedName(""), std::nullopt);
    EXPECT_EQ(SafeReceivedName("tab\tname"), std::nullopt);
}

TEST(OctalTest, TimesOfTodayFitAndOtherTextIsNoNumber) {
    EXPECT_EQ(OctalToLong(" 0012 "), 10u);
    // 9 is no octal digit, and one bad digit makes the whole text 0.
    EXPECT_EQ(OctalToLong("19"), 0u);
    EXPECT_EQ(OctalStr(8), "000000000010");
    EXPECT_EQ(OctalToLong(OctalStr(1798000000)), 1798000000u);  // an 11-digit date of 2026
    // The largest value of 32 bits; one more is out of range and gives 0, not a wrapped number.
    EXPECT_EQ(OctalToLong("37777777777"), 0xFFFFFFFFu);
    EXPECT_EQ(OctalToLong("40000000000"), 0u);
}

}  // namespace
