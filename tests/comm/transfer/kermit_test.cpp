#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "comm/drivers/uart_driver.h"
#include "comm/transfer/kermit.h"
#include "host/serial/serial_devices.h"
#include "tests/support/comm/replying_line.h"
#include "tests/support/comm/serial_port_test.h"
#include "tests/support/host/scripted_clock.h"
#include "tests/support/host/temp_drive.h"

using namespace comm;

namespace {

// The option of a port's flow control that holds its output while CTS is off.
constexpr std::uint16_t kCtsFlow = 8;

constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// A Kermit packet with the block check of `chkt`, ended by a carriage return.
std::string Packet(char type, unsigned seq, std::string_view data, char chkt = '1') {
    const std::size_t checkLength = chkt == '3' ? 3 : 1;
    std::string body;
    body.push_back(static_cast<char>(32 + 2 + data.size() + checkLength));
    body.push_back(static_cast<char>(32 + seq));
    body.push_back(type);
    body += data;
    if (chkt == '3') {
        std::uint16_t crc = 0;
        for (char c : body) crc = KermitCrcUpdate(static_cast<std::uint8_t>(c), crc);
        body += {static_cast<char>(32 + ((crc >> 12) & 0x0F)), static_cast<char>(32 + ((crc >> 6) & 0x3F)),
                 static_cast<char>(32 + (crc & 0x3F))};
    } else {
        unsigned sum = 0;
        for (char c : body) sum += static_cast<std::uint8_t>(c);
        sum &= 0xFF;
        body.push_back(static_cast<char>(32 + ((sum + (sum >> 6)) & 0x3F)));
    }
    return "\x01" + body + "\r";
}

// Our Send-Init field with the built-in parameters, asking for the check `chkt`.
std::string OwnInit(char chkt = '1') { return std::string("p% @-#Y") + chkt + "~    "; }

// A receiver's Send-Init: MAXL 94, TIME 10, no padding, CR, then the prefixes and the check.
std::string TheirInit(std::string_view qctlQbinChktRept) { return "~* @-" + std::string(qctlQbinChktRept); }

// Records the file events, by name.
class EventLog : public TTransferSink {
public:
    void FileEvent(const TProtocol& protocol, TransferEvent event) override {
        events.emplace_back(protocol.GetFileName(), event);
    }
    std::vector<std::pair<std::string, TransferEvent>> events;
};

// Each of our packets releases the next piece, as the peer answers it. The clock moves only while the protocol
// waits, so a time-out costs no time, and the time that passes is the time that it waited.
class KermitTest : public test::SerialPortTest {
protected:
    KermitTest() : SerialPortTest(true) {}

    void SetUp() override {
        SerialPortTest::SetUp();
        drive_.MakeDirectory("in");
        line_.releaseOn = '\r';
    }

    TKermitProtocol& Open(std::vector<std::string> pieces, const KermitParams& params) {
        line_.pieces.assign(pieces.begin(), pieces.end());
        line_.incoming.clear();
        host::TheSerialDevices().Adopt(0, std::make_unique<test::ReplyingLine>(line_));
        port_ = TUartPort::Open(0, 19200, 0, 8, 1, 8192, 8192, PortFlag::Default);
        EXPECT_TRUE(port_);
        kermit_ = std::make_unique<TKermitProtocol>(*port_, 0, params);
        kermit_->SetSink(&log_);
        return *kermit_;
    }

    // Sends the files of C: to a receiver that gives `answers`, one to each packet, and gives the status.
    std::uint16_t Send(const std::vector<std::string>& files, std::vector<std::string> answers,
                       const KermitParams& params = {}) {
        TKermitProtocol& kermit = Open(std::move(answers), params);
        for (const std::string& name : files) kermit.AddFileToSend("C:\\" + name);
        kermit.Transmit();
        return CommStatus();
    }

    // Receives into C:\in from a sender that begins with `first` and then gives `pieces`, one for each answer.
    std::uint16_t Receive(const std::string& first, std::vector<std::string> pieces) {
        TKermitProtocol& kermit = Open(std::move(pieces), {});
        line_.incoming.assign(first.begin(), first.end());
        kermit.SetDestDir("C:\\in");
        kermit.Receive();
        return CommStatus();
    }

    // Our packets, each from its SOH to its end of line.
    std::vector<std::string> Sent() const {
        std::vector<std::string> packets;
        for (std::size_t at = line_.written.find('\x01'); at != std::string::npos;
             at = line_.written.find('\x01', at + 1)) {
            packets.push_back(line_.written.substr(at, line_.written.find('\r', at) + 1 - at));
        }
        return packets;
    }

