/*
 * Puts a file under the TStream interface, read or written directly, unpacked through a
 * TPackedFile, or passed through one buffer. TStream checks the status and range, then calls the
 * virtual ReadAt, WriteAt and TruncateAt; host failures return through Check and Fail into the
 * stream's status. The buffer holds either read-ahead or unwritten bytes, and it is flushed before
 * the file is used at another place. Close flushes before it gives up the file, so its result
 * covers the last buffered bytes too.
 */
#include "core/streams/file_stream.h"

#include <algorithm>
#include <utility>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/unique_file.h"
#include "core/streams/packed_file.h"

namespace core {
namespace {

OpenMode OpenModeFor(StreamMode mode) {
    switch (mode) {
        case StreamMode::ReadWrite: return OpenMode::ReadWrite;
        case StreamMode::Create: return OpenMode::Create;
        case StreamMode::Replace: return OpenMode::Replace;
        default: return OpenMode::Read;
    }
}

host::Result<std::int64_t> SizeOf(host::File& file) {
    if (const std::optional<std::int64_t> size = file.SizeWhenOpened()) return *size;
    const host::Result<FileInfo> info = file.Info();
    if (!info) return info.Error();
    return info->size;
}

}  // namespace

TDosStream::TDosStream(std::string_view path, StreamMode mode) : path_(path), mode_(mode) {
    host::Result<FilePtr> file = OpenFile(path, OpenModeFor(mode));
    const host::Result<std::int64_t> size = file ? SizeOf(**file) : file.Error();
    if (!size) {
        // The file is still held by the local here, so returning drops it and leaves `file_` null,
        // which is what `IsOpen` tests.
        Fail(StreamStatus::InitError, size.Error());
        return;
    }
    if (mode == StreamMode::ReadPacked) {
        host::Result<std::unique_ptr<TPackedFile>> packed = TPackedFile::Open(**file, *size);
        if (!packed) {
            Fail(StreamStatus::InitError, packed.Error());
            return;
        }
        packed_ = std::move(*packed);
    }
    // `packed_` refers to the File object, not to this pointer, so the reference survives the
    // move.
    file_ = std::move(*file);
    SetSize(packed_ ? packed_->Size() : *size);
}

TDosStream::TDosStream(host::Result<UniqueFile> created) : mode_(StreamMode::Create) {
    if (created) {
        path_ = std::move(created->path);
        file_ = std::move(created->file);
    } else {
        Fail(StreamStatus::InitError, created.Error());
    }
}

TDosStream::~TDosStream() = default;

void TDosStream::Remeasure() {
    if (!file_ || packed_) return;
    // Without an answer from the host the old size stays, and the stream does not fail.
    if (const host::Result<FileInfo> info = file_->Info()) SetSize(info->size);
}

bool TDosStream::Close() {
    Flush();
    // The unpacker refers to the file, so it goes first.
    packed_.reset();
    // Dropping the file unclosed abandons a replacement, so one that failed leaves the old contents.
    if (const FilePtr file = std::move(file_); file && Ok()) Check(file->Close(), StreamStatus::Failure);
    return Ok();
}

DosError TDosStream::FileError() const {
    if (Ok()) return DosError::None;
    // `cause_` counts only while `ErrorInfo` still carries it. A `Reject` after a `Reset` sets
    // info 0 and leaves an old `cause_` behind; the status then picks a general code.
    if (cause_ != DosError::None && ErrorInfo() == static_cast<int>(cause_)) return cause_;
    const bool writing = Status() == StreamStatus::WriteError || Status() == StreamStatus::PutError;
    return writing ? DosError::WriteFault : DosError::ReadFault;
}

void TDosStream::Fail(StreamStatus status, DosError cause) {
    cause_ = cause;
    Error(status, static_cast<int>(cause));
}

void TDosStream::Check(host::Status outcome, StreamStatus onFailure) {
    if (!outcome) Fail(onFailure, outcome.Error());
}

void TDosStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    if (!file_) return Fail(StreamStatus::ReadError, DosError::NotOpen);
    if (packed_) return Check(packed_->ReadAt(position, buffer), StreamStatus::ReadError);
    const host::Result<std::size_t> count = file_->ReadAt(position, buffer);
    // A short count is a failure too, since `Read` promises the whole buffer.
    if (!count || *count < buffer.size()) Fail(StreamStatus::ReadError, count.Error());
}

