#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "host/result.h"

namespace host {

// The largest diskette, 2.88M. No bigger file is ever formatted.
inline constexpr std::int64_t kLargestDiskette = 2949120;

// The disk in drive A: or B:, which is the image file mapped to the letter: formatting a track fills its place in the
// file, creating the file when it is missing, and verifying reads it back. A read-only file is write-protected.
class DisketteDrive {
public:
    virtual ~DisketteDrive() = default;

    virtual Status WriteTrack(std::int64_t offset, std::span<const std::uint8_t> bytes) = 0;
    virtual Status ReadTrack(std::int64_t offset, std::span<std::uint8_t> bytes) = 0;
    // Ends a format: the file takes the new disk's size and reaches the disk, and the letter shows the new disk.
    virtual Status Finish(std::int64_t size) = 0;
};

// The drive of a letter whose image is a regular file no larger than a diskette, or missing; `InvalidDrive` for a
// letter that maps a directory, `AccessDenied` for any other file.
Result<std::unique_ptr<DisketteDrive>> OpenDiskette(char letter);

// Tests put a drive with bad sectors in place; an empty function restores the real one.
using DisketteOpener = std::function<Result<std::unique_ptr<DisketteDrive>>(char letter)>;
void SubstituteDiskettes(DisketteOpener opener);

}  // namespace host