    test::ScriptedClock clock_;
    test::TempDrive drive_;
    test::ReplyingLine::State line_;
    EventLog log_;
    std::unique_ptr<TKermitProtocol> kermit_;
};

TEST_F(KermitTest, ASendInitIsSentAgainUntilItsAnswerCarriesTheReceiversParameters) {
    // The receiver got our Send-Init, but its answer was lost, and it asks for packet 1. That NAK carries no
    // parameters: taken for the answer, it would leave us with the single-character check while the receiver
    // checks with CRCs.
    drive_.Write("k.txt", "hello");
    const std::vector<std::string> answers{Packet('N', 1, ""),      Packet('Y', 0, TheirInit("#Y3~")),
                                           Packet('Y', 1, "", '3'), Packet('Y', 2, "", '3'),
                                           Packet('Y', 3, "", '3'), Packet('Y', 4, "", '3')};
    EXPECT_EQ(Send({"k.txt"}, answers, {.chkt = '3'}), Status::Ok);
    const std::vector<std::string> expected{Packet('S', 0, OwnInit('3')), Packet('S', 0, OwnInit('3')),
                                            Packet('F', 1, "k.txt", '3'), Packet('D', 2, "hello", '3'),
                                            Packet('Z', 3, "", '3'),      Packet('B', 4, "", '3')};
    EXPECT_EQ(Sent(), expected);
    port_.reset();

    // A receiver that never answers with its parameters ends the transfer once the retries are spent.
    line_.written.clear();
    EXPECT_EQ(Send({"k.txt"}, std::vector<std::string>(20, Packet('N', 1, ""))), Status::TooManyErrors);
    EXPECT_EQ(Sent(), std::vector<std::string>(11, Packet('S', 0, OwnInit())));
}

struct StopCase {
    const char* name;
    std::string answerToData;
    std::vector<std::string> thenSent;
    std::uint16_t status;
    std::vector<std::pair<std::string, TransferEvent>> events;
};

const StopCase kStopCases[]{
    // X: this file is discarded, and the batch goes on.
    {"StopThisFile",
     Packet('Y', 2, "X"),
     {Packet('Z', 3, "D"), Packet('F', 4, "b.txt"), Packet('D', 5, "world"), Packet('Z', 6, ""), Packet('B', 7, "")},
     Status::Ok,
     {{"a.txt", TransferEvent::SendStarting},
      {"a.txt", TransferEvent::SkippedByRemote},
      {"b.txt", TransferEvent::SendStarting},
      {"b.txt", TransferEvent::Sent}}},
    // Z: this file is discarded and the batch ends; the user learns that the other side stopped it.
    {"StopTheBatch",
     Packet('Y', 2, "Z"),
     {Packet('Z', 3, "D"), Packet('B', 4, "")},
     Status::ReceiverCancelled,
     {{"a.txt", TransferEvent::SendStarting}, {"a.txt", TransferEvent::SendFailed}}},
    {"ErrorPacket",
     Packet('E', 2, "Disk full"),
     {},
     Status::ReceiverCancelled,
     {{"a.txt", TransferEvent::SendStarting}, {"a.txt", TransferEvent::SendFailed}}},
};

class KermitStopTest : public KermitTest, public testing::WithParamInterface<StopCase> {};

TEST_P(KermitStopTest, AReceiverThatAsksToStopIsToldToDiscardTheFile) {
    const StopCase& c = GetParam();
    drive_.Write("a.txt", "hello");
    drive_.Write("b.txt", "world");
    std::vector<std::string> answers{Packet('Y', 0, TheirInit("#Y1~")), Packet('Y', 1, ""), c.answerToData};
    for (unsigned seq = 3; seq < 8; ++seq) answers.push_back(Packet('Y', seq, ""));
    EXPECT_EQ(Send({"a.txt", "b.txt"}, answers), c.status);
    std::vector<std::string> expected{Packet('S', 0, OwnInit()), Packet('F', 1, "a.txt"), Packet('D', 2, "hello")};
    expected.insert(expected.end(), c.thenSent.begin(), c.thenSent.end());
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(log_.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(Answers, KermitStopTest, testing::ValuesIn(kStopCases), CaseName);

struct UserStopCase {
    const char* name;
    std::vector<std::string> answersToTheEnd;
};

const UserStopCase kUserStopCases[]{
    {"Answered", {Packet('Y', 3, ""), Packet('Y', 4, "")}},
    // A receiver that has gone quiet is not waited for long.
    {"Unanswered", {}},
};

class KermitUserStopTest : public KermitTest, public testing::WithParamInterface<UserStopCase> {};

TEST_P(KermitUserStopTest, AnUploadThatTheUserStopsTellsTheReceiverToDiscardTheFileAndEndsTheBatch) {
    // The user stops while packet 2 waits for its answer. A Z "D" alone would leave the receiver waiting for a
    // next file until its own retries run out.
    const UserStopCase& c = GetParam();
    drive_.Write("k.txt", "hello");
    std::vector<std::string> answers{Packet('Y', 0, TheirInit("#Y1~")), Packet('Y', 1, ""), ""};
    answers.insert(answers.end(), c.answersToTheEnd.begin(), c.answersToTheEnd.end());
    TKermitProtocol& kermit = Open(answers, {});
    kermit.AddFileToSend("C:\\k.txt");
    port_->SetAbortFunc([&] { return Sent().size() == 3; });
    const host::Duration before = clock_.Monotonic();
    kermit.Transmit();
    EXPECT_EQ(CommStatus(), Status::TransferCancelled);
    EXPECT_EQ(Sent(), (std::vector<std::string>{Packet('S', 0, OwnInit()), Packet('F', 1, "k.txt"),
                                                Packet('D', 2, "hello"), Packet('Z', 3, "D"), Packet('B', 4, "")}));
    EXPECT_LE(clock_.Monotonic() - before, 5 * host::kSecond);
    EXPECT_EQ(log_.events.back(), std::make_pair(std::string("k.txt"), TransferEvent::SendFailed));
}

INSTANTIATE_TEST_SUITE_P(Receivers, KermitUserStopTest, testing::ValuesIn(kUserStopCases), CaseName);

TEST_F(KermitTest, ALineThatTakesNoMoreOutputEndsTheUploadAfterTheTransmitTimeOut) {
    // The line takes our Send-Init and file header, and then holds us with CTS: the data packet and its resend fill
    // the port's output buffer, and there is never room for the next resend.
    std::string data(300, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('A' + i % 26);
    drive_.Write("k.txt", data);
    line_.takes = Packet('S', 0, OwnInit()).size() + Packet('F', 1, "k.txt").size();
    line_.pieces = {Packet('Y', 0, TheirInit("#Y1~")), Packet('Y', 1, "")};
    host::TheSerialDevices().Adopt(0, std::make_unique<test::ReplyingLine>(line_));
    port_ = TUartPort::Open(0, 19200, 0, 8, 1, 8192, 256, PortFlag::Default);
    ASSERT_TRUE(port_);
    port_->EnableHWFlow(0, 0, kCtsFlow);
    TKermitProtocol kermit(*port_);
    kermit.AddFileToSend("C:\\k.txt");
    // Without a time-out for the room the upload would wait for ever; a stop after five minutes tells that apart.
    const host::Duration before = clock_.Monotonic();
    port_->SetAbortFunc([&] { return clock_.Monotonic() - before > 300 * host::kSecond; });
    kermit.Transmit();
    EXPECT_EQ(CommStatus(), Status::BufferFull);
    // The answer to the data packet and to its first resend is waited for (10 s each), and then the room for the
    // next resend (60 s).
    const host::Duration waited = clock_.Monotonic() - before;
    EXPECT_GE(waited, 80 * host::kSecond);
    EXPECT_LE(waited, 85 * host::kSecond);
}

TEST_F(KermitTest, AReceiverThatStopsAFileAnswersTheSendersEndAndKeepsNothing) {
    // The user stops while packet 3 is on its way: our answer to it asks for the end of the batch, and the
    // sender's Z "D" and B are answered, so that it need not wait for answers that never come.
    const std::vector<std::string> pieces{Packet('F', 1, "k.txt"), Packet('D', 2, "hello"), Packet('D', 3, "more"),
                                          Packet('Z', 4, "D"),     Packet('B', 5, ""),      ""};
    TKermitProtocol& kermit = Open(pieces, {});
    const std::string init = Packet('S', 0, TheirInit("#Y1~"));
    line_.incoming.assign(init.begin(), init.end());
    port_->SetAbortFunc([&] { return Sent().size() == 3; });
    kermit.SetDestDir("C:\\in");
    kermit.Receive();
    EXPECT_EQ(CommStatus(), Status::TransferCancelled);
    const std::vector<std::string> sent = Sent();
    ASSERT_GE(sent.size(), 3u);
    const std::vector<std::string> end(sent.begin() + 3, sent.end());
    EXPECT_EQ(end, (std::vector<std::string>{Packet('Y', 3, "Z"), Packet('Y', 4, ""), Packet('Y', 5, "")}));
    EXPECT_TRUE(drive_.Names("in").empty());
}

TEST_F(KermitTest, AnErrorPacketFromTheSenderEndsTheDownloadAsCancelledByIt) {
    const std::vector<std::string> pieces{Packet('F', 1, "k.txt"), Packet('D', 2, "hel"), Packet('E', 3, "Read error")};
    EXPECT_EQ(Receive(Packet('S', 0, TheirInit("#Y1~")), pieces), Status::ReceiverCancelled);
    EXPECT_TRUE(drive_.Names("in").empty());
}

struct EighthBitCase {
    const char* name;
    std::string_view theirPrefixes;  // QCTL, QBIN, CHKT and REPT of the receiver's answer
    std::string_view sent;           // what C1h, "&" and "~" become
};

const EighthBitCase kEighthBitCases[]{
    {"Agreed", "#&1~", "&A#&#~"},
    // The same character may not stand for two prefixes: such an offer is declined, and the bytes go as they are.
    {"OurControlPrefix", "$#1~", "\xC1&#~"},
    {"TheirControlPrefix", "&&1~", "\xC1&#~"},
    {"TheRepeatPrefix", "#~1~", "\xC1&#~"},
    {"RepeatingWithTheirControlPrefix", "~&1~", "&A#&~"},
};

class KermitEighthBitTest : public KermitTest, public testing::WithParamInterface<EighthBitCase> {};

TEST_P(KermitEighthBitTest, APrefixIsUsedOnlyWhenItStandsForNothingElse) {
    const EighthBitCase& c = GetParam();
    drive_.Write("e.bin", "\xC1&~");
    std::vector<std::string> answers{Packet('Y', 0, TheirInit(c.theirPrefixes))};
    for (unsigned seq = 1; seq < 5; ++seq) answers.push_back(Packet('Y', seq, ""));
    EXPECT_EQ(Send({"e.bin"}, answers), Status::Ok);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[2], Packet('D', 2, c.sent));
}

INSTANTIATE_TEST_SUITE_P(Offers, KermitEighthBitTest, testing::ValuesIn(kEighthBitCases), CaseName);

TEST_F(KermitTest, AReceiverDeclinesAnEighthBitPrefixThatIsOurControlPrefix) {
    // The sender prefixes control characters with "$" and offers "#", our own control prefix, for the eighth
    // bit. Our answer says no, and its "#" is then an ordinary character.
    const std::vector<std::string> pieces{Packet('F', 1, "q.bin"), Packet('D', 2, "$A#"), Packet('Z', 3, ""),
                                          Packet('B', 4, ""), ""};
    EXPECT_EQ(Receive(Packet('S', 0, TheirInit("$#1")), pieces), Status::Ok);
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent()[0], Packet('Y', 0, "p% @-#N1~    "));
    EXPECT_EQ(drive_.Read("in/q.bin"), "\x01#");
}

TEST_F(KermitTest, ASendInitIsAnsweredAgainWithItsParametersAfterAskingForCrcs) {
    // The sender asks for CRCs; our answer is lost, so the same Send-Init comes again, with the single-character
    // check that a Send-Init always carries. A NAK of the next packet would pass for that answer, without our
    // parameters, and the two ends would check their packets apart.
    const std::string init = Packet('S', 0, "~% @-#Y3~");
    const std::vector<std::string> pieces{init,
                                          Packet('F', 1, "k.txt", '3'),
                                          Packet('D', 2, "hello", '3'),
                                          Packet('Z', 3, "", '3'),
                                          Packet('B', 4, "", '3'),
                                          ""};
    EXPECT_EQ(Receive(init, pieces), Status::Ok);
    EXPECT_EQ(drive_.Read("in/k.txt"), "hello");
    const std::vector<std::string> sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1].substr(1, 3), sent[0].substr(1, 3)) << line_.written;  // an ACK of packet 0 again
    EXPECT_EQ(sent[1][3], 'Y');
}

TEST_F(KermitTest, ASenderWhoseReceiverAnswersAtOnceNeverWaitsForTheLine) {
    // Each data packet is ready as soon as the last one is answered; waiting for the line then costs a pause per
    // packet, which over a fast line is most of the time that an upload takes.
    std::string data(20000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    drive_.Write("w.bin", data);
    std::vector<std::string> answers{Packet('Y', 0, TheirInit("#Y1~"))};
    for (unsigned seq = 1; seq < 1000; ++seq) answers.push_back(Packet('Y', seq % 64, ""));
    const host::Duration before = clock_.Monotonic();
    EXPECT_EQ(Send({"w.bin"}, answers), Status::Ok);
    EXPECT_GT(Sent().size(), 200u);
    EXPECT_EQ(clock_.Monotonic() - before, 0);
}

}  // namespace
