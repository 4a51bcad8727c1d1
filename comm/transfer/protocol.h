#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comm/port/port.h"
#include "comm/transfer/transfer_status.h"
#include "host/files/file.h"
#include "host/files/file_info.h"

namespace comm {

// What the status display calls a protocol, indexed as the protocols' own kinds.
enum class ProtocolKind : std::uint8_t {
    Xmodem,
    XmodemCrc,
    Xmodem1K,
    Xmodem1KG,
    Ymodem,
    YmodemG,
    Zmodem,
    Kermit,
    Ascii,
    BPlus,
    UserProt1,
    UserProt2,
    UserProt3,
};
std::string_view ProtocolName(ProtocolKind kind);

enum class TransferEvent : std::uint8_t {
    ReceiveStarting,
    Received,
    ReceiveFailed,
    Refused,
    SendStarting,
    Sent,
    SendFailed,
    SkippedByRemote,
};

// The option bits of a protocol.
namespace ProtocolOption {
inline constexpr std::uint16_t SendFullPath = 0x0001;
inline constexpr std::uint16_t KeepRemotePath = 0x0002;
inline constexpr std::uint16_t HoldWithRts = 0x0004;
inline constexpr std::uint16_t KermitFullPath = 0x0008;
inline constexpr std::uint16_t KermitShowX = 0x1000;
inline constexpr std::uint16_t KermitLongPackets = 0x2000;
inline constexpr std::uint16_t KermitWindows = 0x4000;
inline constexpr std::uint16_t Zmodem8K = 0x8000;
}  // namespace ProtocolOption

// What a receiving protocol does with a name that already exists.
enum class ExistingFileRule : std::uint8_t { Refuse, StoreAside, Overwrite };

class TProtocol;

// A file that a transfer passed over, by its name, and the status that says why.
struct SkippedFile {
    std::string name;
    std::uint16_t reason = 0;
};

// How a transfer shows itself and asks its caller. Every hook has a harmless default.
class TTransferSink {
public:
    virtual ~TTransferSink() = default;
    // One call with `starting` begins a whole transfer, one with `ending` ends it; calls in between refresh.
    virtual void UpdateStatus(const TProtocol& /*protocol*/, bool /*starting*/, bool /*ending*/) {}
    virtual void FileEvent(const TProtocol& /*protocol*/, TransferEvent /*event*/) {}
    // Asked before a received file is created.
    virtual bool AcceptFile(const TProtocol& /*protocol*/) { return true; }
    // Between steps that wait for the line.
    virtual void Idle(const TProtocol& /*protocol*/) {}
};

enum class StepResult : std::uint8_t { Continue, Idle, Finished };

// A file-transfer protocol over an open port: the file being sent or received through an 8 KB buffer, the counters
// that the status display reads, the caller's hooks and the abort rules. It serves one `Transmit` or one `Receive`;
// its result is `CommStatus` afterwards.
class TProtocol : public TCommBase {
public:
    ~TProtocol() override;

    void Transmit();
    void Receive();

    void SetSink(TTransferSink* sink) { sink_ = sink ? sink : &quietSink_; }
    // The files to send, by DOS path, in order.
    void AddFileToSend(std::string path) { sendList_.push_back(std::move(path)); }
    // The directory that received files go into.
    void SetDestDir(std::string_view dir);
    // The name that a protocol without names (Xmodem) receives into; a bare name goes into the destination directory.
    void SetFileName(std::string_view name);
    void SetExistingFileRule(ExistingFileRule rule) { existingFile_ = rule; }

