/*
 * Drives a file transfer over a port for a derived protocol, which supplies the single steps. The
 * transmit and receive loops repeat a step until it reports `Finished`. Results travel in
 * `CommStatus`, so a caller reads it right after a call and before another overwrites it. Sending
 * and receiving share one file handle and one buffer, and thus exclude each other. Block calls
 * work at `filePos_` but do not move it; `Delivered` does. Received data gathers under another
 * name unless opened in place, and takes the real one when finished as complete.
 */
#include "comm/transfer/protocol.h"

#include <algorithm>
#include <cstring>

#include "comm/port/interrupts.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/unique_file.h"
#include "host/clock.h"

namespace comm {
namespace {

// The order must match `ProtocolKind`, whose value is the index.
constexpr std::array<std::string_view, 13> kProtocolNames{
    "Xmodem", "XmodemCRC", "Xmodem1K", "Xmodem1KG", "Ymodem",    "YmodemG",   "Zmodem",
    "Kermit", "Ascii",     "BPlus",    "UserProt1", "UserProt2", "UserProt3",
};

constexpr std::uint8_t kPadding = 0x1A;
// How long an idle protocol waits for the line before it looks at its timers and the user again.
constexpr host::Duration kIdleWait = 2 * host::kMillisecond;
// How long the line stays quiet after a mark before `DrainUntilQuiet` answers it.
constexpr std::uint32_t kMarkSettleTicks = 2;
// The largest size that 32 bits can hold, one byte short of 4 GB.
constexpr std::int64_t kLargestWireSize = 0xFFFFFFFFLL;
// Tries at a free aside name for a file being received, and the stem of the short one.
constexpr int kAsideAttempts = 16;
constexpr std::string_view kShortAside = "qv-";

std::uint16_t ErrorCode(host::DosError error) { return static_cast<std::uint16_t>(error); }

// The directory part of a DOS path, with its backslash; empty for a bare name.
std::string_view DirectoryOf(std::string_view path) {
    // The colon counts as a separator too, so `C:A.TXT` splits into `C:` and `A.TXT`.
    const std::size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut + 1);
}

std::string_view NameOf(std::string_view path) { return path.substr(DirectoryOf(path).size()); }

}  // namespace

// `at` throws `std::out_of_range` for a kind beyond the table.
std::string_view ProtocolName(ProtocolKind kind) { return kProtocolNames.at(static_cast<std::size_t>(kind)); }

TProtocol::TProtocol(TPort& port, std::uint16_t options) : port_(port), sink_(&quietSink_), options_(options) {
    std::uint32_t baud = 0;
    std::uint8_t parity = 0, dataBits = 0, stopBits = 0;
    port_.GetLine(baud, parity, dataBits, stopBits, false);
    // Ten bits on the line are reckoned for a character, so 9600 baud gives 960. The cap keeps a
    // quotient above 65535 from wrapping in the 16-bit field.
    charsPerSecond_ = static_cast<std::uint16_t>(std::min<std::uint32_t>(baud / 10, 0xFFFF));
}

TProtocol::~TProtocol() {
    if (file_) FinishWriting(false);
}

void TProtocol::SetDestDir(std::string_view dir) { destDir_ = dir; }

void TProtocol::SetFileName(std::string_view name) {
    fileName_ = name;
    // The directory is joined here and not later, so `SetDestDir` must come first. With `C:\IN`,
    // the name `A.TXT` becomes `C:\IN\A.TXT`; a name with its own directory stays as given.
    if (!destDir_.empty() && DirectoryOf(name).empty()) fileName_ = AddBackslash(destDir_) + std::string(name);
}

std::string TProtocol::GetFileName() const { return std::string(NameOf(fileName_)); }

