/*
 * Runs both sides of a Zmodem batch as two state machines, one advanced by TransmitStep() and the
 * other by ReceiveStep(). A step handles the state in `zState_`, usually moves to another, and
 * returns whether the caller should go on, wait or stop. Both sides share the frame buffer, the
 * header buffers, `headerTimer_` and the error counts, so a state that sends something arms the
 * timer before the next one polls for the answer. PrepareTransmit() or PrepareReceive() must run
 * before the first step. Failures are collected in `failure_` and reach the caller through the
 * abort and end states.
 */
#include "comm/transfer/zmodem.h"

#include <algorithm>
#include <charconv>

#include "comm/transfer/received_name.h"
#include "core/files/files.h"
#include "core/streams/crc32.h"
#include "host/clock.h"
#include "host/text/names.h"

namespace comm {
namespace {

using namespace Zmodem;

// Limits how often data may go wrong: repeated repositioning, lost acknowledgements while sending,
// and damaged or misplaced data while receiving. Waits for headers outside the data mostly use
// `retryLimit_` instead.
constexpr std::uint16_t kDataErrorLimit = 20;
constexpr std::uint16_t kEofStatusInterval = 18;
// Goes out in the last byte of our ZRINIT. The sending side of this class reads the same byte of
// its peer's ZRINIT to choose the check and the escaping.
constexpr std::uint8_t kReceiverCapabilities = CanFullDuplex | CanOverlapIo | CanBreak | CanCrc32;
constexpr std::uint16_t kInviteDelay = 9;
// Inside a file a streaming sender never falls silent, and one that waits for our answer to a subpacket or a header
// gives up after about a minute. So a receiver that heard nothing for this long asks again for the data, well before
// a sender whose last subpacket or header the line lost stops waiting for that answer.
constexpr std::uint16_t kFileSilence = 182;
// How long the line must be quiet after a cancel before the transfer ends, and the longest it is heard for that.
constexpr std::uint32_t kCancelQuietTicks = 9;
constexpr std::uint32_t kCancelDrainLimit = 182;
// Sizes of a data subpacket. Reposition() halves the current size after an error, but not once it
// is down to `kSmallestBlock`.
constexpr std::size_t kLongBlock = 8192;
constexpr std::size_t kBlock = 1024;
constexpr std::size_t kSmallestBlock = 256;

// Callers may add Status::Reported to the result before GotError(); Fail() takes the remainder by
// that value, so `failure_` holds the plain code either way.
std::uint16_t ErrorCode(host::DosError error) { return static_cast<std::uint16_t>(error); }

}  // namespace

// The frame layer is built for 8192-byte blocks only when the Zmodem8K option is set. Sending
// still begins with 1024 bytes; SetLongBlocks(true) raises that.
TZmodemProtocol::TZmodemProtocol(TPort& port, std::uint16_t options)
    : TZmodemFrames(port, options, (options & ProtocolOption::Zmodem8K) ? kLongBlock : kBlock) {
    kind_ = ProtocolKind::Zmodem;
    blockSize_ = kBlock;
    blockOverhead_ = 20;
    turnaroundMs_ = 0;
    responseTimeout_ = 1092;
    keepPartial_ = true;
}

// Only the low three bits of `management` are kept, and SkipIfAbsent is added as a separate flag.
// With `useLocal` set, the receiver keeps this value instead of taking the one in the sender's
// ZFILE header.
void TZmodemProtocol::SetFileOptions(bool useLocal, bool noLocal, std::uint8_t management) {
    useLocalManagement_ = useLocal;
    management_ = static_cast<std::uint8_t>((noLocal ? SkipIfAbsent : 0) | (management & 7));
}

// Without the Zmodem8K option the call does nothing, because the constructor then gave the frame
// layer a limit of 1024 bytes and a larger block would exceed it.
void TZmodemProtocol::SetLongBlocks(bool on) {
    if (!(options_ & ProtocolOption::Zmodem8K)) return;
    longBlocks_ = on;
    fullBlockSize_ = on ? kLongBlock : kBlock;
    blockSize_ = fullBlockSize_;
}

// The first failure wins: a later one is still reported through GotError(), but does not replace
// the code that the transfer ends with. So a cancel that is followed by a timeout still ends as a
// cancel.
void TZmodemProtocol::Fail(std::uint16_t code) {
    if (failure_ == Status::Ok) failure_ = code % Status::Reported;
    GotError(code);
}

// Changes only the state; the caller must still leave its case, and the abort or end state does
// the closing and reporting on the next step.
void TZmodemProtocol::FailTo(std::uint16_t code, ZState next) {
    Fail(code);
    zState_ = next;
}

// Takes at most one step of header reading per call. A header that is still incomplete gives
// Nothing, or TimedOut once `headerTimer_` has run out. A complete header restarts the timer, so a
// state that stays where it is after an unexpected header waits the full `responseTimeout_` again;
// a damaged one leaves the timer as it was.
TZmodemProtocol::Poll TZmodemProtocol::PollHeader() {
    if (ByteWaiting()) {
        switch (ReceiveHeaderStep()) {
            case FrameRead::Complete: CommTimerStart(headerTimer_, responseTimeout_); return Poll::Header;
            case FrameRead::Damaged: return Poll::Damaged;
            case FrameRead::Cancelled: return Poll::Cancelled;
            default: break;
        }
    }
    return CommTimerExpired(headerTimer_) ? Poll::TimedOut : Poll::Nothing;
}

// Sending.

void TZmodemProtocol::PrepareTransmit() {
    TProtocol::PrepareTransmit();
    ResetHeaderHunt();
    ResetCounters();
    BeginStatus();
    CommTimerStart(statusTimer_, statusInterval_);
    statusDue_ = inFile_ = fileSent_ = false;
    // Must be cleared for each transfer, since Fail() stores a code only while this is Ok.
    failure_ = Status::Ok;
    CommStatus() = Status::Ok;
    zState_ = ZState::TxStart;
}

// The flags sit at the end of the header: management at index 2 and conversion at index 3, where
// the receiving side reads them from `rxHeader_`.
void TZmodemProtocol::BuildFileHeader() {
    txHeader_ = {0, 0, management_, static_cast<std::uint8_t>(resume_ ? Zmodem::Resume : 0)};
}

// Lays out the ZFILE subpacket in `frame_`: the name, a zero byte, the size in decimal, a space
// and the time in octal if one is known, and a closing zero byte. A file A.TXT of 1000 bytes
// without a time gives the name, a zero, "1000" and a zero. The progress counters are set to the
// start of the file as well.
void TZmodemProtocol::BuildFileInfo() {
    std::string wireName = host::ToHostNames(fileName_);
    if (options_ & ProtocolOption::SendFullPath) {
        std::replace(wireName.begin(), wireName.end(), '\\', '/');
    } else {
        // Cuts after the last backslash or colon, so C:\DIR\A.TXT and C:A.TXT both go out as
        // A.TXT; a name with neither is used whole.
        const std::size_t cut = fileName_.find_last_of("\\:");
        wireName = host::ToHostName(cut == std::string::npos ? fileName_ : fileName_.substr(cut + 1));
    }
    std::string info = wireName;
    info.push_back('\0');
    info += std::to_string(fileSize_);
    if (hasFileTime_ && fileTime_.seconds > 0) info += " " + OctalStr(static_cast<std::uint32_t>(fileTime_.seconds));
    info.push_back('\0');
    // Information longer than the frame buffer is cut to fit it.
    readCount_ = static_cast<std::uint16_t>(std::min(info.size(), frame_.size()));
    std::fill(frame_.begin(), frame_.end(), 0);
    std::copy_n(info.begin(), readCount_, frame_.begin());
    bytesRemaining_ = fileSize_;
    bytesTransferred_ = 0;
}

// Computes the check the receiver asked for over the first `length` bytes, where 0 means the whole
// file and a length beyond the end is cut to the file size. The file is opened a second time, so
// the position of the transfer's own reading is not touched. A length of 20000 is read as 8192,
// 8192 and 3616 bytes. On false the error has gone to GotError() and `crc` is unchanged.
bool TZmodemProtocol::FileCrc(std::uint32_t length, std::uint32_t& crc) {
    auto file = core::OpenFile(fileName_, host::OpenMode::Read);
    if (!file) {
        GotError(Status::Reported + ErrorCode(file.Error()));
        return false;
    }
    std::vector<std::uint8_t> piece(8192);
    std::uint32_t value = core::kCrc32Start;
    std::int64_t at = 0;
    const std::int64_t limit = length == 0 ? fileSize_ : std::min<std::int64_t>(length, fileSize_);
    while (at < limit) {
        auto got = (*file)->ReadAt(at, std::span(piece).first(std::min<std::int64_t>(8192, limit - at)));
        if (!got) {
            // The check of what was read so far would tell the receiver that its copy differs, or that it matches.
            (void)(*file)->Close();
            GotError(Status::Reported + ErrorCode(got.Error()));
            return false;
        }
        if (*got == 0) break;  // the file ends here, and its check covers all it holds
        value = core::UpdateCrc32(value, std::span(piece).first(*got));
        at += static_cast<std::int64_t>(*got);
    }
    (void)(*file)->Close();
    // The running value is kept uncomplemented between pieces, so the final inversion is done
    // once, after the last piece.
    crc = ~value;
    return true;
}

void TZmodemProtocol::Reposition() {
    // A receiver that keeps asking for data from where it asked before, or from further back, gets nowhere; like
    // other errors on data, that ends the transfer once it passes the limit.
    const std::int64_t at = std::min<std::int64_t>(rxPos_, fileSize_);
    // Only a request beyond the previous one counts as progress. After one at 4096, another at
    // 4096 or at 2048 raises the count, while one at 5120 sets it back to 0.
    repositionsInPlace_ = at > lastRepositionAt_ ? 0 : repositionsInPlace_ + 1;
    lastRepositionAt_ = at;
    if (repositionsInPlace_ > kDataErrorLimit) {
        ++totalErrors_;
        // The peer is told here, because TxAbort calls Cancel() only for the code
        // TransferCancelled.
        Cancel();
        FailTo(Status::TooManyDataErrors, ZState::TxAbort);
        return;
    }
    filePos_ = at;
    bytesTransferred_ = filePos_;
    bytesRemaining_ = fileSize_ - filePos_;
    ++totalErrors_;
    // Smaller subpackets lose less to each error: 1024 becomes 512, then 256, and stays there.
    // TxPrepareData restores the full size after some subpackets have gone out.
    if (blockSize_ > kSmallestBlock) blockSize_ /= 2;
    slowdown_ = true;
    goodSubpackets_ = 0;
    port_.FlushOutput();
    zState_ = ZState::TxSendData;
}

// Shared start of every step on both sides. The test `zState_ < abortState` relies on the order in
// which ZState is declared: states that wind a transfer down must come at or after its abort
// state, or a user's abort would send them back to the abort state again and again.
void TZmodemProtocol::BeginStep(ZState abortState) {
    if (zState_ < abortState && CheckUserAbort()) {
        Fail(Status::TransferCancelled);
        zState_ = abortState;
    }
    if (statusDue_ || CommTimerExpired(statusTimer_)) {
        // The transfer timer belongs to the current file, so between files the last elapsed time
        // is left standing.
        if (inFile_) elapsedTicks_ = CommTimerElapsed(transferTimer_);
        UpdateStatus(false, false);
        CommTimerStart(statusTimer_, zState_ == ZState::TxDrain ? kEofStatusInterval : statusInterval_);
        statusDue_ = false;
    }
}

// The normal path is start, wait for ZRINIT, then for each file offer it, wait for ZRPOS, stream
// the data, send ZEOF and wait for the next ZRINIT; ZFIN closes the batch when no file is left.
// Each call handles one state, so a `break` inside a case ends the step and the new `zState_`
// takes effect on the next call.
StepResult TZmodemProtocol::TransmitStep() {
    BeginStep(ZState::TxAbort);
    switch (zState_) {
        case ZState::TxStart:
            canCount_ = 0;
            // The text "rz" with a carriage return starts a receiver at a remote command prompt.
            // It borrows `attention_` to go out through SendAttention(), and the string is emptied
            // right after so that it is not left as an attention sequence.
            attention_ = "rz\r";
            SendAttention();
            attention_.clear();
            txHeader_ = {};
            SendHexHeader(Header::RQInit);
            CommTimerStart(headerTimer_, responseTimeout_);
            zState_ = ZState::TxWaitInit;
            break;
        case ZState::TxWaitInit:
            switch (PollHeader()) {
                case Poll::Header:
                    if (rxType_ == Header::RInit) {
                        // The receiver's buffer size, low byte first: bytes 0x00 and 0x04 give
                        // 1024. Zero means it can take an unbroken stream, and TxPrepareData then
                        // asks for no acknowledgements on the way.
                        receiverBufSize_ = rxHeader_[0] | rxHeader_[1] << 8;
                        useCrc32_ = (rxHeader_[3] & CanCrc32) != 0;
                        escapeControls_ = (rxHeader_[3] & EscapeAll) != 0;
                        zState_ = ZState::TxNextFile;
                    } else if (rxType_ == Header::Challenge) {
                        // The challenge is answered by returning its own four bytes in a ZACK; the
                        // wait for ZRINIT goes on.
                        txHeader_ = rxHeader_;
                        SendHexHeader(Header::Ack);
                    } else if (rxType_ != Header::RQInit) {
                        // Other headers are refused with ZNAK, except ZRQINIT. That is the header
                        // we send ourselves, so an echo of it gets no answer and cannot start an
                        // endless exchange.
                        txHeader_ = {};
                        SendHexHeader(Header::Nak);
                    }
                    break;
                case Poll::Damaged:
                case Poll::TimedOut:
                    // A damaged answer and a missing one are treated alike: the request is
                    // repeated until the retry count passes `retryLimit_`.
                    CountError();
                    if (blockRetries_ > retryLimit_) {
                        FailTo(Status::NoResponse, ZState::TxAbort);
                    } else {
                        txHeader_ = {};
                        SendHexHeader(Header::RQInit);
                        CommTimerStart(headerTimer_, responseTimeout_);
                    }
                    break;
                case Poll::Cancelled: FailTo(Status::TransferCancelled, ZState::TxAbort); break;
                case Poll::Nothing: break;
            }
            break;
        case ZState::TxNextFile:
            if (!NextFile(fileName_)) {
                // NextFile() returns false both at the end of the list and on an error, and only
                // the status tells them apart. An earlier failure also keeps the batch from ending
                // with ZFIN.
                if (CommStatus() != Status::Ok) Fail(CommStatus());
                zState_ = failure_ == Status::Ok ? ZState::TxFinish : ZState::TxAbort;
                break;
            }
            // Set as soon as there is a file to offer, so a batch whose files are all skipped does
            // not end as NothingToSend.
            fileSent_ = true;
            ResetCounters();
            Event(TransferEvent::SendStarting);
            PrepareReading();
            if (CommStatus() != Status::Ok) {
                // The code is saved first, so that the reason for the failure is kept whatever
                // Cancel() does to the status.
                const std::uint16_t why = CommStatus();
                Cancel();
                Fail(why);
                Event(TransferEvent::SendFailed);
                // Goes past TxAbort, which would report nothing here anyway: `inFile_` is not set
                // yet, and the cancel and the event have already been sent.
                zState_ = ZState::TxEnd;
                break;
            }
            // Used as a stopwatch: the long period is only there so that CommTimerElapsed() can be
            // read during the file.
            CommTimerStart(transferTimer_, kTicksPerDay);
            inFile_ = true;
            // The information stays in `frame_` until the receiver answers, because a retry goes
            // back to TxSendFile and encodes it from there again. Nothing may read file data into
            // `frame_` before that answer.
            BuildFileInfo();
            statusDue_ = true;
            blockRetries_ = 0;
            zState_ = ZState::TxSendFile;
            break;
        case ZState::TxSendFile:
            // Built anew on each try, since answering a ZCRC request overwrites `txHeader_` with
            // the check.
            BuildFileHeader();
            SendBinHeader(Header::File);
            // CrcW ends the frame and asks the receiver to answer before anything more is sent.
            EncodeSubpacket(std::span(frame_).first(readCount_), CrcW);
            SendSubpacket();
            bytesTransferred_ = 0;
            CommTimerStart(headerTimer_, responseTimeout_);
            zState_ = ZState::TxWaitFileAnswer;
            break;
        case ZState::TxWaitFileAnswer:
            switch (const Poll poll = PollHeader()) {
                case Poll::Header:
                    // The receiver wants to compare its own copy first. The state does not change
                    // after the answer, so its decision, ZSKIP or ZRPOS, is awaited here too.
                    if (rxType_ == Header::Crc) {
                        std::uint32_t crc = 0;
                        if (!FileCrc(RxPosition(), crc)) {
                            const std::uint16_t why = CommStatus();
                            Cancel();
                            FailTo(why, ZState::TxAbort);
                            break;
                        }
                        SetTxPosition(crc);
                        SendHexHeader(Header::Crc);
                    } else if (rxType_ == Header::Skip) {
                        // The status holds FileSkipped only while the display is updated. Left in
                        // place it would look like an error to TxNextFile, which tests the status
                        // after NextFile().
                        CommStatus() = Status::FileSkipped;
                        UpdateStatus(false, false);
                        CommStatus() = Status::Ok;
                        FinishReading();
                        inFile_ = false;
                        Skipped(GetFileName(), Status::FileSkipped, TransferEvent::SkippedByRemote);
                        zState_ = ZState::TxNextFile;
                    } else if (rxType_ == Header::RPos) {
                        // The receiver chooses where to begin, and a position past the end is cut
                        // to the file size. With a file of 5000 bytes and a request for 2048, 2952
                        // bytes remain. This first position is also the mark against which
                        // Reposition() measures progress.
                        filePos_ = lastRepositionAt_ = std::min<std::int64_t>(rxPos_, fileSize_);
                        repositionsInPlace_ = 0;
                        bytesTransferred_ = resumeOffset_ = filePos_;
                        bytesRemaining_ = fileSize_ - filePos_;
                        zState_ = ZState::TxSendData;
                    } else if (rxType_ == Header::Can || rxType_ == Header::Abort) {
                        FailTo(Status::TransferCancelled, ZState::TxAbort);
                    }
                    // Any other header, such as a repeated ZRINIT, is passed over and the wait
                    // goes on.
                    break;
                case Poll::Damaged:
                case Poll::TimedOut:
                case Poll::Cancelled: TxHeaderTrouble(poll, retryLimit_, ZState::TxSendFile); break;
                case Poll::Nothing: break;
            }
            break;
        case ZState::TxSendData:
            // A new ZDATA frame starts here, either first in the file, after an acknowledgement or
            // after a reposition, so the count toward the receiver's buffer starts again as well.
            bytesSinceAck_ = 0;
            blockRetries_ = 0;
            SetTxPosition(static_cast<std::uint32_t>(filePos_));
            SendBinHeader(Header::Data);
            zState_ = ZState::TxPrepareData;
            break;
        case ZState::TxPrepareData:
            // Reposition() sets the count to 0, so four subpackets go out at the reduced size and
            // the fifth is the first at full size again.
            if (slowdown_ && ++goodSubpackets_ > 4) {
                slowdown_ = false;
                blockSize_ = fullBlockSize_;
            }
            readCount_ = blockSize_;
            lastRead_ = ReadBlock(frame_, readCount_);
            if (CommStatus() != Status::Ok) {
                const std::uint16_t why = CommStatus();
                Cancel();
                FailTo(why, ZState::TxAbort);
                break;
            }
            // With a receiver buffer of 2048 and blocks of 1024, the first subpacket ends with
            // CrcG and streaming goes on; the second reaches the limit and ends with CrcW, which
            // leads to TxWaitAck. The last subpacket of the file ends with CrcE whatever the count
            // is.
            if (receiverBufSize_ != 0) bytesSinceAck_ += readCount_;
            frameEndToSend_ = lastRead_                                                     ? CrcE
                              : receiverBufSize_ != 0 && bytesSinceAck_ >= receiverBufSize_ ? CrcW
                                                                                            : CrcG;
            EncodeSubpacket(std::span(frame_).first(readCount_), frameEndToSend_);
            // From here the timer measures how long the output buffer goes without room for this
            // subpacket, not how long the receiver is silent.
            CommTimerStart(headerTimer_, transmitTimeout_);
            blockRetries_ = 0;
            zState_ = ZState::TxStream;
            break;
        case ZState::TxStream: {
            // The line is polled only when a byte waits, and a TimedOut result is not acted on,
            // since silence from the receiver is normal while data streams. The encoded subpacket
            // stays ready through the steps that deal with input.
            const Poll poll = ByteWaiting() ? PollHeader() : Poll::Nothing;
            if (poll == Poll::Header) {
                if (rxType_ == Header::Can || rxType_ == Header::Abort) {
                    FailTo(Status::TransferCancelled, ZState::TxAbort);
                } else if (rxType_ == Header::RPos) {
                    Reposition();
                } else if (rxType_ != Header::Ack && rxType_ != Header::Skip && rxType_ != Header::RInit) {
                    txHeader_ = {};
                    SendBinHeader(Header::Nak);
                }
                break;
            }
            if (poll == Poll::Cancelled) {
                FailTo(Status::TransferCancelled, ZState::TxAbort);
                break;
            }
            if (poll == Poll::Damaged) {
                txHeader_ = {};
                SendBinHeader(Header::Nak);
                break;
            }
            // The subpacket goes out only when it fits whole, with 30 bytes to spare. TxResult()
            // uses the same sum to choose between Continue and Idle; if the two differed, the
            // caller could be told to go on when there is nothing to do.
            if (port_.OutBufFree() > EncodedLength() + 30) {
                SendSubpacket();
                // The position moves when the subpacket is handed to the output, not when the
                // receiver has it. A receiver that missed data brings it back with ZRPOS.
                filePos_ += readCount_;
                bytesTransferred_ += readCount_;
                // Held at zero for a file that has grown past the size taken when it was offered.
                bytesRemaining_ = std::max<std::int64_t>(0, bytesRemaining_ - readCount_);
                statusDue_ = statusDue_ || CommTimerExpired(statusTimer_);
                if (lastRead_) {
                    blockRetries_ = 0;
                    zState_ = ZState::TxSendEof;
                } else if (frameEndToSend_ == CrcW) {
                    CommTimerStart(headerTimer_, transmitTimeout_);
                    zState_ = ZState::TxWaitAck;
                } else {
                    zState_ = ZState::TxPrepareData;
                }
            } else if (CommTimerExpired(headerTimer_)) {
                FailTo(Status::BufferFull, ZState::TxAbort);
            }
            break;
        }
        case ZState::TxSendEof:
            // The header carries the length actually sent. The receiver accepts the end only if
            // this equals its own position, which exposes data lost just before it.
            SetTxPosition(static_cast<std::uint32_t>(filePos_));
            SendBinHeader(Header::Eof);
            CommTimerStart(headerTimer_, transmitTimeout_);
            CommTimerStart(statusTimer_, kEofStatusInterval);
            zState_ = ZState::TxDrain;
            break;
        case ZState::TxWaitAck:
            switch (PollHeader()) {
                case Poll::Header:
                    if (rxType_ == Header::Can || rxType_ == Header::Abort) {
                        FailTo(Status::TransferCancelled, ZState::TxAbort);
                    } else if (rxType_ == Header::Ack) {
                        // CrcW closed the frame, so the data goes on from `filePos_` under a new
                        // ZDATA header.
                        zState_ = ZState::TxSendData;
                    } else if (rxType_ == Header::RPos) {
                        Reposition();
                    } else {
                        txHeader_ = {};
                        SendBinHeader(Header::Nak);
                    }
                    break;
                case Poll::Damaged:
                case Poll::TimedOut:
                    // Counted in `totalErrors_`, because TxSendData sets `blockRetries_` to 0 on
                    // each pass and that limit would never be reached. After a lost
                    // acknowledgement nothing is repeated: data goes on from `filePos_`, and a
                    // receiver that is behind asks with ZRPOS.
                    if (++totalErrors_ > kDataErrorLimit) {
                        FailTo(Status::TimedOut, ZState::TxAbort);
                    } else {
                        zState_ = ZState::TxSendData;
                    }
                    break;
                case Poll::Cancelled: FailTo(Status::TransferCancelled, ZState::TxAbort); break;
                case Poll::Nothing: break;
            }
            break;
        case ZState::TxDrain:
            // One byte or less left counts as empty. The wait for the receiver starts only now, so
            // a slow line with a full buffer does not use up `finWait_` before ZEOF has left.
            if (port_.OutBufUsed() <= 1) {
                ResetHeaderHunt();
                CommTimerStart(headerTimer_, finWait_);
                zState_ = ZState::TxWaitReceiver;
            } else if (CommTimerExpired(headerTimer_)) {
                FailTo(Status::TimedOut, ZState::TxAbort);
            }
            break;
        case ZState::TxWaitReceiver:
            switch (const Poll poll = PollHeader()) {
                case Poll::Header:
                    if (rxType_ == Header::Can || rxType_ == Header::Abort) {
                        FailTo(Status::TransferCancelled, ZState::TxAbort);
                    } else if (rxType_ == Header::RPos) {
                        Reposition();
                    } else if (rxType_ == Header::Skip || rxType_ == Header::RInit) {
                        // ZRINIT after ZEOF means the receiver has the file and is ready for the
                        // next. ZSKIP at this point is treated in the same way, and the file is
                        // reported as sent.
                        FinishReading();
                        inFile_ = false;
                        CommStatus() = Status::Ok;
                        Event(TransferEvent::Sent);
                        zState_ = ZState::TxNextFile;
                    } else if (rxType_ != Header::Ack) {
                        txHeader_ = {};
                        SendBinHeader(Header::Nak);
                    }
                    break;
                case Poll::Damaged:
                case Poll::TimedOut:
                // A retry repeats only ZEOF. If data is missing too, the receiver answers with
                // ZRPOS and Reposition() returns to streaming.
                case Poll::Cancelled: TxHeaderTrouble(poll, kDataErrorLimit, ZState::TxSendEof); break;
                case Poll::Nothing: break;
            }
            break;
        case ZState::TxFinish:
            txHeader_ = {};
            SendHexHeader(Header::Fin);
            CommTimerStart(headerTimer_, finWait_);
            blockRetries_ = 0;
            zState_ = ZState::TxWaitFin;
            break;
        case ZState::TxWaitFin: {
            const Poll poll = PollHeader();
            // Any outcome but Nothing ends the session, even silence: the files have been settled
            // by now, so a missing ZFIN does not turn the batch into a failure.
            if (poll == Poll::Nothing) break;
            // The two letters end the session after the receiver's ZFIN; its side waits for them
            // in RxWaitOO.
            if (poll == Poll::Header && rxType_ == Header::Fin) PutBytes(std::array<std::uint8_t, 2>{'O', 'O'});
            port_.WaitOutputEmpty(18);
            zState_ = ZState::TxEnd;
            break;
        }
        case ZState::TxAbort:
            // Closes and reports a file that is still open. `inFile_` is cleared so that this
            // happens once.
            if (inFile_) {
                FinishReading();
                inFile_ = false;
                CommStatus() = failure_;
                Event(TransferEvent::SendFailed);
            }
            // A cancel by the user or the peer arrives here without ours having been sent. Errors
            // that must be announced to the receiver called Cancel() before coming here, under
            // other codes.
            if (failure_ == Status::TransferCancelled) Cancel();
            port_.FlushOutput();
            zState_ = ZState::TxEnd;
            break;
        case ZState::TxEnd:
            if (failure_ == Status::Ok && !fileSent_) failure_ = Status::NothingToSend;
            // Set before EndStatus() so that the closing display sees the final result, and once
            // more after the clean-up so that the caller finds it there too.
            CommStatus() = failure_;
            EndStatus();
            FlushInput();
            port_.Rec()->StripClass = false;
            inFile_ = false;
            CommStatus() = failure_;
            zState_ = ZState::TxDone;
            break;
        default: break;
    }
    return TxResult();
}

// Handles an answer that did not come whole. `blockRetries_` is not reset on the way to `retry`,
// so failures in a row add up: with a limit of 20, the try that brings the count to 21 ends the
// transfer.
void TZmodemProtocol::TxHeaderTrouble(Poll poll, std::uint16_t limit, ZState retry) {
    if (poll == Poll::Cancelled) {
        FailTo(Status::TransferCancelled, ZState::TxAbort);
        return;
    }
    CountError();
    if (blockRetries_ > limit) {
        FailTo(Status::TimedOut, ZState::TxAbort);
    } else {
        zState_ = retry;
    }
}

// Idle means that the next move waits for the line or a timer; Continue asks for another step at
// once. A new waiting state must be listed here, or the caller would be told to go on while it
// waits.
StepResult TZmodemProtocol::TxResult() const {
    switch (zState_) {
        case ZState::TxDone: return StepResult::Finished;
        case ZState::TxWaitInit:
        case ZState::TxWaitFileAnswer:
        case ZState::TxWaitAck:
        case ZState::TxDrain:
        case ZState::TxWaitReceiver:
        case ZState::TxWaitFin: return StepResult::Idle;
        case ZState::TxStream:
            return port_.OutBufFree() > EncodedLength() + 30 ? StepResult::Continue : StepResult::Idle;
        default: return StepResult::Continue;
    }
}

// Receiving.

void TZmodemProtocol::PrepareReceive() {
    TProtocol::PrepareReceive();
    ResetCounters();
    BeginStatus();
    CommTimerStart(statusTimer_, statusInterval_);
    FlushInput();
    // The invitation is normally ZRINIT. RxOpenFile changes it to ZSKIP for one round when a file
    // is refused.
    inviteType_ = Header::RInit;
    zState_ = ZState::RxInvite;
    ResetHeaderHunt();
    failure_ = Status::Ok;
    CommStatus() = Status::Ok;
}

// Reads the ZFILE information: the name up to a zero byte, then the size and the date separated by
// spaces. What follows the date is not read. False means that the name may not be used;
// `fileName_` then holds a form of it for display only, and nothing must be opened under it.
bool TZmodemProtocol::ParseFileInfo() {
    const std::span<const std::uint8_t> info(frame_.data(), rxCount_);
    std::size_t at = 0;
    // Stops at a zero byte, at a stop character or at the end of the data, without taking the
    // character it stops at. Information that is cut short therefore gives empty fields instead of
    // reading past the end.
    const auto field = [&](std::string_view stops) {
        std::string text;
        while (at < info.size() && info[at] != 0 && stops.find(static_cast<char>(info[at])) == std::string_view::npos)
            text.push_back(static_cast<char>(info[at++]));
        return text;
    };
    const std::string peerName = field({});
    // Steps over the zero after the name. This may pass the end of the data, which the later
    // bounds tests allow for.
    ++at;
    const std::string size = field(" ");
    while (at < info.size() && info[at] == ' ') ++at;
    const std::string date = field(" ");
    std::int64_t length = 0;
    // An absent, unreadable, negative or overflowing size becomes 0. No partial copy can then be
    // continued, since it would have to be shorter than the file.
    if (!size.empty()) {
        const auto parsed = std::from_chars(size.data(), size.data() + size.size(), length);
        if (parsed.ec != std::errc() || length < 0) length = 0;
    }
    fileSize_ = bytesRemaining_ = length;
    bytesTransferred_ = 0;
    // Without a date, or with a date of 0, the file gets the current time; the clock's value is
    // divided by a million to give seconds. A partial copy kept from an earlier try then normally
    // fails the test for the same time and is not continued.
    const std::uint32_t seconds = date.empty() ? 0 : OctalToLong(date);
    fileTime_ =
        seconds != 0 ? host::FileTime{seconds, 0} : host::FileTime{host::TheClock().SinceEpoch() / 1'000'000, 0};
    hasFileTime_ = true;
    const std::optional<std::string> name = SafeReceivedName(peerName);
    fileName_.clear();
    if (!name) {
        fileName_ = host::ToProgramName(peerName);
        return false;
    }
    SetFileName(*name);
    return true;
}

// Decides where the offered file goes. It looks first at the final name, then at the rule for
// absent files, then at a partial copy, and last falls back to PrepareWriting(). Skip passes over
// this file and lets the batch go on, while Fail ends the transfer; in both cases the caller takes
// the reason from the status.
TZmodemProtocol::Opening TZmodemProtocol::PrepareZWriting() {
    CommStatus() = Status::Ok;
    const bool noLocal = (management_ & SkipIfAbsent) != 0;
    // Either side can ask to resume: we by `resume_`, or the sender by the low two bits of its
    // conversion byte.
    const bool resume = resume_ || (rxConversion_ & 3) == Zmodem::Resume;
    resumeOffset_ = 0;
    filePos_ = 0;
    // A partial file continues only when it is this very file: the same time, and shorter.
    const auto resumable = [&](const host::FileInfo& local) {
        return resume && local.kind == host::FileKind::Regular && local.size < fileSize_ &&
               local.modified.seconds == fileTime_.seconds;
    };
    // The positions change only after the file has opened, so a failed try leaves them at 0 for
    // the fallback below.
    const auto start = [&](const std::string& path, std::int64_t at, bool create, bool inPlace) {
        if (!OpenForWriting(path, at, create, inPlace)) return Opening::Fail;
        filePos_ = resumeOffset_ = at;
        SetReceivedTime(fileTime_);
        return Opening::Open;
    };
    auto existing = core::GetFileInfo(fileName_, host::Links::Keep);
    if (!existing && existing.Error() != host::DosError::FileNotFound) {
        // A name that this disk cannot hold is this file's fault alone; the batch goes on.
        const bool nameFault =
            existing.Error() == host::DosError::NameTooLong || existing.Error() == host::DosError::InvalidName;
        GotError(ErrorCode(existing.Error()));
        return nameFault ? Opening::Skip : Opening::Fail;
    }
    if (existing) {
        // A shorter copy under the final name is continued in place. Any other file of that name
        // stays untouched and the offer is skipped, whatever other management the sender asked
        // for.
        if (resumable(*existing)) return start(fileName_, existing->size, false, true);
        CommStatus() = Status::FileExists;
        return Opening::Skip;
    }
    // Reached only when no file has the final name, so this is the rule that refuses new files.
    if (noLocal) {
        CommStatus() = Status::SkippedByRules;
        return Opening::Skip;
    }
    const std::size_t cut = fileName_.find_last_of("\\:");
    const std::string dir = cut == std::string::npos ? std::string() : fileName_.substr(0, cut + 1);
    // For C:\IN\A.TXT this gives C:\IN\.A.TXT.partial, in the same directory as the final name.
    const std::string partial = dir + "." + fileName_.substr(dir.size()) + ".partial";
    auto kept = core::GetFileInfo(partial, host::Links::Keep);
    if (kept && resumable(*kept)) return start(partial, kept->size, false, false);
    // A new partial file is created only if the name is free. Of the failures to create it, only a
    // name that is too long leads on to the fallback; the others are returned to the caller.
    if (!kept && kept.Error() == host::DosError::FileNotFound) {
        const Opening opened = start(partial, 0, true, false);
        if (opened == Opening::Open || CommStatus() != ErrorCode(host::DosError::NameTooLong)) return opened;
    }
    // The partial name is taken by another file, or too long: this one is written aside under a number.
    PrepareWriting();
    if (CommStatus() != Status::Ok) return Opening::Fail;
    SetReceivedTime(fileTime_);
    return Opening::Open;
}

// Writes one checked subpacket and moves the position past it. WriteBlock() returning true means
// failure; that is left in `failure_` without changing the state, so the caller must test it
// before it acknowledges the data.
void TZmodemProtocol::WriteSubpacket() {
    if (WriteBlock(std::span(frame_).first(rxCount_))) {
        const std::uint16_t why = CommStatus();
        Cancel();
        Fail(why);
        return;
    }
    // Errors count until the data moves on: a ZDATA header alone is no progress, so a line that damages every
    // subpacket at one place ends the transfer instead of asking for it again for ever.
    if (rxCount_ > 0) blockRetries_ = 0;
    // This is the position that the next ZDATA or ZEOF must name, and the one that ZRPOS and ZACK
    // report, so it may advance only after the write has succeeded.
    filePos_ += static_cast<std::int64_t>(rxCount_);
    bytesTransferred_ += static_cast<std::int64_t>(rxCount_);
    bytesRemaining_ = std::max<std::int64_t>(0, bytesRemaining_ - static_cast<std::int64_t>(rxCount_));
    elapsedTicks_ = CommTimerElapsed(transferTimer_);
}

void TZmodemProtocol::FinishReceivedFile(bool complete) {
    // Cleared first, so that the test after FinishWriting() sees only an error from finishing this
    // file.
    CommStatus() = Status::Ok;
    FinishWriting(complete);
    if (complete && CommStatus() != Status::Ok) {
        const std::uint16_t why = CommStatus();
        Event(TransferEvent::ReceiveFailed);
        Cancel();
        FailTo(why, ZState::RxAbort);
        return;
    }
    Event(complete ? TransferEvent::Received : TransferEvent::ReceiveFailed);
    inFile_ = false;
    blockRetries_ = 0;
    // The ZRINIT that follows also tells the sender that this file has arrived; its side waits for
    // that header after ZEOF.
    zState_ = ZState::RxInvite;
}

// The normal path is to send ZRINIT, read a ZFILE header and its information, open the file, ask
// for data with ZRPOS, write subpackets until ZEOF matches our position, and invite the next file.
// ZFIN leads to the closing exchange. After most trouble with data, the path returns to
// RxSendRpos, which asks again from the last byte written.
StepResult TZmodemProtocol::ReceiveStep() {
    BeginStep(ZState::RxAbort);
    switch (zState_) {
        case ZState::RxInvite:
            canCount_ = 0;
            CommTimerStart(headerTimer_, kInviteDelay);
            zState_ = ZState::RxSendInvite;
            break;
        case ZState::RxSendInvite:
            if (!CommTimerExpired(headerTimer_)) break;
            txHeader_ = {};
            // Only ZRINIT carries capabilities. Its buffer size stays 0, which tells the sender
            // that it may stream without pauses.
            if (inviteType_ == Header::RInit) txHeader_[3] = kReceiverCapabilities;
            SendHexHeader(inviteType_);
            // A ZSKIP goes out once. If the sender does not react, the next round is an ordinary
            // ZRINIT.
            inviteType_ = Header::RInit;
            ResetHeaderHunt();
            CommTimerStart(headerTimer_, responseTimeout_);
            zState_ = ZState::RxWaitHeader;
            break;
        case ZState::RxWaitHeader:
            switch (PollHeader()) {
                case Poll::Header:
                    switch (rxType_) {
                        case Header::RQInit: zState_ = ZState::RxInvite; break;
                        case Header::File:
                            // The count of failed invitations goes on: a sender that answers each of them with
                            // file information that never arrives whole must not keep the transfer going.
                            rxConversion_ = rxHeader_[3];
                            // A sender that names no management gets the value 5. With local
                            // management on, its wish is ignored.
                            if (!useLocalManagement_) management_ = rxHeader_[2] == 0 ? 5 : rxHeader_[2];
                            ResetDataRead();
                            CommTimerStart(headerTimer_, kFileSilence);
                            zState_ = ZState::RxFileInfo;
                            break;
                        case Header::SInit:
                            ResetDataRead();
                            skipped_ = 0;
                            // After a hex header the line end is still on its way and must be
                            // dropped before the data; a binary header is followed by the data at
                            // once.
                            zState_ = headerIsHex_ ? ZState::RxSkipTwo : ZState::RxSinitData;
                            break;
                        case Header::FreeCnt: {
                            // The answer has 32 bits, so more free space than that is reported as
                            // 0xFFFFFFFF, and a volume that cannot be read as 0.
                            auto volume = core::GetVolumeInfo(destDir_.empty() ? "." : destDir_);
                            const std::int64_t free = volume ? volume->freeBytes : 0;
                            SetTxPosition(static_cast<std::uint32_t>(std::clamp<std::int64_t>(free, 0, 0xFFFFFFFF)));
                            SendHexHeader(Header::Ack);
                            break;
                        }
                        case Header::Command:
                            // Commands from the sender are not run; each is refused with ZNAK.
                            txHeader_ = {};
                            SendHexHeader(Header::Nak);
                            break;
                        case Header::Compl:
                        case Header::Fin:
                            // RxWaitOO counts its own rounds against `finRetries_`, so earlier
                            // errors must not use them up.
                            blockRetries_ = 0;
                            zState_ = ZState::RxAnswerFin;
                            break;
                        default: break;
                    }
                    break;
                case Poll::Damaged:
                case Poll::TimedOut:
                    // With a `retryLimit_` of 10, nine failures bring a new invitation and the
                    // tenth ends the transfer. No file is open in this state, so it can go
                    // straight to RxEnd.
                    if (++blockRetries_ < retryLimit_) {
                        zState_ = ZState::RxInvite;
                    } else {
                        FailTo(Status::NoResponse, ZState::RxEnd);
                    }
                    break;
                case Poll::Cancelled: FailTo(Status::TransferCancelled, ZState::RxAbort); break;
                case Poll::Nothing: break;
            }
            break;
        case ZState::RxFileInfo:
        case ZState::RxSinitData: {
            const bool fileInfo = zState_ == ZState::RxFileInfo;
            if (ByteWaiting()) {
                // Each arrival puts off the timeout for a file's information. For ZSINIT data the
                // timer keeps running from the header, so all of it must arrive within that time.
                if (fileInfo) CommTimerStart(headerTimer_, kFileSilence);
                switch (const FrameRead read = ReceiveDataStep()) {
                    case FrameRead::Complete:
                        blockRetries_ = 0;
                        zState_ = fileInfo ? ZState::RxOpenFile : ZState::RxSinitApply;
                        break;
                    case FrameRead::Damaged:
                    case FrameRead::TooLong:
                        // The frame layer has counted the error.
                        if (blockRetries_ >= retryLimit_) {
                            Cancel();
                            FailTo(read == FrameRead::TooLong ? Status::SubpacketTooLong : Status::TooManyErrors,
                                   ZState::RxAbort);
                        } else {
                            // A new invitation makes the sender offer its file again, while for a
                            // damaged ZSINIT the next header is simply awaited.
                            zState_ = fileInfo ? ZState::RxInvite : ZState::RxWaitHeader;
                        }
                        break;
                    case FrameRead::Cancelled: FailTo(Status::TransferCancelled, ZState::RxAbort); break;
                    default: break;
                }
            } else if (CommTimerExpired(headerTimer_)) {
                // A file's information that stops short has lost its end: the sender, which waits for our answer,
                // offers the file again when invited.
                CountError();
                if (blockRetries_ >= retryLimit_) {
                    FailTo(Status::NoResponse, ZState::RxEnd);
                } else if (fileInfo) {
                    zState_ = ZState::RxInvite;
                } else {
                    txHeader_ = {};
                    SendHexHeader(Header::Nak);
                    CommTimerStart(headerTimer_, responseTimeout_);
                    zState_ = ZState::RxWaitHeader;
                }
            }
            break;
        }
        case ZState::RxSinitApply:
            // The sequence ends at the first zero byte, or after 32 bytes if there is none. It is
            // copied out because `frame_` is reused by the next subpacket.
            attention_.assign(
                reinterpret_cast<const char*>(frame_.data()),
                std::find(frame_.begin(), frame_.begin() + std::min<std::size_t>(rxCount_, 32), 0) - frame_.begin());
            // `rxHeader_` still holds the ZSINIT header here, as only its data has been read
            // since.
            escapeControls_ = (rxHeader_[3] & EscapeAll) != 0;
            txHeader_ = {};
            SendHexHeader(Header::Ack);
            CommTimerStart(headerTimer_, responseTimeout_);
            zState_ = ZState::RxWaitHeader;
            break;
        // `skipped_` keeps its count between steps, since the two bytes may arrive apart.
        case ZState::RxSkipTwo: {
            std::uint8_t c = 0;
            while (skipped_ < 2 && GetByte(c)) ++skipped_;
            if (skipped_ >= 2) {
                zState_ = ZState::RxSinitData;
            } else if (CommTimerExpired(headerTimer_)) {
                CountError();
                zState_ = totalErrors_ >= retryLimit_ ? ZState::RxEnd : ZState::RxInvite;
            }
            break;
        }
        case ZState::RxOpenFile: {
            // Must come before the event and Accept(), which are to find this file's name, size
            // and time and not those of the one before.
            const bool safe = ParseFileInfo();
            Event(TransferEvent::ReceiveStarting);
            Opening opening = Opening::Skip;
            if (!safe) {
                CommStatus() = Status::UnsafeName;
            } else if (!Accept()) {
                CommStatus() = Status::FileRefused;
            } else {
                opening = PrepareZWriting();
            }
            if (opening == Opening::Open) {
                statusDue_ = true;
                startTimerPending_ = true;
                inFile_ = true;
                zState_ = ZState::RxSendRpos;
            } else if (opening == Opening::Skip) {
                UpdateStatus(false, false);
                // The refusal is sent in place of the next ZRINIT and answers the ZFILE header.
                // The status is passed to Skipped() before it is cleared, as it holds the reason.
                inviteType_ = Header::Skip;
                Skipped(GetFileName(), CommStatus());
                CommStatus() = Status::Ok;
                statusDue_ = true;
                zState_ = ZState::RxInvite;
            } else {
                const std::uint16_t why = CommStatus();
                Cancel();
                Fail(why);
                // Reported here because `inFile_` is still false, and RxAbort reports only files
                // that were opened.
                Event(TransferEvent::ReceiveFailed);
                zState_ = ZState::RxAbort;
            }
            break;
        }
        case ZState::RxSendRpos:
            // Drops what is left of the old stream, so that the search for a header starts with
            // what comes after our request.
            FlushInput();
            ResetHeaderHunt();
            CommTimerStart(headerTimer_, kFileSilence);
            // Serves the first request and each recovery alike. For a resumed file `filePos_` is
            // already the length of the part we have.
            SetTxPosition(static_cast<std::uint32_t>(filePos_));
            SendHexHeader(Header::RPos);
            bytesRemaining_ = std::max<std::int64_t>(0, fileSize_ - filePos_);
            bytesTransferred_ = filePos_;
            // Only the first ZRPOS of a file starts its clock; repeated requests leave the elapsed
            // time running.
            if (startTimerPending_) {
                startTimerPending_ = false;
                CommTimerStart(transferTimer_, kTicksPerDay);
            }
            zState_ = ZState::RxWaitData;
            break;
        case ZState::RxWaitData:
        case ZState::RxWaitEof: {
            // What the sender streamed before it saw our ZRPOS is not silence, however long it takes to pass.
            const std::uint64_t taken = InputTaken();
            const Poll poll = PollHeader();
            if (poll == Poll::Nothing || (poll == Poll::TimedOut && InputTaken() != taken)) {
                // Bytes that formed no header still prove that the sender is active, so the
                // silence is timed from now.
                if (InputTaken() != taken) CommTimerStart(headerTimer_, kFileSilence);
                break;
            }
            if (poll != Poll::Header) {
                RxHeaderTrouble(poll);
            } else if (rxType_ == Header::Data && rxPos_ == filePos_ && zState_ == ZState::RxWaitData) {
                // Data is taken only if it starts exactly where ours ends. If we hold 4096 bytes
                // and the header says 5120, the branch for errors below asks for 4096 again, so
                // the file gets no gap.
                ResetDataRead();
                CommTimerStart(headerTimer_, kFileSilence);
                zState_ = ZState::RxData;
            } else if (rxType_ == Header::File && zState_ == ZState::RxWaitData) {
                // The sender is offering the file again, so it has not acted on our ZRPOS; the
                // request is repeated without counting an error.
                zState_ = ZState::RxSendRpos;
            } else if (rxType_ == Header::Eof) {
                zState_ = ZState::RxEofCheck;
            } else if (rxType_ == Header::Can || rxType_ == Header::Abort) {
                FailTo(Status::TransferCancelled, ZState::RxAbort);
            } else {
                CountError();
                if (blockRetries_ > kDataErrorLimit) {
                    Cancel();
                    FailTo(Status::TooManyErrors, ZState::RxAbort);
                } else {
                    // The attention sequence interrupts a sender that is streaming. ZNAK asks us
                    // to repeat our header, so there is no stream to stop.
                    if (rxType_ != Header::Nak) SendAttention();
                    zState_ = ZState::RxSendRpos;
                }
            }
            break;
        }
        case ZState::RxData:
            if (ByteWaiting()) {
                CommTimerStart(headerTimer_, kFileSilence);
                const FrameRead read = ReceiveDataStep();
                if (read == FrameRead::Incomplete) break;
                if (read == FrameRead::Cancelled) {
                    FailTo(Status::TransferCancelled, ZState::RxAbort);
                    break;
                }
                // The bad subpacket is not written and `filePos_` has not moved, so the ZRPOS that
                // follows asks for exactly that data again.
                if (read != FrameRead::Complete) {
                    if (blockRetries_ < kDataErrorLimit) {
                        SendAttention();
                        zState_ = ZState::RxSendRpos;
                    } else {
                        Cancel();
                        FailTo(Status::TooManyDataErrors, ZState::RxAbort);
                    }
                    ResetDataRead();
                    break;
                }
                WriteSubpacket();
                if (failure_ != Status::Ok) {
                    zState_ = ZState::RxAbort;
                    break;
                }
                // CrcW and CrcQ ask for an acknowledgement. CrcW also ends the frame, so a new
                // ZDATA header must follow, and after CrcE a ZEOF is due. CrcG and CrcQ leave the
                // state alone, and the next subpacket follows directly.
                if (frameEnd_ == CrcW || frameEnd_ == CrcQ) {
                    SetTxPosition(static_cast<std::uint32_t>(filePos_));
                    SendHexHeader(Header::Ack);
                }
                if (frameEnd_ == CrcW) zState_ = ZState::RxWaitData;
                if (frameEnd_ == CrcE) zState_ = ZState::RxWaitEof;
                ResetDataRead();
                statusDue_ = statusDue_ || CommTimerExpired(statusTimer_);
            } else if (CommTimerExpired(headerTimer_)) {
                if (++blockRetries_ < kDataErrorLimit) {
                    SendAttention();
                    CountError();
                    zState_ = ZState::RxSendRpos;
                } else {
                    FailTo(Status::TimedOut, ZState::RxAbort);
                }
            }
            break;
        case ZState::RxEofCheck:
            // The end counts only where our data ends; anything else asks for the data again.
            if (rxPos_ == filePos_) {
                FinishReceivedFile(true);
                break;
            }
            // If we hold 3072 bytes and ZEOF names 4096, the last 1024 were lost, and ZRPOS asks
            // for them from 3072.
            CountError();
            if (blockRetries_ > kDataErrorLimit) {
                Cancel();
                FailTo(Status::TooManyErrors, ZState::RxAbort);
            } else {
                zState_ = ZState::RxSendRpos;
            }
            break;
        case ZState::RxAnswerFin:
            txHeader_ = {};
            SendHexHeader(Header::Fin);
            CommTimerStart(headerTimer_, finWait_);
            oCount_ = 0;
            zState_ = ZState::RxWaitOO;
            break;
        case ZState::RxWaitOO: {
            std::uint8_t c = 0;
            // Bytes other than the letter O are dropped, and `oCount_` carries over between steps,
            // so the two letters need not arrive together.
            while (oCount_ < 2 && GetByte(c))
                if (c == 'O') ++oCount_;
            if (oCount_ >= 2) {
                zState_ = ZState::RxEnd;
            } else if (CommTimerExpired(headerTimer_)) {
                // Silence makes us repeat ZFIN up to the limit. After that the session ends
                // without a failure, since the files are already complete.
                zState_ = ++blockRetries_ < finRetries_ ? ZState::RxAnswerFin : ZState::RxEnd;
            }
            break;
        }
        case ZState::RxAbort:
            if (inFile_) {
                // Kept across the closing of the file, so that an error there cannot replace the
                // reason for the abort.
                const std::uint16_t kept = failure_;
                FinishWriting(false);
                failure_ = kept;
                CommStatus() = failure_;
                Event(TransferEvent::ReceiveFailed);
                inFile_ = false;
            }
            CommTimerStart(headerTimer_, transmitTimeout_);
            // A cancel or other header may still be in the output buffer; it is given up to
            // `transmitTimeout_` to leave before the session closes.
            zState_ = port_.OutBufUsed() > 0 ? ZState::RxDrain : ZState::RxEnd;
            break;
        case ZState::RxDrain:
            if (port_.OutBufUsed() <= 1 || CommTimerExpired(headerTimer_)) zState_ = ZState::RxEnd;
            break;
        case ZState::RxEnd:
            // A sender cancelled in mid-stream is heard until it stops, so that it ends at once and what it still
            // sends does not reach the terminal.
            if (failure_ != Status::Ok && failure_ != Status::NoResponse)
                DrainUntilQuiet(kCancelQuietTicks, kCancelDrainLimit);
            // Set on both sides of the clean-up, as at the end of sending: first for the closing
            // display, then for the caller.
            CommStatus() = failure_;
            EndStatus();
            FlushInput();
            port_.Rec()->StripClass = false;
            CommStatus() = failure_;
            zState_ = ZState::RxDone;
            break;
        default: break;
    }
    return RxResult();
}

// For a header that came damaged, late or as a cancel while a file is open. Unless it was a
// cancel, ZRPOS is sent again until the count passes `retryLimit_`.
void TZmodemProtocol::RxHeaderTrouble(Poll poll) {
    if (poll == Poll::Cancelled) {
        FailTo(Status::TransferCancelled, ZState::RxAbort);
        return;
    }
    CountError();
    if (blockRetries_ > retryLimit_) {
        FailTo(Status::NoResponse, ZState::RxAbort);
    } else {
        zState_ = ZState::RxSendRpos;
    }
}

// As with TxResult(), the states that wait for bytes, for a timer or for the output to empty give
// Idle, and a new one of that kind must be added to the list.
StepResult TZmodemProtocol::RxResult() const {
    switch (zState_) {
        case ZState::RxDone: return StepResult::Finished;
        case ZState::RxSendInvite:
        case ZState::RxWaitHeader:
        case ZState::RxFileInfo:
        case ZState::RxSinitData:
        case ZState::RxSkipTwo:
        case ZState::RxWaitData:
        case ZState::RxData:
        case ZState::RxWaitEof:
        case ZState::RxWaitOO:
        case ZState::RxDrain: return StepResult::Idle;
        default: return StepResult::Continue;
    }
}

}  // namespace comm
