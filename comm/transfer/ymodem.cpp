/*
 * Sends and receives a batch of files by wrapping the Xmodem state machines in an outer one that
 * adds a block 0 before each file, carrying its name, size and date. The sender loops through
 * handshake, announcement, block 0, answer and file data until `NextFile` has no more, then closes
 * with an all-zero block 0. The receiver invites a block 0, parses it, hands the data to the
 * Xmodem machine and invites the next one until an empty block 0 arrives. Both layers share the
 * block size, mark, counters and timers, so those are set afresh whenever control passes between
 * block 0 and file data. The outcome is kept in `failure_` and copied to `CommStatus()` at the
 * end.
 */
#include "comm/transfer/ymodem.h"

#include <algorithm>
#include <charconv>

#include "comm/transfer/received_name.h"
#include "host/text/names.h"

namespace comm {
namespace {

using namespace XmodemChar;

// Only this many leading bytes are tested, so a block 0 with something non-zero after them still
// ends the batch. The smallest block is 128 bytes, so the span stays inside it.
constexpr std::size_t kEmptyBlock0Span = 119;
// A sender that says EOT again and again after its file, however often it is answered, is not heard further.
constexpr std::uint8_t kMostRepeatedEots = 5;

}  // namespace

TYmodemProtocol::TYmodemProtocol(TPort& port, bool use1K, bool gMode, std::uint16_t options)
    : TXmodemProtocol(port, use1K, gMode, options) {
    // These assignments run after the base constructor and so replace whatever it chose for the
    // same fields.
    use1K_ = use1K;
    gMode_ = gMode;
    kind_ = gMode_ ? ProtocolKind::YmodemG : ProtocolKind::Ymodem;
    if (gMode_) turnaroundMs_ = 0;
    eotConfirm_ = 0;
    existingFile_ = ExistingFileRule::StoreAside;
}

// True means the limit is passed, the failure is recorded and the caller must end the batch. The
// comparison is strict: with a limit of 5, a `blockRetries_` of 5 still allows a resend and 6 does
// not. With the limit of 0 used in G mode, a count of 1 is already too many.
bool TYmodemProtocol::CountBlockError() {
    CountError();
    if (blockRetries_ > blockRetryLimit_) {
        Fail(Status::TooManyErrors);
        return true;
    }
    return false;
}

// Sending.

void TYmodemProtocol::PrepareTransmit() {
    // Calls `TProtocol` directly, past the Xmodem version: the Xmodem machine is started for each
    // file in `TxFileStart` instead.
    TProtocol::PrepareTransmit();
    block0Sent_ = false;
    failure_ = Status::Ok;
    ResetCounters();
    // `BeginStatus` runs with the starting status in place. It must be back to Ok afterwards,
    // because `Announce` and the announcing step take any other value for a failure.
    CommStatus() = Status::TransferStarting;
    BeginStatus();
    CommStatus() = Status::Ok;
    yState_ = YState::TxStart;
}

// Builds block 0 for `nextPath_` and sets the block fields to match its size. On false nothing may
// be sent, and the reason is in `CommStatus()`.
bool TYmodemProtocol::Announce() {
    fileName_ = nextPath_;
    block0_.fill(0);
    std::string wireName = host::ToHostNames(fileName_);
    if (!(options_ & ProtocolOption::SendFullPath)) {
        // The cut is made on the local path, before conversion to host names: both "C:\DIR\A.TXT"
        // and "C:A.TXT" become "A.TXT".
        const std::size_t cut = fileName_.find_last_of("\\:");
        wireName = host::ToHostName(cut == std::string::npos ? fileName_ : fileName_.substr(cut + 1));
    } else {
        std::replace(wireName.begin(), wireName.end(), '\\', '/');
    }
    PrepareReading();
    if (CommStatus() != Status::Ok) return false;
    // Block 0 carries the size in decimal and the time in octal seconds: 1000 bytes at second 8
    // give "1000 10". An unknown or zero time is left out altogether, since a date that reads as 0
    // is reported as bad by `ParseBlock0`.
    const std::string size = std::to_string(fileSize_);
    const std::string date = hasFileTime_ && fileTime_.seconds > 0
                                 ? " " + OctalStr(static_cast<std::uint32_t>(fileTime_.seconds))
                                 : std::string();
    // The name, its 0, the size and the date, and a closing 0, so that a receiver finds where the date ends.
    const std::size_t needed = wireName.size() + 1 + size.size() + date.size() + 1;
    // 1024 bytes is the largest block there is, and the test comes before anything is copied into
    // `block0_`.
    if (needed > 1024) {
        GotError(static_cast<std::uint16_t>(host::DosError::NameTooLong));
        return false;
    }
    // Keeps the real size while `fileSize_` describes block 0 below; `TxFileStart` puts it back.
    savedFileSize_ = fileSize_;
    std::size_t at = 0;
    for (char c : wireName) block0_[at++] = static_cast<std::uint8_t>(c);
    // Steps over the name's closing 0, which the fill above already put there.
    ++at;
    for (char c : size + date) block0_[at++] = static_cast<std::uint8_t>(c);
    // "A.TXT" with size "1000" and no date needs 5 + 1 + 4 + 0 + 1 = 11 bytes and goes in a
    // 128-byte block. A need of 129 takes a 1024-byte block with Stx.
    const bool small = needed <= 128;
    use1K_ = !small;
    blockSize_ = small ? 128 : 1024;
    blockMark_ = small ? Soh : Stx;
    readSize_ = blockSize_;
    fileSize_ = bytesRemaining_ = blockSize_;
    bytesTransferred_ = 0;
    elapsedTicks_ = 0;
    return true;
}

// Performs one step of the batch and returns. Idle means that the same waiting state was kept,
// Continue that there is more to do at once.
StepResult TYmodemProtocol::TransmitStep() {
    const YState before = yState_;
    const bool inFile = yState_ == YState::TxFileData;
    // Relies on the order of the `YState` enumerators: the states declared before `TxFileData` are
    // the ones where an abort is looked for here.
    if (yState_ < YState::TxFileData && AbortRequested()) {
        yState_ = YState::TxEndOfBatch;
        Event(TransferEvent::SendFailed);
    }
    if (!inFile) PeriodicStatus();
    switch (yState_) {
        case YState::TxStart:
            // `TxStart` is entered again after every delivered file, so each file gets a full set
            // of handshake attempts.
            retries_ = 0;
            yState_ = NextRetry() ? YState::TxHandshake : YState::TxEndOfBatch;
            break;
        case YState::TxHandshake:
            if (ByteWaiting()) {
                if (GetResponse()) {
                    CommTimerStart(transferTimer_, kTicksPerDay);
                    blockRetries_ = 0;
                    // A streaming receiver does not ask for blocks again, so the first error in G
                    // mode has to end the transfer.
                    blockRetryLimit_ = gMode_ ? 0 : 5;
                    yState_ = YState::TxAnnounce;
                } else if (failure_ != Status::Ok || !NextRetry()) {
                    yState_ = YState::TxEndOfBatch;
                }
            } else if (CommTimerExpired(xTimer_) && !NextRetry()) {
                yState_ = YState::TxEndOfBatch;
            }
            break;
        case YState::TxAnnounce:
            // No next file with an Ok status is the normal end of the batch: `failure_` stays Ok
            // and the closing block follows.
            if (!NextFile(nextPath_)) {
                if (CommStatus() != Status::Ok) Fail(CommStatus());
                yState_ = YState::TxEndOfBatch;
                break;
            }
            if (!Announce()) {
                // The reason goes into `failure_` before the event and the clean-up, because
                // `TxEndOfBatch` decides by `failure_` and not by `CommStatus()`.
                const std::uint16_t why = CommStatus();
                Fail(why);
                Event(TransferEvent::SendFailed);
                FinishReading();
                yState_ = YState::TxEndOfBatch;
                break;
            }
            yState_ = YState::TxBlock0;
            break;
        case YState::TxBlock0:
            // Set on every pass, as a refused or unanswered block 0 comes back to this state to be
            // sent again.
            blockNum_ = 0;
            SendBlock(std::span(block0_).first(blockSize_));
            if (failure_ != Status::Ok) {
                yState_ = YState::TxEndOfBatch;
                break;
            }
            // Set only once a block 0 went out; a batch that never got that far sends no closing
            // block either.
            block0Sent_ = true;
            CommTimerStart(xTimer_, transmitTimeout_);
            yState_ = YState::TxDrain;
            break;
        case YState::TxDrain:
            // The wait for an answer starts when the block has all but left the buffer, so a slow
            // line does not use up `charTimeout_`. `transmitTimeout_` bounds the wait for a line
            // that does not drain.
            if (port_.OutBufUsed() <= 1 || CommTimerExpired(xTimer_)) {
                CommTimerStart(xTimer_, charTimeout_);
                yState_ = YState::TxAnswer;
            }
            break;
        case YState::TxAnswer:
            if (ByteWaiting()) {
                // In G mode any waiting byte counts as the go-ahead. It is not read here, so it is
                // still there for the handshake of the Xmodem machine.
                if (gMode_) {
                    yState_ = YState::TxFileStart;
                    break;
                }
                // `Answer::Nothing` changes no state, so the step goes on waiting under the same
                // timer.
                const Answer answer = GetBlockResponse();
                if (answer == Answer::Delivered) {
                    yState_ = YState::TxFileStart;
                } else if (answer == Answer::Cancelled) {
                    yState_ = YState::TxEndOfBatch;
                } else if (answer == Answer::Refused) {
                    yState_ = CountBlockError() ? YState::TxEndOfBatch : YState::TxBlock0;
                }
            } else if (CommTimerExpired(xTimer_)) {
                yState_ = CountBlockError() ? YState::TxEndOfBatch : YState::TxBlock0;
            }
            break;
        case YState::TxFileStart:
            bytesTransferred_ = 0;
            elapsedTicks_ = 0;
            ++statusDepth_;
            fileName_ = nextPath_;
            // From here the fields describe the file again. Without the lines below, a 128-byte
            // block 0 would leave its size and mark to the file's data.
            fileSize_ = bytesRemaining_ = savedFileSize_;
            use1K_ = true;
            blockSize_ = 1024;
            blockMark_ = Stx;
            block0Done_ = 1;
            checkType_ = 1;
            statusDue_ = true;
            // Restarts the Xmodem machine, which stands in its final state after an earlier file.
            xState_ = XState::TxStart;
            yState_ = YState::TxFileData;
            break;
        case YState::TxFileData: {
            // The inner machine finishes once per file, so its Finished is passed on as Continue
            // and the outer state decides whether the batch goes on.
            const StepResult r = TXmodemProtocol::TransmitStep();
            port_.Rec()->StripClass = true;
            if (r == StepResult::Finished) {
                if (CommStatus() == Status::Ok) {
                    yState_ = YState::TxStart;
                } else {
                    failure_ = CommStatus();
                    yState_ = YState::TxEndOfBatch;
                }
            }
            return r == StepResult::Finished ? StepResult::Continue : r;
        }
        case YState::TxEndOfBatch:
            yState_ = YState::TxLastDrain;
            FinishReading();
            // After a cancellation by either side no closing block is sent, and `TxDone` replaces
            // the state set above.
            if (failure_ == Status::UserAbort || failure_ == Status::TransferCancelled ||
                failure_ == Status::ReceiverCancelled) {
                CommStatus() = failure_;
                EndStatus();
                port_.Rec()->StripClass = false;
                yState_ = YState::TxDone;
                break;
            }
            if (block0Sent_) {
                blockNum_ = 0;
                // The last file left 1024-byte blocks set; the closing block 0 is 128 zero bytes.
                blockSize_ = 128;
                blockMark_ = Soh;
                blockRetries_ = 0;
                block0_.fill(0);
                // The closing block must not alter the outcome: if sending it fails after all
                // files were delivered, the batch still counts as good.
                const std::uint16_t kept = failure_;
                SendBlock(std::span(block0_).first(128));
                failure_ = kept;
            }
            CommTimerStart(xTimer_, eotWait_);
            break;
        case YState::TxLastDrain:
            if (port_.OutBufUsed() <= 1 || CommTimerExpired(xTimer_)) {
                CommTimerStart(xTimer_, charTimeout_);
                yState_ = YState::TxLastAnswer;
            }
            break;
        case YState::TxLastAnswer: {
            std::uint8_t c = 0;
            // Any byte will do, whatever its value, and silence ends the batch just as well.
            if (GetByte(c) || CommTimerExpired(xTimer_)) {
                CommStatus() = failure_;
                EndStatus();
                // Set a second time so that the caller finds the batch's outcome whatever
                // `EndStatus` left there.
                CommStatus() = failure_;
                port_.Rec()->StripClass = false;
                yState_ = YState::TxDone;
            }
            break;
        }
        default: break;
    }
    if (yState_ == YState::TxDone) return StepResult::Finished;
    // A step that moved on looks at the line again at once; only one that is still waiting waits for it.
    if (yState_ != before) return StepResult::Continue;
    switch (yState_) {
        case YState::TxHandshake:
        case YState::TxDrain:
        case YState::TxAnswer:
        case YState::TxLastDrain:
        case YState::TxLastAnswer: return StepResult::Idle;
        default: return StepResult::Continue;
    }
}

// Receiving.

void TYmodemProtocol::PrepareReceive() {
    TXmodemProtocol::PrepareReceive();
    failure_ = Status::Ok;
    fileEnded_ = false;
    ResetCounters();
    BeginStatus();
    yState_ = YState::RxNewBlock0;
}

// False has two meanings, told apart by `endOfBatch`: true for the empty block that closes the
// batch, false for a refused name, with the failure already recorded.
bool TYmodemProtocol::ParseBlock0(bool& endOfBatch) {
    const std::span<const std::uint8_t> data(blockBuf_.data(), blockSize_);
    endOfBatch = std::all_of(data.begin(), data.begin() + kEmptyBlock0Span, [](std::uint8_t b) { return b == 0; });
    if (endOfBatch) return false;
    // Stops at a 0, at one of `stops` or at the end of the block, and leaves `at` on that spot.
    // The name is read without stops, so it may hold spaces.
    const auto field = [&](std::size_t& at, std::string_view stops) {
        std::string text;
        while (at < data.size() && data[at] != 0 && stops.find(static_cast<char>(data[at])) == std::string_view::npos)
            text.push_back(static_cast<char>(data[at++]));
        return text;
    };
    std::size_t at = 0;
    const std::string peerName = field(at, {});
    // A name that fills the whole block leaves `at` past its end; the bound in `field` then makes
    // size and date come out empty.
    ++at;
    const std::optional<std::string> name = SafeReceivedName(peerName);
    if (!name) {
        Fail(Status::UnsafeName);
        return false;
    }
    fileName_.clear();
    SetFileName(*name);
    const std::string size = field(at, " ");
    std::int64_t length = 0;
    if (!size.empty()) {
        // The whole field must be a decimal number that is not negative: "12x", "-5" or one too
        // large for 64 bits becomes 0. `CompleteReceivedFile` takes 0 as unknown and checks no
        // length.
        const auto parsed = std::from_chars(size.data(), size.data() + size.size(), length);
        if (parsed.ec != std::errc() || parsed.ptr != size.data() + size.size() || length < 0) length = 0;
    }
    fileSize_ = bytesRemaining_ = length;
    while (at < data.size() && data[at] == ' ') ++at;
    const std::string date = field(at, " ");
    recvFileDate_ = 0;
    if (!date.empty()) {
        // A date that cannot be used is reported but does not cost the file, so the status goes
        // back to Ok.
        recvFileDate_ = OctalToLong(date);
        if (recvFileDate_ == 0) {
            GotError(Status::BadBatchDate + Status::Reported);
            UpdateStatus(false, false);
            CommStatus() = Status::Ok;
        }
    }
    bytesTransferred_ = 0;
    elapsedTicks_ = 0;
    checkType_ = 3;
    use1K_ = true;
    blockSize_ = 1024;
    blockMark_ = Stx;
    block0Done_ = 1;
    savedFileSize_ = fileSize_;
    return true;
}

// Xmodem fills up the last block, and the announced size tells where the file really ends. For
// 1500 bytes sent as two 1024-byte blocks, 2048 are written and the 548 extra are cut off. Fewer
// bytes than announced refuse the file. An excess of 1024 or more cannot be the filling of one
// block, so the file keeps its full length.
bool TYmodemProtocol::CompleteReceivedFile() {
    if (savedFileSize_ != 0) {
        const std::int64_t written = WrittenSize();
        if (written < savedFileSize_) {
            Fail(Status::WrongLength);
            return false;
        }
        if (written - savedFileSize_ < 1024) SetReceivedLength(savedFileSize_);
    }
    if (recvFileDate_ != 0) SetReceivedTime(host::FileTime{recvFileDate_, 0});
    return true;
}

StepResult TYmodemProtocol::ReceiveStep() {
    const YState before = yState_;
    // As in sending, this leans on the enumerator order; `RxFileData` is left out because the
    // Xmodem machine is in charge there.
    if (yState_ != YState::RxFileData && yState_ < YState::RxEnd && AbortRequested()) yState_ = YState::RxEnd;
    switch (yState_) {
        case YState::RxNewBlock0:
            fileSize_ = bytesRemaining_ = bytesTransferred_ = 0;
            elapsedTicks_ = 0;
            // A header block is expected next, whatever number the last data block had.
            blockNum_ = 0;
            fileName_.clear();
            headerLen_ = 4;
            checkType_ = 3;
            use1K_ = false;
            // The invitation goes out only when this pause is over.
            CommTimerStart(xTimer_, 9);
            yState_ = YState::RxInvite;
            break;
        case YState::RxInvite:
            if (CommTimerExpired(xTimer_)) {
                startChar_ = GetStartChar();
                PutByte(startChar_);
                eotCount_ = canCount_ = 0;
                CommTimerStart(xTimer_, responseTimeout_);
                firstBlock_ = true;
                yState_ = YState::RxWait;
            }
            break;
        case YState::RxWait:
            if (ByteWaiting()) {
                yState_ = YState::RxBlockStart;
            } else if (CommTimerExpired(xTimer_)) {
                CountError();
                if (blockRetries_ > 10) {
                    Fail(Status::TimedOut);
                    yState_ = YState::RxEnd;
                    break;
                }
                // Nak asks for checksum blocks, for senders that do not answer the CRC handshake.
                // They carry one check byte instead of two, hence a header length of 3 instead of
                // 4. G mode has no such fallback and keeps repeating its own character until the
                // count passes 10.
                if (blockRetries_ > 3 && !gMode_) {
                    checkType_ = 1;
                    headerLen_ = 3;
                    startChar_ = Nak;
                }
                PutByte(startChar_);
                CommTimerStart(xTimer_, responseTimeout_);
            }
            break;
        case YState::RxBlockStart: {
            if (!ByteWaiting()) {
                if (CommTimerExpired(xTimer_)) {
                    CountError();
                    FlushInput();
                    yState_ = YState::RxInvite;
                }
                break;
            }
            std::uint8_t start = 0;
            // Nothing usable among the waiting bytes keeps the state, and the timer goes on
            // running.
            if (!ReadBlockStart(start)) break;
            if (start == Soh || start == Stx) {
                blockSize_ = start == Soh ? 128 : 1024;
                if (firstBlock_) CommTimerStart(transferTimer_, kTicksPerDay);
                firstBlock_ = false;
                recvCount_ = 0;
                CommTimerStart(xTimer_, charTimeout_);
                if (gMode_) blockRetryLimit_ = 0;
                yState_ = YState::RxCollect;
            } else if (start == Can) {
                eotCount_ = 0;
                // One or two Can characters may be noise, so the third one ends the batch. An EOT
                // in between starts the count again.
                if (++canCount_ >= 3) {
                    Cancel();
                    Fail(Status::TransferCancelled);
                    yState_ = YState::RxEnd;
                }
            } else if (fileEnded_) {
                // The sender did not hear our answer to the EOT that ended its file, and says it again. It is
                // answered again, and the next block 0 asked for: a batch that carried files ends only with the
                // empty block 0, and taking this EOT for its end would leave the files still to come unreported.
                canCount_ = 0;
                PutByte(Ack);
                // The count is cleared when a file ends, so the limit holds per file: five repeats
                // are answered with a new invitation and the sixth gives up.
                if (++repeatedEots_ > kMostRepeatedEots) {
                    Fail(Status::TooManyErrors);
                    yState_ = YState::RxEnd;
                } else {
                    yState_ = YState::RxNewBlock0;
                }
            } else {
                canCount_ = 0;
                // Before any file has ended, a first EOT is answered with NAK in case it was
                // noise. A second one is acknowledged and ends the session.
                PutByte(++eotCount_ == 1 ? Nak : Ack);
                if (eotCount_ > 1) yState_ = YState::RxEnd;
            }
            break;
        }
        case YState::RxCollect: {
            const Collected collected = CollectBlock();
            if (collected == Collected::Complete) {
                yState_ = YState::RxReadBlock0;
            } else if (collected == Collected::TimedOut) {
                CountError();
                yState_ = YState::RxNewBlock0;
            }
            break;
        }
        case YState::RxReadBlock0: {
            std::uint8_t reply = Nak;
            const BlockVerdict verdict = ReceiveBlock(reply);
            if (verdict != BlockVerdict::Good) {
                // A bad or repeated block is answered so that the sender can go on; one out of
                // sequence gets no reply and ends the batch below.
                if (verdict != BlockVerdict::OutOfSequence) SendResponse(gMode_ ? Nak : reply);
                if (gMode_ || verdict == BlockVerdict::OutOfSequence || blockRetries_ > 10) {
                    if (failure_ == Status::Ok) Fail(Status::TooManyErrors);
                    yState_ = YState::RxEnd;
                } else {
                    CommTimerStart(xTimer_, responseTimeout_);
                    yState_ = YState::RxWait;
                }
                break;
            }
            bool endOfBatch = false;
            const bool file = ParseBlock0(endOfBatch);
            // The name was refused: the sender is told to stop, and `ParseBlock0` has already
            // recorded why.
            if (!file && !endOfBatch) {
                Cancel();
                yState_ = YState::RxEnd;
                break;
            }
            // In G mode a file's block 0 goes unanswered: the "G" for its data follows at once, and a sender that
            // finds two answers waiting drops both. The empty block 0 that ends the batch is acknowledged.
            if (file) {
                SendResponse(Ack);
            } else {
                PutByte(Ack);
            }
            // An EOT from now on belongs to the new file and is no repeat of the last one.
            fileEnded_ = false;
            yState_ = file ? YState::RxFileStart : YState::RxEnd;
            break;
        }
        case YState::RxFileStart:
            // Run for every file, so that each starts with a fresh Xmodem receiver after its block
            // 0 has been parsed.
            TXmodemProtocol::PrepareReceive();
            yState_ = YState::RxFileData;
            break;
        case YState::RxFileData: {
            const StepResult r = TXmodemProtocol::ReceiveStep();
            port_.Rec()->StripClass = true;
            if (r == StepResult::Finished) {
                if (CommStatus() == Status::Ok) {
                    CommTimerStart(xTimer_, responseTimeout_);
                    statusDue_ = true;
                    // Makes `RxBlockStart` treat an EOT as a repeat for this file while the next
                    // block 0 is awaited.
                    fileEnded_ = true;
                    repeatedEots_ = 0;
                    yState_ = YState::RxNewBlock0;
                } else {
                    failure_ = CommStatus();
                    yState_ = YState::RxEnd;
                }
            }
            return r == StepResult::Finished ? StepResult::Continue : r;
        }
        case YState::RxEnd:
            CommStatus() = failure_;
            EndStatus();
            CommStatus() = failure_;
            port_.Rec()->StripClass = false;
            yState_ = YState::RxDone;
            break;
        default: break;
    }
    // Left out once `EndStatus` has closed the reporting.
    if (statusDepth_ > 0 && yState_ != YState::RxDone) PeriodicStatus();
    if (yState_ == YState::RxDone) return StepResult::Finished;
    if (yState_ != before) return StepResult::Continue;
    switch (yState_) {
        case YState::RxInvite:
        case YState::RxWait:
        case YState::RxBlockStart:
        case YState::RxCollect: return StepResult::Idle;
        default: return StepResult::Continue;
    }
}

}  // namespace comm
