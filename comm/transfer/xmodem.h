#pragma once

#include <array>
#include <cstdint>

#include "comm/transfer/protocol.h"

namespace comm {

namespace XmodemChar {
inline constexpr std::uint8_t Soh = 0x01;
inline constexpr std::uint8_t Stx = 0x02;
inline constexpr std::uint8_t Eot = 0x04;
inline constexpr std::uint8_t Ack = 0x06;
inline constexpr std::uint8_t Bs = 0x08;
inline constexpr std::uint8_t Nak = 0x15;
inline constexpr std::uint8_t Can = 0x18;
inline constexpr std::uint8_t Crc = 'C';
inline constexpr std::uint8_t Stream = 'G';
}  // namespace XmodemChar

// Sends or receives one file with Xmodem: 128-byte blocks with a checksum or a CRC-16, 1024-byte blocks, or the
// streaming variant without acknowledgements. Ymodem runs its state machines for every file of a batch.
class TXmodemProtocol : public TProtocol {
public:
    TXmodemProtocol(TPort& port, bool use1K, bool gMode, std::uint16_t options = 0);

protected:
    enum class XState : std::uint8_t {
        TxStart,
        TxHandshake,
        TxRead,
        TxRoom,
        TxSend,
        TxDrain,
        TxAnswer,
        TxLastDrain,
        TxEot,
        TxEotAgain,
        TxEotAnswer,
        TxFinish,
        TxDone,
        RxStart,
        RxWait,
        RxBlockStart,
        RxCollect,
        RxCheck,
        RxRefused,
        RxFinish,
        RxDone,
    };
    enum class BlockVerdict : std::uint8_t { Good, Duplicate, Bad, OutOfSequence };
    enum class Answer : std::uint8_t { Delivered, Refused, Cancelled, Nothing };

    void PrepareTransmit() override;
    StepResult TransmitStep() override;
    void PrepareReceive() override;
    StepResult ReceiveStep() override;
    void Cancel() override;
    virtual std::uint8_t FirstBlockNumber() { return 1; }
    // Asked before a received file takes its name; false, with the reason through `Fail`, refuses it.
    virtual bool CompleteReceivedFile() { return true; }

    void SetBlockMode(bool on);
    std::uint8_t GetStartChar() const;
    // The sender's view of the receiver's handshake character.
    bool GetResponse();
    void SetStreaming(bool on);
    void DropNoiseBeforeHandshake();
    bool NextRetry();
    bool CountReceiveRetry();
    void SendBlock(std::span<const std::uint8_t> data);
    Answer GetBlockResponse();
    void SendEndOfFile(bool first);
    // True with the transfer's outcome in `eotOutcome_`.
    bool GetEotResponse();
    void SendResponse(std::uint8_t c);
    // Gathers the bytes of the block whose start was read.
    enum class Collected : std::uint8_t { Waiting, Complete, TimedOut };
    Collected CollectBlock();
    // Finds the start of the next block among the waiting bytes.
    bool ReadBlockStart(std::uint8_t& start);
    BlockVerdict ReceiveBlock(std::uint8_t& reply);
    // Ends the transfer with `code` unless it already failed.
    void Fail(std::uint16_t code);
    void FailWithStatus() { Fail(CommStatus() == Status::Ok ? Status::TransferCancelled : CommStatus()); }
    // Marks the transmission as ended by the user.
    bool AbortRequested();
    void EndReceive();

    std::uint8_t blockMark_ = XmodemChar::Soh;
    bool use1K_;
    std::uint8_t charTimeout_ = 91;
    std::uint8_t blockRetryLimit_ = 5;
    bool gMode_;
    std::uint16_t eotWait_ = 182;
    std::uint8_t eotNaks_ = 0;
    std::uint8_t eotCount_ = 0;
    std::uint8_t canCount_ = 0;
    TCommTimer xTimer_;
    bool lastBlock_ = false;
    // One block as it travels: number, complement, data and check.
    std::array<std::uint8_t, 1029> blockBuf_{};
    std::array<std::uint8_t, 1024> data_{};
    std::uint16_t recvCount_ = 0;
    std::uint8_t headerLen_ = 4;
    std::uint16_t readSize_ = 0;
    std::uint8_t startChar_ = XmodemChar::Crc;
    bool firstBlock_ = true;
    // A block came, so a silence is answered with NAK rather than with the handshake.
    bool blockSeen_ = false;
    XState xState_ = XState::TxStart;
    std::uint16_t failure_ = Status::Ok;
    std::uint16_t eotOutcome_ = Status::Ok;
};

}  // namespace comm
