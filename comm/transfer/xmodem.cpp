/*
 * Sends and receives files in Xmodem blocks, with two state machines that share xState_; the
 * Ymodem kinds use the same block modes. PrepareTransmit or PrepareReceive sets the starting
 * state, and then each TransmitStep or ReceiveStep does one short piece of work and says whether
 * to go on at once, wait for the line or stop. The first failure is kept in failure_, and an
 * acknowledged end of file in eotOutcome_; the finishing states turn the two into the final
 * CommStatus. Check type, streaming and block size are members, because the peer's answers can
 * change them during a transfer.
 */
#include "comm/transfer/xmodem.h"

#include <algorithm>
#include <optional>

namespace comm {
namespace {

using namespace XmodemChar;

// The tests use >, so a block is given up when blockRetries_ reaches 6.
constexpr std::uint8_t kBlockRetryLimit = 5;
// How long a cancelled streaming sender is heard out at most, in ticks.
constexpr std::uint32_t kStreamCancelLimit = 182;

}  // namespace

TXmodemProtocol::TXmodemProtocol(TPort& port, bool use1K, bool gMode, std::uint16_t options)
    : TProtocol(port, options), use1K_(use1K), gMode_(gMode) {
    // The bytes that SendBlock puts around the data: mark, number, complement and two for the CRC.
    blockOverhead_ = 5;
    turnaroundMs_ = 1000;
    if (gMode_) {
        // The receiver then acknowledges the first EOT at once instead of answering it with a NAK.
        eotConfirm_ = 0;
        use1K_ = true;
        turnaroundMs_ = 0;
    }
    // In the block code 3 selects the 16-bit CRC and 1 the 8-bit sum. The kind must be set before
    // SetBlockMode, which reads it to tell the Xmodem kinds from the Ymodem ones.
    checkType_ = 3;
    kind_ = ProtocolKind::XmodemCrc;
    SetBlockMode(use1K_);
}

// Changes block size, start mark and kind together, because the receiver learns the size of a
// block from its mark alone.
void TXmodemProtocol::SetBlockMode(bool on) {
    // Relies on the order of ProtocolKind, in which the Xmodem kinds come first and end with
    // Xmodem1KG.
    const bool plain = kind_ <= ProtocolKind::Xmodem1KG;
    if (on) {
        blockSize_ = 1024;
        blockMark_ = Stx;
        kind_ = gMode_ ? (plain ? ProtocolKind::Xmodem1KG : ProtocolKind::YmodemG)
                       : (plain ? ProtocolKind::Xmodem1K : ProtocolKind::Ymodem);
    } else {
        blockSize_ = 128;
        blockMark_ = Soh;
        // An Xmodem kind stays as it was, so the constructor's XmodemCrc survives short blocks.
        if (!plain) kind_ = ProtocolKind::Ymodem;
    }
}

// The receiver's opening character states what it wants of the sender. Streaming is tested first
// because it brings the CRC with it, as GetResponse shows on the other side.
std::uint8_t TXmodemProtocol::GetStartChar() const {
    if (gMode_) return Stream;
    return checkType_ == 3 ? Crc : Nak;
}

void TXmodemProtocol::Fail(std::uint16_t code) {
    // The first cause is kept, and later ones are still reported through GotError. The remainder
    // takes off the warning part, so FileRefused + Reported is stored as FileRefused.
    if (failure_ == Status::Ok) failure_ = code % Status::Reported;
    GotError(code);
}

// True means that the handshake may wait once more. TxStart also calls this for its first wait, so
// with a retryLimit_ of 10 the tenth expiry is the one that fails.
bool TXmodemProtocol::NextRetry() {
    CommTimerStart(xTimer_, responseTimeout_);
    if (++retries_ > retryLimit_) {
        Fail(Status::TimedOut);
        return false;
    }
    return true;
}

// Here true means give up, the opposite of NextRetry.
bool TXmodemProtocol::CountReceiveRetry() {
    CountError();
    if (blockRetries_ > blockRetryLimit_) {
        Fail(Status::TimedOut);
        return true;
    }
    return false;
}

void TXmodemProtocol::Cancel() {
    // The calls below can change the shared status, and the reason for cancelling must outlast
    // them.
    const std::uint16_t before = CommStatus();
    // Drops data that is still queued, so that the cancel does not wait behind it.
    port_.FlushOutput();
    // Three CANs meet both limits in this file: the sender stops at two in a row and the receiver
    // at three.
    static constexpr std::array<std::uint8_t, 6> kCancel{Can, Can, Can, Bs, Bs, Bs};
    PutBytes(kCancel);
    port_.WaitOutputEmpty(3);
    // The wait allows for a block already on its way: 1024 bytes at 240 a second give 4 seconds,
    // or 72 ticks, while 128 bytes at 960 round down to 0 and get the minimum of 9. An unknown
    // speed also gets 9.
    const std::uint32_t seconds = charsPerSecond_ == 0 ? 0 : blockSize_ / charsPerSecond_;
    const std::uint32_t ticks = seconds == 0 ? 9 : seconds * 18;
    // A streaming sender may read nothing until its file is out, and then asks again and again for the answer to
    // the end of its file: it is heard until it stops, and every end it sends is refused.
    if (gMode_) {
        DrainUntilQuiet(ticks, kStreamCancelLimit, Eot, kCancel);
    } else {
        DrainInput(ticks);
    }
    // An earlier error stays the result; only a cancel without one reports TransferCancelled.
    CommStatus() = before == Status::Ok ? Status::TransferCancelled : before;
}

void TXmodemProtocol::SendResponse(std::uint8_t c) {
    // A streaming sender expects no ACK for its blocks. NAKs and start characters still go out,
    // and the ACK of the EOT is sent with PutByte for that reason.
    if (c == Ack && gMode_) return;
    PutByte(c);
}

// Sending.

bool TXmodemProtocol::GetResponse() {
    // Takes the check type and the streaming mode from the receiver's request. True lets
    // TxHandshake begin with the data; false leaves it to failure_ and NextRetry whether to wait
    // on.
    std::uint8_t c = 0;
    if (!GetByte(c)) {
        CountError();
        return false;
    }
    switch (c) {
        // One CAN is enough before any data has been sent; between blocks it takes two.
        case Can: Fail(Status::ReceiverCancelled); return false;
        case Nak:
            checkType_ = 1;
            SetStreaming(false);
            return true;
        case Crc:
            checkType_ = 3;
            // Only the kind that is shown changes here. The 1K and Ymodem kinds keep theirs, apart
            // from what SetStreaming does.
            if (kind_ == ProtocolKind::Xmodem) kind_ = ProtocolKind::XmodemCrc;
            SetStreaming(false);
            return true;
        case Stream:
            SetStreaming(true);
            checkType_ = 3;
            return true;
        default: CountError(); return false;
    }
}

// The receiver's handshake says whether it acknowledges blocks: a streaming sender that a receiver asks with "C" or
// NAK sends acknowledged blocks, as a receiver that cannot stream expects.
void TXmodemProtocol::SetStreaming(bool on) {
    gMode_ = on;
    turnaroundMs_ = on ? 0 : 1000;
    switch (kind_) {
        case ProtocolKind::Xmodem1K:
        case ProtocolKind::Xmodem1KG: kind_ = on ? ProtocolKind::Xmodem1KG : ProtocolKind::Xmodem1K; break;
        case ProtocolKind::Ymodem:
        case ProtocolKind::YmodemG: kind_ = on ? ProtocolKind::YmodemG : ProtocolKind::Ymodem; break;
        // The short-block kinds have no streaming twin here, so they keep their name.
        default: break;
    }
}

// What waits before a file's handshake is left over from before (an answer to block 0, a late ACK), except a start
// character that the receiver has sent already: the last one stays to be read.
void TXmodemProtocol::DropNoiseBeforeHandshake() {
    // Reads all that waits, and remembers the last start character: ACK, C, C leaves a single C
    // for GetResponse. Without one, nothing is put back.
    std::optional<std::uint8_t> start;
    std::uint8_t c = 0;
    while (GetByte(c))
        if (c == Nak || c == Crc || c == Stream) start = c;
    if (start) UngetByte(*start);
}

// Used for the first try and for repeats, with blockRetries_ telling how many errors the block has
// had. `data` must hold at least blockSize_ bytes, as a block is sent at full size.
void TXmodemProtocol::SendBlock(std::span<const std::uint8_t> data) {
    CommStatus() = Status::Ok;
    if (blockRetries_ > blockRetryLimit_) {
        // With short blocks there is nothing smaller to fall back to, so the transfer ends.
        if (!(use1K_ && blockSize_ == 1024)) {
            Cancel();
            Fail(Status::TooManyErrors);
            return;
        }
        // A line that keeps damaging long blocks may carry short ones; the rest of the file goes in them.
        blockSize_ = 128;
        blockMark_ = Soh;
        blockRetries_ = 0;
        readSize_ = blockSize_;
        // The block was not delivered, so blockNum_ stays and the data is read anew at the smaller
        // size. lastBlock_ must be taken again too: with 500 bytes left, a block of 1024 is the
        // last one, but a block of 128 is not.
        lastBlock_ = ReadBlock(data_, readSize_);
        if (CommStatus() != Status::Ok) {
            FailWithStatus();
            return;
        }
        data = std::span(data_).first(blockSize_);
    }
    blockBuf_[0] = blockMark_;
    // The number goes out modulo 256, and its complement lets the receiver detect damage: block
    // 257 is sent as 1 and 254.
    blockBuf_[1] = static_cast<std::uint8_t>(blockNum_);
    blockBuf_[2] = static_cast<std::uint8_t>(~blockNum_);
    std::copy_n(data.begin(), blockSize_, blockBuf_.begin() + 3);
    std::uint16_t check = 0;
    for (std::uint16_t i = 0; i < blockSize_; ++i)
        check = checkType_ == 3 ? Crc16Update(data[i], check) : static_cast<std::uint16_t>((check + data[i]) & 0xFF);
    std::size_t length = 3u + blockSize_;
    if (checkType_ == 3) {
        // This form of the CRC is complete only after two zero bytes have passed through it.
        // ReceiveBlock does the same and expects the high byte first, so the two must change
        // together.
        check = Crc16Update(0, Crc16Update(0, check));
        blockBuf_[length++] = static_cast<std::uint8_t>(check >> 8);
        blockBuf_[length++] = static_cast<std::uint8_t>(check);
    } else {
        blockBuf_[length++] = static_cast<std::uint8_t>(check);
    }
    PutBytes(std::span(blockBuf_).first(length));
    if (CommStatus() != Status::Ok) FailWithStatus();
}

TXmodemProtocol::Answer TXmodemProtocol::GetBlockResponse() {
    std::uint8_t c = 0;
    // A streamed block counts as delivered without an answer. Of the receiver's bytes only a CAN
    // matters here, and a single one ends the transfer.
    if (gMode_) {
        if (GetByte(c) && c == Can) {
            Fail(Status::TransferCancelled);
            return Answer::Cancelled;
        }
        Delivered(readSize_);
        ++blockNum_;
        return Answer::Delivered;
    }
    if (!GetByte(c)) {
        CountError();
        return Answer::Refused;
    }
    // CANs count only in an unbroken run, so one made by line noise does not cancel.
    if (c != Can) canCount_ = 0;
    if (c == Ack) {
        Delivered(readSize_);
        ++blockNum_;
        return Answer::Delivered;
    }
    if (c == Can) {
        if (++canCount_ >= 2) {
            Fail(Status::TransferCancelled);
            return Answer::Cancelled;
        }
        // After a first CAN, TxAnswer goes on waiting: a second one cancels, and silence has the
        // block sent again.
        return Answer::Nothing;
    }
    // A NAK comes here like any unexpected byte: it is counted, reported as a warning, and the
    // block is sent again.
    CountError();
    GotError(Status::UnexpectedChar + Status::Reported);
    return Answer::Refused;
}

void TXmodemProtocol::SendEndOfFile(bool first) {
    CommStatus() = Status::Ok;
    if (first) {
        blockRetries_ = 0;
        eotNaks_ = 0;
        // The last delivery moved the number past the final block, so it is set back. The test
        // keeps a number of 0 from going below zero.
        if (blockNum_ > 0) --blockNum_;
    }
    PutByte(Eot);
}

// True means that the end is settled, by an ACK or a cancel; false has the EOT sent again.
bool TXmodemProtocol::GetEotResponse() {
    std::uint8_t c = 0;
    if (GetByte(c)) {
        if (c == Ack) {
            eotOutcome_ = Status::EndOfFile;
            return true;
        }
        if (c == Can) {
            Fail(Status::TransferCancelled);
            return true;
        }
        if (c == Nak) {
            // A receiver may answer the first EOT with NAK to have it confirmed, as the receiving
            // half below does. Two NAKs are therefore free, and from the third on they count
            // toward the limit.
            if (++eotNaks_ >= 3) CountError();
            return false;
        }
    }
    CountError();
    return false;
}

bool TXmodemProtocol::AbortRequested() {
    if (!CheckUserAbort()) return false;
    // A failure noted earlier is the better explanation and is not overwritten.
    if (failure_ == Status::Ok) failure_ = Status::TransferCancelled;
    return true;
}

void TXmodemProtocol::PrepareTransmit() {
    TProtocol::PrepareTransmit();
    ResetCounters();
    // Only a starting value: GetResponse sets the check that the receiver asks for.
    checkType_ = 1;
    BeginStatus();
    if (NextFile(fileName_)) {
        statusDue_ = true;
        xState_ = XState::TxStart;
    } else {
        EndStatus();
        port_.Rec()->StripClass = false;
    }
}

StepResult TXmodemProtocol::TransmitStep() {
    const XState before = xState_;
    // Relies on the order of XState: states before TxFinish can be aborted, while the finishing
    // step runs to its end so that the file is closed and the result reported.
    if (xState_ < XState::TxFinish && AbortRequested()) xState_ = XState::TxFinish;
    PeriodicStatus();
    switch (xState_) {
        case XState::TxStart:
            ResetCounters();
            failure_ = eotOutcome_ = Status::Ok;
            lastBlock_ = false;
            Event(TransferEvent::SendStarting);
            PrepareReading();
            if (CommStatus() != Status::Ok) {
                FailWithStatus();
                xState_ = XState::TxFinish;
                break;
            }
            blockNum_ = FirstBlockNumber();
            blockRetryLimit_ = kBlockRetryLimit;
            // A single waiting byte is left for TxHandshake to judge. Only a longer queue is
            // searched for its last start character.
            if (InputPending() > 1) DropNoiseBeforeHandshake();
            retries_ = 0;
            xState_ = NextRetry() ? XState::TxHandshake : XState::TxFinish;
            break;
        case XState::TxHandshake:
            if (ByteWaiting()) {
                if (GetResponse()) {
                    // The clock starts with the receiver's answer, so the wait for it does not
                    // lower the rate that is shown.
                    CommTimerStart(transferTimer_, kTicksPerDay);
                    filePos_ = 0;
                    if (gMode_) blockRetryLimit_ = 0;
                    xState_ = XState::TxRead;
                } else if (failure_ != Status::Ok || !NextRetry()) {
                    xState_ = XState::TxFinish;
                }
            } else if (CommTimerExpired(xTimer_) && !NextRetry()) {
                xState_ = XState::TxFinish;
            }
            break;
        case XState::TxRead:
            readSize_ = blockSize_;
            // The retry count belongs to one block. Repeats go through TxRoom or TxSend and not
            // through here, so they keep both count and data.
            blockRetries_ = 0;
            lastBlock_ = ReadBlock(data_, readSize_);
            if (CommStatus() != Status::Ok) {
                FailWithStatus();
                xState_ = XState::TxFinish;
                break;
            }
            CommTimerStart(xTimer_, transmitTimeout_);
            xState_ = XState::TxRoom;
            break;
        case XState::TxRoom:
            // Waits until the block with its five extra bytes fits, and reports BufferFull if the
            // line takes nothing for too long.
            if (port_.OutBufFree() > blockSize_ + 5u) {
                xState_ = XState::TxSend;
            } else if (CommTimerExpired(xTimer_)) {
                Fail(Status::BufferFull);
                xState_ = XState::TxFinish;
            }
            break;
        case XState::TxSend:
            // An empty read, as from an empty file, sends no block and goes straight to the EOT.
            if (readSize_ == 0) {
                xState_ = XState::TxEot;
                break;
            }
            SendBlock(data_);
            statusDue_ = true;
            if (failure_ != Status::Ok) {
                port_.FlushOutput();
                xState_ = XState::TxFinish;
            } else if (gMode_) {
                xState_ = XState::TxAnswer;
            } else {
                // The time allowed for the answer must not start while the block is still in the
                // output buffer, so TxDrain waits for it to leave first.
                CommTimerStart(xTimer_, transmitTimeout_);
                xState_ = XState::TxDrain;
            }
            break;
        case XState::TxDrain:
            if (port_.OutBufUsed() <= 1 || CommTimerExpired(xTimer_)) {
                CommTimerStart(xTimer_, charTimeout_);
                xState_ = XState::TxAnswer;
            }
            break;
        case XState::TxAnswer:
            if (ByteWaiting() || gMode_) {
                switch (GetBlockResponse()) {
                    case Answer::Delivered:
                        if (lastBlock_) {
                            // Time to empty a full output buffer, with a second added and then
                            // doubled: 4096 bytes at 960 a second give 4 + 1 = 5, so 10 seconds.
                            const std::uint32_t seconds =
                                charsPerSecond_ == 0 ? 1 : port_.Rec()->OutBuffLen / charsPerSecond_ + 1;
                            CommTimerStart(xTimer_, 2 * CommSecsToTicks(seconds));
                            xState_ = XState::TxLastDrain;
                        } else {
                            xState_ = XState::TxRead;
                        }
                        break;
                    case Answer::Cancelled:
                        port_.FlushOutput();
                        xState_ = XState::TxFinish;
                        break;
                    case Answer::Nothing: break;
                    // Back to TxRoom and not to TxRead, so data_ goes out once more under the same
                    // number.
                    case Answer::Refused: xState_ = XState::TxRoom; break;
                }
            } else if (CommTimerExpired(xTimer_)) {
                // Silence counts as an error, and SendBlock decides by that count whether to
                // repeat, shorten or give up.
                CountError();
                xState_ = XState::TxSend;
            }
            break;
        case XState::TxLastDrain:
            // Goes on when the time is up as well, so a stuck buffer delays the EOT but does not
            // end the transfer here.
            if (port_.OutBufUsed() <= 1 || CommTimerExpired(xTimer_)) xState_ = XState::TxEot;
            break;
        case XState::TxEot:
            SendEndOfFile(true);
            // When streaming, nothing has confirmed the last blocks, and the receiver may still be
            // busy with them, so its first answer gets more time.
            CommTimerStart(xTimer_, charTimeout_ + (gMode_ ? eotWait_ : 0));
            xState_ = XState::TxEotAnswer;
            break;
        case XState::TxEotAgain:
            SendEndOfFile(false);
            CommTimerStart(xTimer_, charTimeout_);
            // Streaming has set blockRetryLimit_ to 0, which would leave no room for a lost EOT.
            // The larger constant applies here instead.
            if (blockRetries_ <= std::max<std::uint8_t>(blockRetryLimit_, kBlockRetryLimit)) {
                xState_ = XState::TxEotAnswer;
            } else {
                Fail(Status::TooManyErrors);
                xState_ = XState::TxFinish;
            }
            break;
        case XState::TxEotAnswer:
            if (ByteWaiting()) {
                xState_ = GetEotResponse() ? XState::TxFinish : XState::TxEotAgain;
            } else if (CommTimerExpired(xTimer_)) {
                CountError();
                xState_ = XState::TxEotAgain;
            }
            break;
        case XState::TxFinish: {
            // No failure is not enough: the file counts as sent only when the receiver has
            // acknowledged the EOT.
            const bool sent = failure_ == Status::Ok && eotOutcome_ == Status::EndOfFile;
            if (failure_ == Status::TransferCancelled) FlushInput();
            FinishReading();
            if (sent) {
                // Set before the event, so that its handler sees the result, and again after
                // EndStatus, so that the caller gets it whatever those calls left behind.
                CommStatus() = Status::Ok;
                Event(TransferEvent::Sent);
            } else {
                if (failure_ == Status::Ok) failure_ = Status::TransferCancelled;
                CommStatus() = failure_;
                Event(TransferEvent::SendFailed);
            }
            EndStatus();
            CommStatus() = sent ? Status::Ok : failure_;
            port_.Rec()->StripClass = false;
            xState_ = XState::TxDone;
            break;
        }
        default: return StepResult::Finished;
    }
    if (xState_ == XState::TxDone) return StepResult::Finished;
    // A step that moved on looks at the line again at once; only one that is still waiting waits for it.
    if (xState_ != before) return StepResult::Continue;
    switch (xState_) {
        case XState::TxHandshake:
        case XState::TxRoom:
        case XState::TxDrain:
        case XState::TxAnswer:
        case XState::TxLastDrain:
        case XState::TxEotAnswer: return StepResult::Idle;
        default: return StepResult::Continue;
    }
}

// Receiving.

TXmodemProtocol::Collected TXmodemProtocol::CollectBlock() {
    // What follows the start mark: number, complement, data and check. With a CRC that is 4 + 128
    // = 132 bytes for a short block, and with the sum 131.
    const std::uint16_t wanted = headerLen_ + blockSize_;
    std::uint8_t c = 0;
    bool got = false;
    // recvCount_ lives across calls, so a block may arrive in pieces over many steps.
    while (recvCount_ < wanted && GetByte(c)) {
        blockBuf_[recvCount_++] = c;
        got = true;
    }
    // Any progress restarts the timer, so it limits the gap between bytes and not the time of the
    // whole block.
    if (got) CommTimerStart(xTimer_, charTimeout_);
    if (recvCount_ >= wanted) return Collected::Complete;
    return CommTimerExpired(xTimer_) ? Collected::TimedOut : Collected::Waiting;
}

// Skips bytes until one that can start something. False means that the input ran dry without one,
// which the caller counts as an error.
bool TXmodemProtocol::ReadBlockStart(std::uint8_t& start) {
    CommStatus() = Status::Ok;
    blockRetries_ = 0;
    std::uint8_t c = 0;
    while (GetByte(c)) {
        if (c == Soh || c == Stx || c == Eot || c == Can) {
            start = c;
            return true;
        }
        GotError(Status::UnexpectedChar + Status::Reported);
        // Noise breaks a run of EOTs or CANs, so that strays do not add up to an end or a cancel.
        eotCount_ = 0;
        canCount_ = 0;
    }
    return false;
}

// The start mark is not in the buffer: the number is at 0, its complement at 1 and the data from
// 2. `reply` stays Nak unless the block is good or a repeat.
TXmodemProtocol::BlockVerdict TXmodemProtocol::ReceiveBlock(std::uint8_t& reply) {
    CommStatus() = Status::Ok;
    reply = Nak;
    const std::uint8_t number = blockBuf_[0];
    // A damaged number is a damaged block like any other, and the sender resends it.
    if (static_cast<std::uint8_t>(~number) != blockBuf_[1]) {
        CountError();
        // Drops what is left of the damaged block, so that its bytes are not taken for the start
        // of the next one.
        FlushInput();
        GotError(Status::BlockCheckError + Status::Reported);
        return BlockVerdict::Bad;
    }
    const std::uint8_t* data = blockBuf_.data() + 2;
    std::uint16_t check = 0;
    for (std::uint16_t i = 0; i < blockSize_; ++i)
        check = checkType_ == 3 ? Crc16Update(data[i], check) : static_cast<std::uint16_t>((check + data[i]) & 0xFF);
    bool sound;
    if (checkType_ == 3) {
        check = Crc16Update(0, Crc16Update(0, check));
        sound = data[blockSize_] == (check >> 8) && data[blockSize_ + 1] == (check & 0xFF);
    } else {
        sound = data[blockSize_] == (check & 0xFF);
    }
    if (!sound) {
        CountError();
        FlushInput();
        GotError(Status::BlockCheckError + Status::Reported);
        return BlockVerdict::Bad;
    }
    // A repeat of the block before, as happens when our ACK was lost. It is acknowledged again, or
    // the sender would go on repeating it, but not written twice. The comparison is modulo 256, so
    // it also holds where the number wraps.
    if (number == static_cast<std::uint8_t>(blockNum_ - 1)) {
        reply = Ack;
        blockRetries_ = 0;
        GotError(Status::DuplicateBlock + Status::Reported);
        return BlockVerdict::Duplicate;
    }
    // Neither the expected block nor the one before: some data is missing, and a NAK would only
    // bring back the sender's current block. With 5 expected, 4 is a repeat and 6 ends the
    // transfer.
    if (number != static_cast<std::uint8_t>(blockNum_)) {
        Cancel();
        Fail(Status::BlockOutOfSequence);
        return BlockVerdict::OutOfSequence;
    }
    reply = Ack;
    CommStatus() = Status::Ok;
    // Moves the data to the front, where RxCheck takes it for writing. The ranges overlap, which a
    // forward copy to a lower place handles.
    std::copy_n(blockBuf_.begin() + 2, blockSize_, blockBuf_.begin());
    ++blockNum_;
    blockRetries_ = 0;
    return BlockVerdict::Good;
}

void TXmodemProtocol::PrepareReceive() {
    TProtocol::PrepareReceive();
    xState_ = XState::RxStart;
    ResetCounters();
}

void TXmodemProtocol::EndReceive() {
    EndStatus();
    xState_ = XState::RxDone;
    port_.Rec()->StripClass = false;
}

StepResult TXmodemProtocol::ReceiveStep() {
    const XState before = xState_;
    // Relies on the order of XState: RxRefused and RxFinish are left to run, because they close
    // the file and report.
    if (xState_ >= XState::RxStart && xState_ < XState::RxRefused && AbortRequested()) xState_ = XState::RxFinish;
    switch (xState_) {
        case XState::RxStart:
            failure_ = eotOutcome_ = Status::Ok;
            blockSeen_ = false;
            CommStatus() = Status::TransferStarting;
            BeginStatus();
            // Ends here without RxFinish, as no file has been opened yet.
            if (fileName_.empty()) {
                Fail(Status::NoFileName);
                CommStatus() = failure_;
                EndReceive();
                break;
            }
            Event(TransferEvent::ReceiveStarting);
            // A refusal is not a failed reception: it cancels the sender and takes its own path,
            // which raises Refused.
            if (!Accept()) {
                Cancel();
                Fail(Status::FileRefused + Status::Reported);
                xState_ = XState::RxRefused;
                break;
            }
            PrepareWriting();
            if (CommStatus() != Status::Ok) {
                // Noted before Cancel, so that the cause of the disk error becomes the first
                // failure.
                FailWithStatus();
                Cancel();
                xState_ = XState::RxFinish;
                break;
            }
            filePos_ = 0;
            startChar_ = GetStartChar();
            SendResponse(startChar_);
            blockNum_ = 1;
            eotCount_ = canCount_ = 0;
            blockRetryLimit_ = kBlockRetryLimit;
            CommTimerStart(xTimer_, responseTimeout_);
            firstBlock_ = true;
            // The bytes around the data after the mark: number, complement and two bytes of CRC or
            // one of sum. It must change together with checkType_, or CollectBlock waits for a
            // byte that does not come.
            headerLen_ = checkType_ == 3 ? 4 : 3;
            xState_ = XState::RxWait;
            break;
        case XState::RxWait:
            if (ByteWaiting()) {
                xState_ = XState::RxBlockStart;
            } else if (CommTimerExpired(xTimer_)) {
                if (CountReceiveRetry()) {
                    xState_ = XState::RxFinish;
                    break;
                }
                // A sender that has ignored C until blockRetries_ reaches 4 may know only the sum,
                // so the receiver turns to NAK and starts counting afresh. Once a block has been
                // seen the check is settled and stays.
                if (startChar_ == Crc && blockRetries_ > 3 && !blockSeen_) {
                    startChar_ = Nak;
                    blockRetries_ = 0;
                    headerLen_ = 3;
                    checkType_ = 1;
                }
                PutByte(blockSeen_ ? Nak : startChar_);
                CommTimerStart(xTimer_, responseTimeout_);
            }
            break;
        case XState::RxBlockStart:
            if (ByteWaiting()) {
                if (firstBlock_) {
                    // The clock starts with the first byte from the sender, so the wait for it is
                    // not counted.
                    CommTimerStart(transferTimer_, kTicksPerDay);
                    firstBlock_ = false;
                }
                std::uint8_t start = 0;
                if (!ReadBlockStart(start)) {
                    if (CountReceiveRetry()) {
                        xState_ = XState::RxFinish;
                    } else {
                        FlushInput();
                        PutByte(Nak);
                    }
                } else if (start == Soh || start == Stx) {
                    // EOTs and CANs count only in an unbroken run: a stray one before a block is line noise, and
                    // a later silence must not take it for the end of the file.
                    eotCount_ = canCount_ = 0;
                    // The size comes from each block's own mark, so a sender may change between
                    // long and short blocks within a file.
                    blockSize_ = start == Soh ? 128 : 1024;
                    CommTimerStart(xTimer_, charTimeout_);
                    recvCount_ = 0;
                    // Streamed blocks are not sent again, so from here the first counted error
                    // ends the transfer.
                    if (gMode_) blockRetryLimit_ = 0;
                    xState_ = XState::RxCollect;
                } else if (start == Can) {
                    eotCount_ = 0;
                    if (++canCount_ >= 3) {
                        Cancel();
                        Fail(Status::TransferCancelled);
                        xState_ = XState::RxFinish;
                    }
                } else {
                    canCount_ = 0;
                    // With an eotConfirm_ of 1 the first EOT gets a NAK and the second an ACK, so
                    // a data byte damaged into an EOT does not cut the file short.
                    if (++eotCount_ > eotConfirm_) {
                        PutByte(Ack);
                        eotOutcome_ = Status::EndOfFile;
                        xState_ = XState::RxFinish;
                    } else {
                        PutByte(Nak);
                        CommTimerStart(xTimer_, charTimeout_);
                    }
                }
            } else if (CommTimerExpired(xTimer_)) {
                // Silence after an EOT that got a NAK is taken as the end: the sender has nothing
                // more to send.
                if (eotCount_ > 0) {
                    PutByte(Ack);
                    eotOutcome_ = Status::EndOfFile;
                    xState_ = XState::RxFinish;
                } else if (CountReceiveRetry() || canCount_ > 0) {
                    // failure_ is still Ok only when CANs came before the silence, which counts as
                    // a cancel. Otherwise CountReceiveRetry has already noted the time-out.
                    if (failure_ == Status::Ok) failure_ = Status::TransferCancelled;
                    xState_ = XState::RxFinish;
                } else {
                    // After a block, silence means that our answer or the next block was lost: ask again.
                    if (blockSeen_) {
                        PutByte(Nak);
                    } else {
                        SendResponse(startChar_);
                    }
                    CommTimerStart(xTimer_, charTimeout_);
                    xState_ = XState::RxWait;
                }
            }
            break;
        case XState::RxCollect: {
            const Collected collected = CollectBlock();
            if (collected == Collected::Complete) {
                xState_ = XState::RxCheck;
            } else if (collected == Collected::TimedOut) {
                // The part that came is given up: recvCount_ starts from 0 at the next mark.
                GotError(Status::TimedOut + Status::Reported);
                PutByte(Nak);
                CommTimerStart(xTimer_, charTimeout_);
                xState_ = XState::RxBlockStart;
            }
            break;
        }
        case XState::RxCheck: {
            std::uint8_t reply = Nak;
            const BlockVerdict verdict = ReceiveBlock(reply);
            // Set for a damaged block as well: it shows that the sender has started, so later
            // requests are NAKs and the check type no longer changes.
            blockSeen_ = true;
            if (verdict == BlockVerdict::Good) {
                // WriteBlock answers true on failure. The ACK goes out only after the write, so
                // the sender does not move on from a block that could not be stored.
                if (WriteBlock(std::span(blockBuf_).first(blockSize_))) {
                    FailWithStatus();
                    Cancel();
                    xState_ = XState::RxFinish;
                    break;
                }
                SendResponse(reply);
                filePos_ += blockSize_;
                bytesTransferred_ += blockSize_;
                // Blocks arrive at full size, so the last one can pass the announced length: with
                // 100 bytes left, a block of 128 leaves 0 and not -28.
                bytesRemaining_ = std::max<std::int64_t>(0, bytesRemaining_ - blockSize_);
                elapsedTicks_ = CommTimerElapsed(transferTimer_);
                CommTimerStart(xTimer_, charTimeout_);
                statusDue_ = true;
                xState_ = XState::RxBlockStart;
            } else if (verdict == BlockVerdict::Duplicate) {
                SendResponse(reply);
                CommTimerStart(xTimer_, charTimeout_);
                xState_ = XState::RxBlockStart;
            } else if (verdict == BlockVerdict::OutOfSequence || gMode_) {
                // A damaged block cannot be asked for again when streaming, so the sender is
                // cancelled. For a block out of sequence ReceiveBlock has done that already.
                if (gMode_ && verdict != BlockVerdict::OutOfSequence) {
                    Cancel();
                    Fail(Status::BlockCheckError);
                }
                port_.FlushOutput();
                xState_ = XState::RxFinish;
            } else {
                SendResponse(reply);
                statusDue_ = true;
                CommTimerStart(xTimer_, responseTimeout_);
                xState_ = XState::RxWait;
            }
            break;
        }
        case XState::RxRefused:
            FinishWriting(false);
            Event(TransferEvent::Refused);
            CommStatus() = failure_;
            EndReceive();
            break;
        case XState::RxFinish: {
            bool complete = failure_ == Status::Ok && eotOutcome_ == Status::EndOfFile;
            // The end of the data does not yet make the file complete: this check can still reject
            // it, and so can an error while the file is finished below.
            if (complete) complete = CompleteReceivedFile();
            FinishWriting(complete);
            // EndOfFile is let through, as it is no error here. Any other status turns the result
            // into a failure.
            if (complete && CommStatus() != Status::Ok && CommStatus() != Status::EndOfFile) {
                FailWithStatus();
                complete = false;
            }
            if (!complete && failure_ == Status::Ok) failure_ = Status::TransferCancelled;
            // Set three times on purpose: for the event's handler, for EndReceive, and for the
            // caller, since each call between them may change the shared status.
            CommStatus() = complete ? Status::Ok : failure_;
            Event(complete ? TransferEvent::Received : TransferEvent::ReceiveFailed);
            CommStatus() = complete ? Status::Ok : failure_;
            EndReceive();
            CommStatus() = complete ? Status::Ok : failure_;
            break;
        }
        default: return StepResult::Finished;
    }
    // The refusing and finishing states report through EndStatus instead, so no periodic update
    // comes between.
    if (xState_ != XState::RxDone && xState_ != XState::RxRefused && xState_ != XState::RxFinish) PeriodicStatus();
    if (xState_ == XState::RxDone) return StepResult::Finished;
    if (xState_ != before) return StepResult::Continue;
    // Only states that wait for bytes are idle; the others have work to do at once.
    switch (xState_) {
        case XState::RxWait:
        case XState::RxBlockStart:
        case XState::RxCollect: return StepResult::Idle;
        default: return StepResult::Continue;
    }
}

}  // namespace comm