    // For the status display.
    std::string GetFileName() const;
    const std::string& GetFilePath() const { return fileName_; }
    std::int64_t GetFileSize() const { return fileSize_; }
    std::int64_t GetBytesDone() const;
    std::int64_t GetBytesRemaining() const { return bytesRemaining_; }
    std::uint32_t GetElapsedTicks() const { return elapsedTicks_; }
    std::uint16_t GetTotalErrors() const { return totalErrors_; }
    std::uint16_t GetBlockSize() const { return blockSize_; }
    ProtocolKind GetProtocolKind() const { return kind_; }
    std::int64_t GetResumeOffset() const { return resumeOffset_; }
    std::uint32_t EstimateTransferTime(std::int64_t bytes) const;
    // The paths that this transfer wrote completely, in order.
    const std::vector<std::string>& ReceivedFiles() const { return received_; }
    // The files that this transfer passed over, by either side, in order.
    const std::vector<SkippedFile>& SkippedFiles() const { return skipped_; }
    // The files of which a part was received and kept for a later transfer to resume: by name, and the name of the
    // file that holds the part, beside it.
    struct KeptPartial {
        std::string name;
        std::string partName;
    };
    const std::vector<KeptPartial>& KeptPartials() const { return keptPartials_; }
    // The files that met one of the same name and were stored under another: the name sent, and the one taken.
    struct StoredAside {
        std::string name;
        std::string storedAs;
    };
    const std::vector<StoredAside>& StoredAsideFiles() const { return storedAside_; }

protected:
    TProtocol(TPort& port, std::uint16_t options);

    virtual void PrepareTransmit();
    virtual StepResult TransmitStep() = 0;
    virtual void PrepareReceive();
    virtual StepResult ReceiveStep() = 0;
    // Sends the protocol's cancel sequence.
    virtual void Cancel() = 0;

    void GotError(std::uint16_t code) { port_.GotError(code); }
    bool CheckUserAbort();
    void AbortTransfer();
    void ResetCounters();
    void BeginStatus();
    void EndStatus();
    void UpdateStatus(bool starting, bool ending);
    void PeriodicStatus();
    void Event(TransferEvent event) { sink_->FileEvent(*this, event); }
    bool Accept() { return sink_->AcceptFile(*this); }
    // Reports the file in hand as refused here (or skipped by the remote side), for `reason`, and keeps it for the
    // report at the end.
    void Skipped(std::string name, std::uint16_t reason, TransferEvent event = TransferEvent::Refused);
    void CountError() {
        ++blockRetries_;
        ++totalErrors_;
    }
    void Delivered(std::int64_t bytes);

    // The next file to send into `name`; false with `CommStatus` saying why when there is none.
    bool NextFile(std::string& name);
    bool firstSearch_ = true;

    // Sending: opens `fileName_`; `ReadBlock` gives `size` bytes at `filePos_`, padded with 1Ah, and true for the last
    // block, whose `size` is then the real bytes left.
    void PrepareReading();
    bool ReadBlock(std::span<std::uint8_t> data, std::uint16_t& size);
    void FinishReading();

    // Receiving: the file is written aside, in the same directory, and takes its name only in `FinishWriting` after
    // a complete transfer, so a failed one leaves every existing file as it was.
    void PrepareWriting();
    bool WriteBlock(std::span<const std::uint8_t> data);
    // Flushes and closes the file; with `complete` it takes its name, else it is removed.
    void FinishWriting(bool complete);
    // The bytes written to the file being received so far.
    std::int64_t WrittenSize() const { return writeHigh_; }
    // Cuts the received file to `length` at `FinishWriting`, when it holds more.
    void SetReceivedLength(std::int64_t length) { writeHigh_ = std::min(writeHigh_, length); }
    // Sets the time of the received file at `FinishWriting`.
    void SetReceivedTime(host::FileTime time) { receivedTime_ = time; }

    // Opens the file that receives at `start`: created new when `create`, else an existing file of ours (a partial
    // one, or a resumed one). With `inPlace` it already bears its name and `FinishWriting` renames nothing.
    bool OpenForWriting(const std::string& path, std::int64_t start, bool create, bool inPlace);
    // A failed transfer leaves its partial file, with the sender's time, for a later transfer to resume.
    bool keepPartial_ = false;

