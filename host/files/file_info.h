#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "host/flags.h"

namespace host {

// The DOS attribute byte. On a host drive a name with a leading dot is hidden, a file without its owner's write bit is
// read-only, and whatever is not a directory has the archive bit.
enum class FileAttr : std::uint8_t {
    ReadOnly = 0x01,
    Hidden = 0x02,
    System = 0x04,
    VolumeId = 0x08,
    Directory = 0x10,  // also on a link to a directory, which Enter enters: a walk asks `FileKind` instead
    Archive = 0x20,
};
using FileAttrs = Flags<FileAttr>;

enum class FileKind : std::uint8_t {
    Regular,
    Directory,
    Link,
    Special,  // a FIFO, a socket or a device: listed, but never opened
};

// Whether a question about a symbolic link is about the link or about what it leads to.
enum class Links : std::uint8_t { Keep, Follow };

// A moment, counted from the start of 1970 UTC.
struct FileTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;

    auto operator<=>(const FileTime&) const = default;
};

// The packed DOS date (high word) and time in local time, clamped to the years 1980 to 2107.
std::uint32_t ToDosTime(FileTime time);
FileTime FromDosTime(std::uint32_t packed);

// What makes a file the same file under any name, on any drive.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    auto operator<=>(const FileId&) const = default;
};

// Who owns a file and who may use it.
struct Permissions {
    std::uint32_t mode = 0;
    std::uint32_t user = 0;
    std::uint32_t group = 0;

    bool operator==(const Permissions&) const = default;
};

struct FileInfo {
    FileKind kind = FileKind::Regular;
    FileAttrs attr;
    bool executable = false;  // a regular file with an execute bit, or a link to one
    bool mountPoint = false;
    std::int64_t size = 0;  // 0 for a directory
    FileTime modified;
    FileTime accessed;
    FileTime created;  // the last change of status, where the file system knows no better
    FileId id;
    std::uint32_t linkCount = 1;
    std::optional<Permissions> permissions;  // none on a volume that keeps none
};

}  // namespace host