std::int64_t TProtocol::GetBytesDone() const {
    const std::int64_t used = port_.OutBufUsed();
    if (used < blockSize_) return bytesTransferred_;
    // Takes the data still waiting in the output buffer off the count, without its framing. With
    // blocks of 1024, an overhead of 5 and 2058 bytes waiting, 2 blocks are found and 2058 - 10 =
    // 2048 is subtracted. The test for zero guards the division.
    const std::int64_t blocks = blockSize_ == 0 ? 1 : used / blockSize_;
    return std::max<std::int64_t>(0, bytesTransferred_ - (used - blocks * blockOverhead_));
}

std::uint32_t TProtocol::EstimateTransferTime(std::int64_t bytes) const {
    if (bytes <= 0) return 0;
    // The result is in seconds, and 0 also stands for no estimate. At 960 characters a second,
    // with blocks of 128, an overhead of 5 and no turnaround, a block costs 133, the efficiency is
    // 96 percent and the effective rate 921, so 92100 bytes take 100 seconds.
    const std::uint32_t perBlock = blockSize_ + blockOverhead_ + turnaroundMs_ * charsPerSecond_ / 1000u;
    const std::uint32_t efficiency = perBlock == 0 ? 0 : blockSize_ * 100u / perBlock;
    const std::uint32_t effective = charsPerSecond_ * efficiency / 100u;
    if (effective == 0) return 0;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(bytes / effective, 0xFFFFFFFF));
}

void TProtocol::Transmit() {
    PrepareTransmit();
    // A failed preparation ends the transfer before the first step, with its status left for the
    // caller.
    if (CommStatus() != Status::Ok) return;
    for (;;) {
        // Must be read before the step, as `IdleAfterStep` compares it with the count afterwards.
        const std::uint64_t taken = InputTaken();
        const StepResult r = TransmitStep();
        if (r == StepResult::Finished) return;
        if (r == StepResult::Idle) IdleAfterStep(taken);
    }
}

void TProtocol::Receive() {
    PrepareReceive();
    if (CommStatus() != Status::Ok) return;
    for (;;) {
        const std::uint64_t taken = InputTaken();
        const StepResult r = ReceiveStep();
        if (r == StepResult::Finished) return;
        if (r == StepResult::Idle) IdleAfterStep(taken);
    }
}

// A step that took input may find more waiting at once; only one that found none waits for the line.
void TProtocol::IdleAfterStep(std::uint64_t takenBefore) {
    sink_->Idle(*this);
    if (!ServicePorts() && InputTaken() == takenBefore) WaitForPorts(kIdleWait);
}

void TProtocol::PrepareTransmit() {
    firstSearch_ = true;
    port_.Rec()->StripClass = true;
    CommStatus() = Status::Ok;
}

void TProtocol::PrepareReceive() {
    port_.Rec()->StripClass = true;
    CommStatus() = Status::Ok;
}

bool TProtocol::CheckUserAbort() {
    if (!port_.CheckAbort()) return false;
    // Set before the call, because `AbortTransfer` recognises a user's abort by this status.
    CommStatus() = Status::UserAbort;
    AbortTransfer();
    return true;
}

void TProtocol::AbortTransfer() {
    // `Cancel` and `GotError` may overwrite the status, so the one that led here is kept and put
    // back at the end, unless it was `UserAbort`.
    const std::uint16_t saved = CommStatus();
    Cancel();
    GotError(Status::TransferCancelled);
    EndStatus();
    if (saved != Status::UserAbort) CommStatus() = saved;
}

void TProtocol::ResetCounters() {
    // Between `BeginStatus` and `EndStatus` the size and the remainder of the file in hand survive
    // a reset.
    if (statusDepth_ == 0) {
        fileSize_ = 0;
        bytesRemaining_ = 0;
    }
    bytesTransferred_ = 0;
    elapsedTicks_ = 0;
    blockRetries_ = 0;
    blockNum_ = 0;
    totalErrors_ = 0;
}

void TProtocol::UpdateStatus(bool starting, bool ending) {
    // A hook may call something that changes the status; the transfer must not take that for its
    // own result.
    const std::uint16_t saved = CommStatus();
    sink_->UpdateStatus(*this, starting, ending);
    CommStatus() = saved;
}

