#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/streams/stream.h"
#include "host/dos_error.h"

namespace core {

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

protected:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override;
    void TruncateAt(std::int64_t size) override;
    bool SeeksPastEnd() const override;

private:
    std::string path_;
};

// The file stream for reading or writing in small pieces.
class TBufStream : public TDosStream {
public:
    static constexpr std::size_t kDefaultBufferSize = 32 * 1024;

    TBufStream(std::string_view path, StreamMode mode, std::size_t bufferSize = kDefaultBufferSize);
    ~TBufStream() override;

    void Flush() override;
};

// A buffered stream on a new private file in the swap directory, which goes when the stream does.
class TTempStream : public TBufStream {
public:
    explicit TTempStream(std::string_view extension, std::size_t bufferSize = kDefaultBufferSize);
    ~TTempStream() override;
};

}  // namespace core
