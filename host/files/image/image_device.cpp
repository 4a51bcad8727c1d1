/*
 * Opens a regular file, locks it and moves bytes at given positions. Size, write access and
 * identity are settled once, at opening. Reads and writes are checked against that size first,
 * then repeated until the whole span is served or an error ends them.
 */
#include "host/files/image/image_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/errno_map.h"

namespace host {
namespace {

// Subtracting after the first two tests cannot overflow, as `position + count` could. With size
// 1000, position 600 leaves 400 bytes, so a count of 401 is refused; a count of 0 at 1000 still
// fits.
bool Fits(std::int64_t position, std::size_t count, std::int64_t size) {
    return position >= 0 && position <= size && static_cast<std::uint64_t>(size - position) >= count;
}

}  // namespace

Result<ImageDevice> ImageDevice::Open(const std::string& hostPath) {
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    struct stat status;
    if (stat(hostPath.c_str(), &status) != 0) return errno == ENOENT ? DosError::NotReady : LastError();
    // Raw block devices are not offered, and a FIFO must not block the program.
    if (!S_ISREG(status.st_mode)) return DosError::AccessDenied;

    // The owner's write bit decides even where the process could write regardless, as root can.
    bool readOnly = (status.st_mode & S_IWUSR) == 0;
    Descriptor descriptor(open(hostPath.c_str(), kFlags | (readOnly ? O_RDONLY : O_RDWR)));
    if (!descriptor && !readOnly && (errno == EACCES || errno == EROFS)) {
        readOnly = true;
        descriptor = Descriptor(open(hostPath.c_str(), kFlags | O_RDONLY));
    }
    if (!descriptor) return LastError();
    // Read-only openers share the lock, a writer needs it alone, and nobody waits for it.
    if (flock(descriptor.Get(), (readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? DosError::SharingViolation : LastError();
    }
    // The path may have come to name another file since `stat`, so type, size and identity are
    // taken from the descriptor that is now locked.
    if (fstat(descriptor.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return DosError::AccessDenied;
    const FileId id{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return ImageDevice(std::move(descriptor), status.st_size, readOnly, id);
}

Status ImageDevice::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) const {
    if (!Fits(position, buffer.size(), size_)) return DosError::SeekFault;
    for (std::size_t done = 0; done < buffer.size();) {
        const ssize_t count = pread(descriptor_.Get(), buffer.data() + done, buffer.size() - done, position + done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return LastError(DosError::ReadFault);
        // Another program has cut the image.
        if (count == 0) return DosError::ReadFault;
        done += count;
    }
    return {};
}

// The range check is what keeps `pwrite` from extending the file. An error midway leaves the bytes
// before it written.
Status ImageDevice::WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) {
    if (readOnly_) return DosError::WriteProtected;
    if (!Fits(position, bytes.size(), size_)) return DosError::SeekFault;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = pwrite(descriptor_.Get(), bytes.data() + done, bytes.size() - done, position + done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return LastError(DosError::WriteFault);
        done += count;
    }
    return {};
}

Status ImageDevice::Sync() {
    if (readOnly_ || fdatasync(descriptor_.Get()) == 0) return {};
    return LastError(DosError::WriteFault);
}

}  // namespace host