void TProtocol::BeginStatus() {
    // Brackets may nest. The depth is tested before it is raised, so only the outermost call
    // reports a start.
    UpdateStatus(statusDepth_ == 0, false);
    ++statusDepth_;
}

void TProtocol::EndStatus() {
    // An unmatched call does nothing; without this test the unsigned depth would wrap from 0 to
    // 255.
    if (statusDepth_ == 0) return;
    --statusDepth_;
    UpdateStatus(false, statusDepth_ == 0);
}

void TProtocol::PeriodicStatus() {
    // `statusDue_` forces one refresh before the timer has run out.
    if (!statusDue_ && !CommTimerExpired(statusTimer_)) return;
    CommTimerStart(statusTimer_, statusInterval_);
    statusDue_ = false;
    UpdateStatus(false, false);
}

void TProtocol::Delivered(std::int64_t bytes) {
    bytesTransferred_ += bytes;
    // `ReadBlock` and `WriteBlock` leave the position alone, so a block can be repeated until it
    // is counted here.
    filePos_ += bytes;
    // More bytes may arrive than the announced size, so the remainder stops at 0.
    bytesRemaining_ = std::max<std::int64_t>(0, bytesRemaining_ - bytes);
    elapsedTicks_ = CommTimerElapsed(transferTimer_);
}

void TProtocol::Skipped(std::string name, std::uint16_t reason, TransferEvent event) {
    // The remainder takes off the `Reported` mark that some codes carry, leaving the plain reason.
    skipped_.push_back({std::move(name), static_cast<std::uint16_t>(reason % Status::Reported)});
    Event(event);
}

bool TProtocol::NextFile(std::string& name) {
    CommStatus() = Status::Ok;
    name.clear();
    // An empty list is an error only on the first call after `PrepareTransmit`. Later it is the
    // normal end: the result is false and the status stays `Ok`.
    if (firstSearch_ && sendList_.empty()) {
        GotError(Status::NoFileMask);
        return false;
    }
    firstSearch_ = false;
    if (sendList_.empty()) return false;
    name = std::move(sendList_.front());
    sendList_.pop_front();
    return true;
}

// Reading the file to send.

void TProtocol::PrepareReading() {
    CommStatus() = Status::Ok;
    // A file already open is kept, so a second call changes nothing but the status.
    if (file_) return;
    if (fileName_.empty()) {
        GotError(ErrorCode(host::DosError::FileNotFound));
        return;
    }
    auto info = core::GetFileInfo(fileName_);
    // A failed query is passed over here, as the open below reports its own error.
    if (info && info->kind != host::FileKind::Regular) {
        GotError(ErrorCode(host::DosError::AccessDenied));
        return;
    }
    auto opened = core::OpenFile(fileName_, host::OpenMode::Read);
    if (!opened) {
        GotError(ErrorCode(opened.Error()));
        return;
    }
    auto stat = (*opened)->Info();
    if (!stat) {
        GotError(ErrorCode(stat.Error()));
        return;
    }
    if (stat->size > kLargestWireSize) {
        GotError(Status::FileTooLarge);
        return;
    }
    // The handle is stored only after every check, so after a refusal `file_` is still empty.
    file_ = std::move(*opened);
    fileSize_ = stat->size;
    bytesRemaining_ = stat->size;
    fileTime_ = stat->modified;
    hasFileTime_ = true;
    UpdateStatus(false, false);
    // An empty window makes the first `ReadBlock` go to the disk.
    bufStart_ = bufEnd_ = readEnd_ = 0;
    eofInBuffer_ = false;
}

