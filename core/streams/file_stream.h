#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/unique_file.h"
#include "core/streams/stream.h"
#include "host/files/file.h"
#include "host/result.h"

namespace core {

class TPackedFile;
enum class StreamMode : std::uint8_t {
    Read,
    ReadPacked,  // a packed file reads as its unpacked bytes, any other as it is
    ReadWrite,   // an existing file
    Create,      // a new or emptied file, for reading and writing
    Replace,     // like Create, but the old contents stay until `Close` succeeds: the way to save anything of value
};

// An unbuffered stream on a file. One that did not open has the status `InitError`.
//
// Whoever writes calls `Close` and tests its result, for a full disk may show only then.
class TDosStream : public TStream {
public:
    TDosStream(std::string_view path, StreamMode mode);
    ~TDosStream() override;

    // Flushes and closes the file; true when the stream has not failed, now or before.
    [[nodiscard]] bool Close();

    // Why the stream failed, as a DOS error code; `None` while it is `Ok`.
    host::DosError FileError() const;

    const std::string& Path() const { return path_; }

    // Learns the size again, for a file that others change while it is open. A packed file keeps its size.
    void Remeasure();

protected:
    explicit TDosStream(host::Result<UniqueFile> created);

    bool IsOpen() const { return file_ != nullptr; }
    bool IsWritable() const { return IsOpen() && mode_ != StreamMode::Read && mode_ != StreamMode::ReadPacked; }
    // Writes to the file whatever the status is.
    void WriteThrough(std::int64_t position, std::span<const std::uint8_t> bytes, StreamStatus onFailure);
    void Fail(StreamStatus status, host::DosError cause);

    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override;
    void TruncateAt(std::int64_t size) override;
    bool SeeksPastEnd() const override { return !packed_; }

private:
    void Check(host::Status outcome, StreamStatus onFailure);

    std::string path_;
    StreamMode mode_;
    host::FilePtr file_;
    std::unique_ptr<TPackedFile> packed_;
    host::DosError cause_ = host::DosError::None;
};

// The file stream for reading or writing in small pieces.
class TBufStream : public TDosStream {
public:
    static constexpr std::size_t kDefaultBufferSize = 32 * 1024;

    TBufStream(std::string_view path, StreamMode mode, std::size_t bufferSize = kDefaultBufferSize);
    ~TBufStream() override;

    void Flush() override;

protected:
    TBufStream(host::Result<UniqueFile> created, std::size_t bufferSize);

private:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override;
    void TruncateAt(std::int64_t size) override;

    std::int64_t BufferEnd() const { return bufferStart_ + std::ssize(buffer_); }
    void Refill(std::int64_t position);

    std::size_t capacity_;
    // A piece of the file from `bufferStart_` on: read ahead, or still to be written if `dirty_`.
    std::vector<std::uint8_t> buffer_;
    std::int64_t bufferStart_ = 0;
    bool dirty_ = false;
};

// A buffered stream on a new private file in the swap directory, which goes when the stream does.
class TTempStream : public TBufStream {
public:
    explicit TTempStream(std::string_view extension, std::size_t bufferSize = kDefaultBufferSize);
    ~TTempStream() override;
};

}  // namespace core
