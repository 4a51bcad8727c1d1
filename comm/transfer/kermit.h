#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/transfer/protocol.h"

namespace comm {

// The parameters that each side of a Kermit transfer announces in its Send-Init, in the order of that field.
struct KermitParams {
    std::uint8_t maxl = 80;
    std::uint8_t time = 5;
    std::uint8_t npad = 0;
    std::uint8_t padc = 0;
    std::uint8_t eol = '\r';
    std::uint8_t qctl = '#';
    std::uint8_t qbin = 'Y';
    std::uint8_t chkt = '1';
    std::uint8_t rept = '~';
    std::uint8_t capas = 0;
    std::uint8_t windo = 0;
    std::uint16_t maxlx = 0;
};

// Sends and receives batches of files with Kermit: packets of printable characters with control, eighth-bit and repeat
// prefixing, a Send-Init exchange, and the three block checks, one packet at a time.
class TKermitProtocol : public TProtocol {
public:
    explicit TKermitProtocol(TPort& port, std::uint16_t options = 0, const KermitParams& params = {});

    // The texts that X packets carried, when the options ask to show them.
    const std::string& ShownText() const { return shownText_; }

protected:
    void PrepareTransmit() override;
    StepResult TransmitStep() override;
    void PrepareReceive() override;
    StepResult ReceiveStep() override;
    void Cancel() override;

private:
    enum class KState : std::uint8_t {
        TxSendInit,
        TxWaitInit,
        TxNextFile,
        TxSendFile,
        TxWaitFile,
        TxEncode,
        TxSendData,
        TxWaitData,
        TxSendEof,
        TxWaitEof,
        TxSendBreak,
        TxWaitBreak,
        RxWaitInit,
        RxWaitFile,
        RxWaitData,
        Drain,
        Fail,
        Done,
    };
    enum class PacketRead : std::uint8_t { Incomplete, Complete, Bad, TimedOut };

    struct Packet {
        std::uint8_t type = 0;
        std::uint8_t seq = 0;
        std::vector<std::uint8_t> data;
    };

    std::size_t CheckLength() const;
    void SendPacket(std::uint8_t type, std::uint8_t seq, std::span<const std::uint8_t> data);
    // Sends a packet of the transfer in hand and waits for its answer in `wait`.
    void SendAndWait(std::uint8_t type, std::span<const std::uint8_t> data, KState wait);
    void SendAck(std::uint8_t seq, std::span<const std::uint8_t> data = {});
    void SendNak(std::uint8_t seq);
    void SendError(std::string_view text);
    std::vector<std::uint8_t> InitField() const;
    // Takes the peer's Send-Init; `answering` when it came in their S packet.
    void ProcessParams(std::span<const std::uint8_t> field, bool answering);
    PacketRead ReadPacket();
    // Encodes `bytes` from `at` into `out` until it is full; gives the bytes used.
    std::size_t Encode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, std::size_t room) const;
    std::vector<std::uint8_t> Decode(std::span<const std::uint8_t> field) const;
    // Fills `encoded_` with the next data packet; false at the end of the file.
    bool EncodeDataPacket();
    bool OpenReceivedFile(const Packet& packet);
    // After a request to stop inside a file: answers the sender's Z and B packets.
    void AnswerTheSendersEnd();
    // Sends a packet of a sender that stops, and hears its answer for a short while; false when the receiver
    // ended the transfer itself with an error packet.
    bool SendWhileStopping(std::uint8_t type, std::uint8_t seq, std::span<const std::uint8_t> data);
    // Counts a retry of the packet in hand; true when the limit is passed.
    bool CountRetry();
    void Fail(std::uint16_t code);
    StepResult Result() const;

    // Our parameters as configured, and as agreed with the peer.
    KermitParams own_;
    KermitParams mine_;
    KermitParams theirs_;
    bool eighthBit_ = false;
    bool repeat_ = false;
    std::uint8_t repeatMinimum_ = 4;
    bool negotiated_ = false;
    std::uint8_t chkt_ = '1';
    KState state_ = KState::TxSendInit;
    TCommTimer packetTimer_;
    std::uint8_t seq_ = 0;
    // The sequence number of the last packet that we sent, and whether the receiver has heard of the file in hand.
    std::uint8_t sentSeq_ = 0;
    bool fileAnnounced_ = false;
    std::uint8_t expected_ = 0;
    Packet received_;
    // The reader's progress through one packet.
    std::vector<std::uint8_t> raw_;
    bool inPacket_ = false;
    std::vector<std::uint8_t> encoded_;
    bool waitingForRoom_ = false;
    std::vector<std::uint8_t> fileData_;
    std::size_t fileDataIndex_ = 0;
    bool fileEnded_ = false;
    bool inFile_ = false;
    // The file in hand is passed over: its data is answered and dropped.
    bool skipping_ = false;
    // What the receiver asked for in its answer to a data packet: stop the file (X) or the batch (Z); else 0.
    std::uint8_t stopAsked_ = 0;
    std::uint16_t failure_ = Status::Ok;
    std::string shownText_;
};

}  // namespace comm