bool TProtocol::ReadBlock(std::span<std::uint8_t> data, std::uint16_t& size) {
    CommStatus() = Status::Ok;
    // The buffer holds the file from `bufStart_` to `bufEnd_`, and a repeat within that window
    // costs no read. `size` must not exceed the buffer or `data`, since the copy below checks
    // neither.
    if (filePos_ < bufStart_ || filePos_ + size > bufEnd_) {
        auto got = file_->ReadAt(filePos_, buffer_);
        if (!got) {
            // An error also returns true with a size of 0, so the caller must look at `CommStatus`
            // to tell it from the end of the file.
            GotError(ErrorCode(got.Error()));
            size = 0;
            return true;
        }
        bufStart_ = filePos_;
        // The window spans the whole buffer even after a short read, because the padding counts as
        // readable.
        bufEnd_ = filePos_ + static_cast<std::int64_t>(buffer_.size());
        // A short read is the end of the file only when a second read finds nothing more.
        std::size_t have = *got;
        while (have < buffer_.size()) {
            auto more = file_->ReadAt(filePos_ + static_cast<std::int64_t>(have), std::span(buffer_).subspan(have));
            if (!more) {
                GotError(ErrorCode(more.Error()));
                size = 0;
                return true;
            }
            if (*more == 0) break;
            have += *more;
        }
        eofInBuffer_ = have < buffer_.size();
        if (eofInBuffer_) {
            std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(have), buffer_.end(), kPadding);
            readEnd_ = filePos_ + static_cast<std::int64_t>(have);
        }
    }
    std::memcpy(data.data(), buffer_.data() + (filePos_ - bufStart_), size);
    // For 1000 bytes in blocks of 128, the block at 896 reaches past the end: the size becomes 104
    // and the result is true. A file of exactly 8192 bytes fills the buffer without showing its
    // end, so its last full block returns false and the next call gives size 0 and true.
    if (eofInBuffer_ && filePos_ + size >= readEnd_) {
        size = static_cast<std::uint16_t>(std::max<std::int64_t>(0, readEnd_ - filePos_));
        return true;
    }
    return false;
}

void TProtocol::FinishReading() {
    if (!file_) return;
    (void)file_->Close();
    file_.reset();
}

// Writing the received file.

void TProtocol::PrepareWriting() {
    CommStatus() = Status::Ok;
    auto existing = core::GetFileInfo(fileName_, host::Links::Keep);
    // With any other error it is unknown whether the name is free, so nothing is created.
    if (!existing && existing.Error() != host::DosError::FileNotFound) {
        GotError(ErrorCode(existing.Error()));
        return;
    }
    if (existing) {
        // What is not a regular file is refused under every rule, `Overwrite` included.
        if (existingFile_ == ExistingFileRule::Refuse || existing->kind != host::FileKind::Regular) {
            GotError(Status::FileExists + Status::Reported);
            return;
        }
        if (existingFile_ == ExistingFileRule::StoreAside) {
            const std::size_t first = DirectoryOf(fileName_).size();
            // A path that ends in a separator has no first letter to replace.
            if (first >= fileName_.size()) {
                GotError(Status::NoFileName);
                return;
            }
            std::string other = fileName_;
            // `REPORT.TXT` becomes `$EPORT.TXT`. This is the only substitute tried; a name that
            // already starts with `$` maps to itself and is refused below as taken.
            other[first] = '$';
            auto taken = core::GetFileInfo(other, host::Links::Keep);
            if (taken || taken.Error() != host::DosError::FileNotFound) {
                GotError(Status::FileExists + Status::Reported);
                return;
            }
            // Must come before `fileName_` changes, since `GetFileName` reads it.
            storedAside_.push_back({GetFileName(), std::string(NameOf(other))});
            fileName_ = std::move(other);
            GotError(Status::StoredUnderOtherName + Status::Reported);
        }
    }
    UpdateStatus(false, false);
    // Clears the notice about the other name, which is no failure.
    CommStatus() = Status::Ok;
    const std::string dir(DirectoryOf(fileName_));
    const std::string name(NameOf(fileName_));
    // Starting as `FileExists` lets the loop begin; that value means "try another number", and any
    // other ends the loop.
    host::DosError failure = host::DosError::FileExists;
    bool shortAside = false;
    for (int attempt = 0; attempt < kAsideAttempts && failure == host::DosError::FileExists; ++attempt) {
        // A name near the longest that the disk takes leaves no room for more: its aside name is a number alone.
        const std::string number = std::to_string(core::NewUniqueNumber());
        // For `A.TXT` and the number 57 this gives `.A.TXT.57.part`, or `.qv-57.part` in the short
        // form. It lies in the target's directory, so the later rename stays within it.
        asidePath_ = dir + "." + (shortAside ? std::string(kShortAside) : name + ".") + number + ".part";
        // Data kept for a later resume is made as any file; else the next start removes what a crash left.
        auto created =
            core::OpenFile(asidePath_, keepPartial_ ? host::OpenMode::CreateNew : host::OpenMode::CreateScratch);
        if (created) {
            file_ = std::move(*created);
            asidePrivate_ = !keepPartial_;
            failure = host::DosError::None;
        } else {
            failure = created.Error();
            if (failure == host::DosError::NameTooLong && !shortAside) {
                shortAside = true;
                // The first `NameTooLong` is turned into a retry with the short stem; a second one
                // is final.
                failure = host::DosError::FileExists;
            }
        }
    }
    if (failure != host::DosError::None) {
        asidePath_.clear();
        GotError(ErrorCode(failure));
        return;
    }
    bufStart_ = 0;
    bufUsed_ = 0;
    writeHigh_ = 0;
    inPlace_ = false;
    receivedTime_.reset();
}

