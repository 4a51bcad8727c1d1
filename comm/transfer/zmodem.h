#pragma once

#include <cstdint>

#include "comm/transfer/zmodem_frames.h"

namespace comm {

// Sends and receives batches of files with Zmodem: streamed subpackets that the receiver repositions on damage,
// CRC-32 where offered, and resuming an interrupted file. A received file never replaces an existing one: the only
// file that grows is a partial one of the same time that the sender offers again.
class TZmodemProtocol : public TZmodemFrames {
public:
    explicit TZmodemProtocol(TPort& port, std::uint16_t options = 0);

    // Receiving: take the local rule instead of the sender's, and skip files that are not here when `noLocal`.
    void SetFileOptions(bool useLocal, bool noLocal, std::uint8_t management);
    void SetResume(bool on) { resume_ = on; }
    void SetLongBlocks(bool on);

protected:
    void PrepareTransmit() override;
    StepResult TransmitStep() override;
    void PrepareReceive() override;
    StepResult ReceiveStep() override;

private:
    enum class ZState : std::uint8_t {
        TxStart,
        TxWaitInit,
        TxNextFile,
        TxSendFile,
        TxWaitFileAnswer,
        TxSendData,
        TxPrepareData,
        TxStream,
        TxSendEof,
        TxWaitAck,
        TxDrain,
        TxWaitReceiver,
        TxFinish,
        TxWaitFin,
        TxAbort,
        TxEnd,
        TxDone,
        RxInvite,
        RxSendInvite,
        RxWaitHeader,
        RxFileInfo,
        RxSinitApply,
        RxSkipTwo,
        RxSinitData,
        RxSendRpos,
        RxOpenFile,
        RxWaitData,
        RxData,
        RxWaitEof,
        RxEofCheck,
        RxAnswerFin,
        RxWaitOO,
        RxAbort,
        RxDrain,
        RxEnd,
        RxDone,
    };
    // What a header poll found.
    enum class Poll : std::uint8_t { Nothing, Header, Damaged, TimedOut, Cancelled };

    // Every step begins with the abort test and the periodic status; a user abort goes to `abortState`.
    void BeginStep(ZState abortState);
    Poll PollHeader();
    // A sending state that waits for an answer met silence, damage or a cancel: go back to `retry`, or give up.
    void TxHeaderTrouble(Poll poll, std::uint16_t limit, ZState retry);
    // A receiving state that waits for a header met silence, damage or a cancel: ask for the data again, or give up.
    void RxHeaderTrouble(Poll poll);
    void Fail(std::uint16_t code);
    void FailTo(std::uint16_t code, ZState next);  // keeps the first failure, then moves on to `next`
    void Reposition();
    void BuildFileInfo();
    void BuildFileHeader();
    // The file check value that a receiver asks for with ZCRC: the CRC-32 of the first `length` bytes (all for 0).
    // False, with the error reported, when the file cannot be opened or read.
    bool FileCrc(std::uint32_t length, std::uint32_t& crc);
    bool ParseFileInfo();
    // Opens the file to receive, or answers why it is skipped; false with a status to cancel with.
    enum class Opening : std::uint8_t { Open, Skip, Fail };
    Opening PrepareZWriting();
    void FinishReceivedFile(bool complete);
    void WriteSubpacket();
    StepResult TxResult() const;
    StepResult RxResult() const;

    std::uint8_t management_ = 5;
    bool useLocalManagement_ = false;
    std::uint8_t rxConversion_ = 0;
    bool resume_ = false;
    bool longBlocks_ = false;
    bool slowdown_ = false;
    std::uint16_t goodSubpackets_ = 0;
    // Sending: where the receiver last asked the data to start, and how often in a row since then it asked for no
    // later place.
    std::int64_t lastRepositionAt_ = 0;
    std::uint16_t repositionsInPlace_ = 0;
    std::uint16_t fullBlockSize_ = 1024;
    ZState zState_ = ZState::TxStart;
    TCommTimer headerTimer_;
    bool lastRead_ = false;
    std::uint16_t readCount_ = 0;
    std::uint8_t frameEndToSend_ = Zmodem::CrcG;
    Zmodem::Header inviteType_ = Zmodem::Header::RInit;
    bool fileSent_ = false;
    std::uint32_t bytesSinceAck_ = 0;
    bool inFile_ = false;
    std::uint32_t receiverBufSize_ = 0;
    std::uint16_t finWait_ = 364;
    std::uint8_t finRetries_ = 3;
    std::uint8_t oCount_ = 0;
    std::uint8_t skipped_ = 0;
    bool startTimerPending_ = false;
    std::uint16_t failure_ = Status::Ok;
};

}  // namespace comm
