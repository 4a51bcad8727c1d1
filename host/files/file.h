#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/files/file_info.h"
#include "host/result.h"

namespace host {

// Every mode but `Read` can both read and write, and is denied on a read-only file. Only regular files open, through
// links too; anything else is `AccessDenied` at once.
enum class OpenMode : std::uint8_t {
    Read,
    ReadWrite,      // an existing file
    Create,         // a new or emptied file
    CreateNew,      // `FileExists` when the name is taken, even by a dangling link
    CreatePrivate,  // like `CreateNew`, for its owner's eyes only: temporary files, and copies until `SetMetadata`
    Replace,        // starts empty, and takes the old contents' place only in a `Close` that succeeds
    // Like `CreatePrivate`, but the file takes its name only in a `Close` that succeeds, and never over another
    // file: `FileExists` then. Dropped before, it leaves nothing, even when the process is killed midway.
    CreateWhole,
    // Like `CreateWhole`, but in that `Close` the file also takes the place of a file that has the name; a link there
    // is replaced itself, never written through.
    ReplaceWhole,
    // Like `CreatePrivate`, for a scratch file that its writer puts in place when whole: until the file is dropped it
    // is noted, so that the next start removes what a writer that was killed left of it.
    CreateScratch,
};

// What one call of `File::CopyFrom` did. Nothing copied and no error means that the source is at its end.
struct CopyStep {
    std::int64_t copied = 0;
    DosError readError = DosError::None;
    DosError writeError = DosError::None;
};

// An open file. It has no position of its own and no buffer.
//
// Destroying it closes it without a word, and abandons a `Replace`, a `CreateWhole` or a `ReplaceWhole`; whoever wrote
// calls `Close` and tests the result.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    // Fills less than the buffer only at the end of the file.
    virtual Result<std::size_t> ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) = 0;
    // Writes everything or fails.
    virtual Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) = 0;
    // Cuts the file, or extends it with zeros.
    virtual Status Truncate(std::int64_t size) = 0;

    // Appends the next piece of `source`, which begins at `from`, to this file, which ends at `to`. It moves at most
    // `limit` bytes of data, but passes a hole of any length in one step and leaves it a hole.
    virtual CopyStep CopyFrom(File& source, std::int64_t from, std::int64_t to, std::int64_t limit);

    // As the file is now. An open file has no name, so `Hidden` may be missing.
    virtual Result<FileInfo> Info() = 0;
    // The size that opening it found, where the open looked; it spares a stream one more question to the host.
    virtual std::optional<std::int64_t> SizeWhenOpened() const { return std::nullopt; }
    // Gives the file the original's mode bits, times and, where allowed, owner. It comes after the last write.
    virtual Status SetMetadata(const FileInfo& original) = 0;
    virtual Status SetModified(FileTime time) = 0;

    // Takes an advisory lock until the file is closed; `SharingViolation` when somebody else holds it.
    virtual Status Lock() { return {}; }

    virtual Status Sync() = 0;
    // After it, whatever its result, every call answers `NotOpen`.
    virtual Status Close() = 0;
};

using FilePtr = std::unique_ptr<File>;

// Everything up to the end, whatever size the file claims.
Result<std::string> ReadAll(File& file);
// Writes the contents from the start and closes the file.
Status WriteAllAndClose(File& file, std::string_view contents);

}  // namespace host