    // Polls the line for one byte. What the port holds is taken in blocks.
    bool GetByte(std::uint8_t& c);
    bool ByteWaiting() { return inHead_ < inTail_ || FillInput(); }
    // Gives a byte back to be read first; only right after `GetByte` has read one.
    void UngetByte(std::uint8_t c) {
        if (inHead_ > 0) inCache_[--inHead_] = c;
    }
    // What has been taken from the port and not read yet, for a reader that takes a run at once.
    std::span<const std::uint8_t> HeldInput() const {
        return std::span<const std::uint8_t>(inCache_).subspan(inHead_, inTail_ - inHead_);
    }
    void DropHeld(std::size_t count) { inHead_ += std::min(count, inTail_ - inHead_); }
    std::size_t InputPending() const { return inTail_ - inHead_ + port_.InBufUsed(); }
    // How far the protocol has read, to tell a step that took input from one that found none.
    std::uint64_t InputTaken() const { return inFilled_ - (inTail_ - inHead_); }
    void IdleAfterStep(std::uint64_t takenBefore);
    // Drops what has arrived and not been read.
    void FlushInput();
    void PutByte(std::uint8_t c) { port_.PutChar(c); }
    void PutBytes(std::span<const std::uint8_t> bytes);
    // Drops what arrives for the given ticks.
    void DrainInput(std::uint32_t ticks);
    // Drops what arrives until the line has been quiet for `quietTicks`, for at most `limitTicks`: a sender that
    // streams reads a cancel only once its output moves again.
    void DrainUntilQuiet(std::uint32_t quietTicks, std::uint32_t limitTicks);
    // The same, answering every `mark` that arrives with `answer`: a sender that waits for the answer to a byte
    // that it sends again and again ends only once it has heard enough refusals.
    void DrainUntilQuiet(std::uint32_t quietTicks, std::uint32_t limitTicks, std::uint8_t mark,
                         std::span<const std::uint8_t> answer);

    TPort& port_;
    TTransferSink* sink_;
    TTransferSink quietSink_;
    ProtocolKind kind_ = ProtocolKind::Xmodem;
    std::uint16_t options_;

    std::string fileName_;
    std::string destDir_;
    std::int64_t fileSize_ = 0;
    host::FileTime fileTime_{};
    bool hasFileTime_ = false;
    std::uint16_t checkType_ = 1;
    std::uint32_t blockCheck_ = 0;
    std::uint16_t responseTimeout_ = 182;
    std::uint8_t retryLimit_ = 10;
    std::uint16_t retries_ = 0;
    std::uint16_t blockSize_ = 128;
    std::uint16_t blockNum_ = 0;
    std::uint16_t transmitTimeout_ = 1092;
    std::int64_t resumeOffset_ = 0;
    std::int64_t bytesRemaining_ = 0;
    std::int64_t bytesTransferred_ = 0;
    std::uint16_t blockRetries_ = 0;
    std::uint16_t totalErrors_ = 0;
    TCommTimer transferTimer_;
    std::uint32_t elapsedTicks_ = 0;
    std::uint8_t statusDepth_ = 0;
    std::uint8_t eotConfirm_ = 1;
    std::uint16_t charsPerSecond_ = 0;
    std::uint16_t blockOverhead_ = 0;
    std::uint16_t turnaroundMs_ = 0;
    TCommTimer statusTimer_;
    bool statusDue_ = false;
    std::uint16_t statusInterval_ = 91;
    std::int64_t filePos_ = 0;
    ExistingFileRule existingFile_ = ExistingFileRule::Refuse;

private:
    bool FillInput();
    void WriteOut();
    bool RenameIntoPlace();

    std::deque<std::string> sendList_;
    std::vector<std::string> received_;
    std::vector<SkippedFile> skipped_;
    std::vector<KeptPartial> keptPartials_;
    std::vector<StoredAside> storedAside_;
    host::FilePtr file_;
    std::array<std::uint8_t, 8192> buffer_{};
    std::int64_t bufStart_ = 0;
    std::int64_t bufEnd_ = 0;
    std::int64_t readEnd_ = 0;
    bool eofInBuffer_ = false;
    // Writing: the data of [`bufStart_`, `bufStart_` + `bufUsed_`) waits in the buffer.
    std::size_t bufUsed_ = 0;
    std::int64_t writeHigh_ = 0;
    std::string asidePath_;
    bool inPlace_ = false;
    bool asidePrivate_ = false;  // begun private, as scratch that the next start removes after a crash
    std::optional<host::FileTime> receivedTime_;
    std::array<std::uint8_t, 4096> inCache_{};
    std::size_t inHead_ = 0;
    std::size_t inTail_ = 0;
    std::uint64_t inFilled_ = 0;  // bytes taken into the cache, ever
};

// The time of a file in Unix seconds, and back; the seconds on the wire are those of UTC.
std::string OctalStr(std::uint32_t value);
// The value of octal digits up to a blank, after leading blanks and zeros; 0 for anything that is no such number or
// does not fit 32 bits.
std::uint32_t OctalToLong(std::string_view text);

}  // namespace comm