bool TProtocol::OpenForWriting(const std::string& path, std::int64_t start, bool create, bool inPlace) {
    CommStatus() = Status::Ok;
    auto opened = core::OpenFile(path, create ? host::OpenMode::CreateNew : host::OpenMode::ReadWrite);
    if (!opened) {
        GotError(ErrorCode(opened.Error()));
        return false;
    }
    file_ = std::move(*opened);
    asidePath_ = path;
    asidePrivate_ = false;
    inPlace_ = inPlace;
    bufStart_ = start;
    bufUsed_ = 0;
    // The bytes before `start` count as written already. If no block follows, `FinishWriting` cuts
    // the file back to `start`.
    writeHigh_ = start;
    receivedTime_.reset();
    return true;
}

void TProtocol::WriteOut() {
    if (bufUsed_ == 0) return;
    const host::Status written = file_->WriteAt(bufStart_, std::span(buffer_.data(), bufUsed_));
    bufStart_ += static_cast<std::int64_t>(bufUsed_);
    // The buffer is emptied whether or not the write succeeded, so the status is the only sign of
    // a failure.
    bufUsed_ = 0;
    if (!written) GotError(ErrorCode(written.Error()));
}

bool TProtocol::WriteBlock(std::span<const std::uint8_t> data) {
    CommStatus() = Status::Ok;
    if (!file_) {
        GotError(Status::NotOpen);
        // Here true means failure, unlike in `ReadBlock`, where it marks the last block.
        return true;
    }
    // The buffer holds one unbroken run. A block that does not continue it, or does not fit, first
    // sends it to disk: after eight blocks of 1024 the ninth does so.
    if (filePos_ != bufStart_ + static_cast<std::int64_t>(bufUsed_) || bufUsed_ + data.size() > buffer_.size()) {
        WriteOut();
        if (CommStatus() != Status::Ok) return true;
        bufStart_ = filePos_;
    }
    // A block larger than the buffer goes straight to disk. The test above has already written out
    // what was waiting, so the order is kept.
    if (data.size() > buffer_.size()) {
        const host::Status written = file_->WriteAt(filePos_, data);
        if (!written) {
            GotError(ErrorCode(written.Error()));
            return true;
        }
        bufStart_ = filePos_ + static_cast<std::int64_t>(data.size());
    } else {
        std::memcpy(buffer_.data() + bufUsed_, data.data(), data.size());
        bufUsed_ += data.size();
    }
    // This is the end of the latest block, not the highest ever reached: writing again at an
    // earlier position lowers it.
    writeHigh_ = filePos_ + static_cast<std::int64_t>(data.size());
    return false;
}