void TDosStream::WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) {
    if (!IsWritable()) {
        // A plain file opened for reading gives `Failure`, a packed or closed one `WriteError`;
        // the cause is `NotOpen` either way.
        return Fail(IsOpen() && !packed_ ? StreamStatus::Failure : StreamStatus::WriteError, DosError::NotOpen);
    }
    WriteThrough(position, bytes, StreamStatus::WriteError);
}

void TDosStream::WriteThrough(std::int64_t position, std::span<const std::uint8_t> bytes, StreamStatus onFailure) {
    Check(file_->WriteAt(position, bytes), onFailure);
}

void TDosStream::TruncateAt(std::int64_t size) {
    Check(IsWritable() ? file_->Truncate(size) : DosError::NotOpen, StreamStatus::Failure);
}

TBufStream::TBufStream(std::string_view path, StreamMode mode, std::size_t bufferSize)
    : TDosStream(path, mode), capacity_(bufferSize) {}

TBufStream::TBufStream(host::Result<UniqueFile> created, std::size_t bufferSize)
    : TDosStream(std::move(created)), capacity_(bufferSize) {}

// The base destructor cannot reach this buffer, so pending bytes must go out here.
TBufStream::~TBufStream() { TBufStream::Flush(); }

void TBufStream::Flush() {
    // The flag is cleared before the write, so a failed flush is not tried again and its bytes are
    // dropped.
    if (std::exchange(dirty_, false)) WriteThrough(bufferStart_, buffer_, StreamStatus::Failure);
    buffer_.clear();
}

void TBufStream::Refill(std::int64_t position) {
    bufferStart_ = position;
    // Near the end the buffer is shorter: with a capacity of 32768, position 30000 in 40000 bytes
    // gives 10000. The stream must be `Ok`, or `GetSize` would be -1.
    buffer_.resize(std::min<std::size_t>(capacity_, GetSize() - position));
    TDosStream::ReadAt(position, buffer_);
    // Bytes of a failed read must not be served after a `Reset`.
    if (!Ok()) buffer_.clear();
}

void TBufStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    // Only a read wholly inside the buffer is served from it, even while it is dirty. With bytes 0
    // to 99 held, 20 bytes at 90 cause a refill from 90.
    if (position < bufferStart_ || position + std::ssize(buffer) > BufferEnd()) {
        Flush();
        if (!Ok()) return;
        if (buffer.size() >= capacity_) return TDosStream::ReadAt(position, buffer);
        Refill(position);
    }
    if (Ok()) std::copy_n(buffer_.data() + (position - bufferStart_), buffer.size(), buffer.data());
}

void TBufStream::WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) {
    if (!IsWritable()) return Fail(StreamStatus::WriteError, DosError::NotOpen);
    // Only writes that follow each other gather. With a capacity of 100 and 90 bytes held, 20 more
    // flush the 90 and start a new buffer. A clean buffer is read-ahead and is dropped, so it
    // cannot go stale.
    if (!dirty_ || position != BufferEnd() || buffer_.size() + bytes.size() > capacity_) {
        Flush();
        if (!Ok()) return;
        if (bytes.size() >= capacity_) return WriteThrough(position, bytes, StreamStatus::Failure);
        bufferStart_ = position;
        dirty_ = true;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void TBufStream::TruncateAt(std::int64_t size) {
    // Pending bytes written after the cut could lengthen the file again.
    Flush();
    if (Ok()) TDosStream::TruncateAt(size);
}

TTempStream::TTempStream(std::string_view extension, std::size_t bufferSize)
    : TBufStream(CreateUniqueFile(extension), bufferSize) {}

TTempStream::~TTempStream() {
    // Closing also clears `dirty_`, so the flush in the base destructor finds nothing to write
    // once the file is gone.
    static_cast<void>(Close());
    // The path is empty when no file could be created.
    if (!Path().empty()) EraseFileEx(Path());
}

}  // namespace core