void TProtocol::FinishWriting(bool complete) {
    if (!file_) return;
    // Success, or an incomplete end without an error, gives the caller back the status it came
    // with.
    const std::uint16_t before = CommStatus();
    CommStatus() = Status::Ok;
    WriteOut();
    std::uint16_t failure = CommStatus();
    if (failure == Status::Ok) {
        auto info = file_->Info();
        // Drops padding after `SetReceivedLength`: 1000 bytes received as eight blocks of 128
        // occupy 1024 and are cut to 1000. It also removes an old tail beyond the last block.
        if (info && info->size > writeHigh_) {
            if (const host::Status cut = file_->Truncate(writeHigh_); !cut) failure = ErrorCode(cut.Error());
        }
    }
    if (asidePrivate_ && failure == Status::Ok) core::MakeOrdinary(*file_);
    // The time is set after the last write, which would otherwise change it again.
    if ((failure == Status::Ok || keepPartial_) && receivedTime_) (void)file_->SetModified(*receivedTime_);
    if (failure == Status::Ok && complete) {
        // The data is synced before the rename, so the final name does not appear ahead of its
        // contents.
        if (const host::Status synced = file_->Sync(); !synced) failure = ErrorCode(synced.Error());
    }
    // The file is closed even after an earlier failure, and the first failure is the one reported.
    if (const host::Status closed = file_->Close(); !closed && failure == Status::Ok)
        failure = ErrorCode(closed.Error());
    file_.reset();
    if (complete && failure == Status::Ok && inPlace_) {
        received_.push_back(fileName_);
        asidePath_.clear();
        CommStatus() = before;
        return;
    }
    if (complete && failure == Status::Ok) {
        // The rule is consulted again because a file of that name may have appeared during the
        // transfer.
        const host::Status renamed = existingFile_ == ExistingFileRule::Overwrite
                                         ? core::RenameOver(asidePath_, fileName_)
                                         : core::RenameEx(asidePath_, fileName_);
        if (renamed) {
            received_.push_back(fileName_);
            asidePath_.clear();
            CommStatus() = before;
            return;
        }
        failure = ErrorCode(renamed.Error());
    }
    // Reached when the transfer is incomplete or a step failed. A file written in place is left
    // where it is, as it already bears its name.
    if (!inPlace_) {
        // Only what holds data is worth resuming, and the user is told where it waits.
        if (keepPartial_ && writeHigh_ > 0) {
            keptPartials_.push_back({GetFileName(), std::string(NameOf(asidePath_))});
        } else {
            (void)core::EraseEx(asidePath_, host::EraseMode::EvenReadOnly);
        }
    }
    asidePath_.clear();
    if (failure != Status::Ok) {
        GotError(failure);
        return;
    }
    CommStatus() = before;
}

// The line.

bool TProtocol::FillInput() {
    if (!port_.CharReady()) return false;
    // Polling for input must not disturb the caller's status, so whatever the read sets is undone.
    const std::uint16_t saved = CommStatus();
    std::uint16_t got = 0;
    const auto want = static_cast<std::uint16_t>(std::min<std::size_t>(port_.InBufUsed(), inCache_.size()));
    if (want != 0) port_.ReadBlock(inCache_, want, got, TCharSet{});
    CommStatus() = saved;
    // This overwrites the cache, so it may run only when everything in it has been read, as both
    // callers check.
    inHead_ = 0;
    inTail_ = got;
    inFilled_ += got;
    return got != 0;
}

bool TProtocol::GetByte(std::uint8_t& c) {
    if (inHead_ == inTail_ && !FillInput()) return false;
    c = inCache_[inHead_++];
    return true;
}

void TProtocol::FlushInput() {
    // Both stores must go: clearing the port alone would leave up to 4096 old bytes to be read
    // next. The dropped bytes count as taken in `InputTaken`.
    inHead_ = inTail_ = 0;
    port_.FlushInput();
}

void TProtocol::PutBytes(std::span<const std::uint8_t> bytes) {
    TCommTimer timer;
    // The timer covers the whole call and is not restarted by progress, but it is looked at only
    // while the port has no room.
    CommTimerStart(timer, transmitTimeout_);
    while (!bytes.empty()) {
        const std::size_t room = std::min<std::size_t>(bytes.size(), port_.OutBufFree());
        if (room == 0) {
            if (CommTimerExpired(timer)) {
                GotError(Status::BufferFull);
                return;
            }
            if (!ServicePorts()) WaitForPorts(kIdleWait);
            continue;
        }
        // One copy into the port's ring, rather than a character and a service pass at a time.
        std::uint16_t sent = 0;
        port_.WriteBlock(bytes.first(room), sent);
        if (CommStatus() != Status::Ok) return;
        // The port may take less than offered; the rest goes round again.
        bytes = bytes.subspan(sent);
    }
}

void TProtocol::DrainInput(std::uint32_t ticks) {
    TCommTimer timer;
    CommTimerStart(timer, ticks);
    while (!CommTimerExpired(timer)) {
        std::uint8_t c = 0;
        if (!GetByte(c) && !ServicePorts()) host::TheClock().Sleep(host::kMillisecond);
    }
}

void TProtocol::DrainUntilQuiet(std::uint32_t quietTicks, std::uint32_t limitTicks) {
    // An empty answer keeps `markLast` false, so nothing is ever sent.
    DrainUntilQuiet(quietTicks, limitTicks, 0, {});
}

void TProtocol::DrainUntilQuiet(std::uint32_t quietTicks, std::uint32_t limitTicks, std::uint8_t mark,
                                std::span<const std::uint8_t> answer) {
    TCommTimer quiet, limit, settled;
    CommTimerStart(quiet, quietTicks);
    CommTimerStart(limit, limitTicks);
    // Only a mark after which the sender waits is answered; one amid its data is a byte like any other.
    bool markLast = false;
    while (!CommTimerExpired(quiet) && !CommTimerExpired(limit)) {
        std::uint8_t c = 0;
        if (GetByte(c)) {
            // Each byte restarts the quiet time but not `limit`, so a sender that never stops
            // cannot hold the loop.
            CommTimerStart(quiet, quietTicks);
            CommTimerStart(settled, kMarkSettleTicks);
            markLast = c == mark && !answer.empty();
        } else if (markLast && CommTimerExpired(settled)) {
            // One answer per mark; another needs a new mark to arrive.
            markLast = false;
            PutBytes(answer);
        } else if (!ServicePorts()) {
            WaitForPorts(kIdleWait);
        }
    }
}

// Times and numbers on the wire.

std::string OctalStr(std::uint32_t value) {
    // 32 bits need at most 11 octal digits, so the first of the 12 is always 0. The value 8 gives
    // `000000000010`.
    std::string text(12, '0');
    for (std::size_t i = text.size(); i-- > 0 && value != 0; value >>= 3)
        text[i] = static_cast<char>('0' + (value & 7));
    return text;
}

std::uint32_t OctalToLong(std::string_view text) {
    // The search starts after the leading blanks, so `  0755 12` is cut to `  0755`, then stripped
    // to `755`, which is 493.
    if (const std::size_t blank = text.find(' ', text.find_first_not_of(' ')); blank != std::string_view::npos)
        text = text.substr(0, blank);
    const std::size_t start = text.find_first_not_of(" 0");
    if (start == std::string_view::npos) return 0;
    text = text.substr(start);
    // Eleven digits hold up to 33 bits, which the 64-bit sum takes without overflow; the last line
    // then rejects what exceeds 32. A result of 0 may mean zero or bad text.
    if (text.size() > 11) return 0;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '7') return 0;
        value = value * 8 + static_cast<unsigned>(c - '0');
    }
    return value > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(value);
}

}  // namespace comm
