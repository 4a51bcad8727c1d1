/*
 * Implements a regular host file over one descriptor, with positioned reads and writes that do not
 * depend on a shared file offset. `Open` looks at the file before and after opening it and records
 * its size and whether it has holes. `CopyFrom` uses that record to choose between recreating a
 * hole, a copy inside the kernel and the plain copy of the base class. Most failures pass through
 * `Failure`, which reads `errno`, so no other system call may come between.
 */
#include "host/files/native/native_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/errno_map.h"
#include "host/files/native/file_status.h"

namespace host {
namespace {

constexpr int FlagsFor(OpenMode mode) {
    // Should a FIFO or a terminal take the file's place after it was looked at, the call neither waits nor adopts it.
    constexpr int kAlways = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
        case OpenMode::Read: return kAlways | O_RDONLY;
        case OpenMode::ReadWrite: return kAlways | O_RDWR;
        case OpenMode::Create: return kAlways | O_RDWR | O_CREAT | O_TRUNC;
        // The remaining modes create exclusively and fail when the name is taken, even by a
        // dangling link.
        default: return kAlways | O_RDWR | O_CREAT | O_EXCL;
    }
}

// The read-only bit binds the superuser too.
bool Admits(const struct stat& status, OpenMode mode) {
    return S_ISREG(status.st_mode) && (mode == OpenMode::Read || (status.st_mode & S_IWUSR) != 0);
}

}  // namespace

Result<FilePtr> NativeFile::Open(const std::string& hostPath, OpenMode mode) {
    const int flags = FlagsFor(mode);

    // Merely opening a device can rewind a tape or hang up a line, so look first.
    struct stat status;
    // With `O_EXCL` no existing file can be opened, so there is nothing to look at. A failed
    // `stat` is passed over, since `open` will create the file or give the reason.
    if (!(flags & O_EXCL) && stat(hostPath.c_str(), &status) == 0 && !Admits(status, mode)) {
        return DosError::AccessDenied;
    }

    const bool isPrivate = mode == OpenMode::CreatePrivate || mode == OpenMode::CreateScratch;
    const mode_t rights = isPrivate ? S_IRUSR | S_IWUSR : DEFFILEMODE;
    Descriptor descriptor(TEMP_FAILURE_RETRY(open(hostPath.c_str(), flags, rights)));
    // With `O_CREAT` a missing file is no error, so ENOENT speaks of a missing directory on the
    // way.
    if (!descriptor) return errno == ENOENT && (flags & O_CREAT) ? DosError::PathNotFound : LastError();

    auto file = std::make_unique<NativeFile>(std::move(descriptor));
    if (!(flags & O_EXCL)) {
        // The name may have come to mean another file since the first look; this asks the
        // descriptor itself.
        if (fstat(file->Number(), &status) != 0) return LastError();
        if (!S_ISREG(status.st_mode)) return DosError::AccessDenied;
        file->sizeAtOpen_ = status.st_size;
        // One block of 4096 bytes under a size of 1 MiB means holes. A file with no blocks at all
        // may be small enough to be kept within its inode, so it counts as sparse only when larger
        // than `st_blksize`.
        file->isSparse_ =
            status.st_blocks > 0 ? status.st_blocks * S_BLKSIZE < status.st_size : status.st_size > status.st_blksize;
    }
    return FilePtr(std::move(file));
}

DosError NativeFile::Failure(DosError otherwise) const {
    if (!descriptor_) return DosError::NotOpen;
    // The descriptor is held, so EBADF means that it was opened without the access needed, as when
    // writing to a file opened for reading.
    return errno == EBADF ? DosError::AccessDenied : LastError(otherwise);
}

Result<std::size_t> NativeFile::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    // A single `pread` may return less than was asked, so a short result from this method means
    // the end of the file. An error discards the count of what was read before it.
    while (done < buffer.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(pread(Number(), &buffer[done], buffer.size() - done, position + done));
        if (count < 0) return Failure(DosError::ReadFault);
        if (count == 0) break;
        done += count;
    }
    return done;
}

Status NativeFile::WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(pwrite(Number(), bytes.data(), bytes.size(), position));
        if (count < 0) return Failure(DosError::WriteFault);
        // No progress without an error would otherwise repeat forever.
        if (count == 0) return DosError::DiskFull;
        bytes = bytes.subspan(count);
        position += count;
    }
    return {};
}

Status NativeFile::Truncate(std::int64_t size) {
    return TEMP_FAILURE_RETRY(ftruncate(Number(), size)) == 0 ? DosError::None : Failure(DosError::WriteFault);
}

// Needs a position below `sizeAtOpen_`, which `CopyFrom` checks. With data in the first 4096 bytes
// and again from 65536, position 0 gives 4096 bytes of data and position 4096 a hole of 61440.
// Where the seeks fail, the rest counts as data.
NativeFile::Extent NativeFile::ExtentAt(std::int64_t position) const {
    const Extent rest{sizeAtOpen_ - position, false};
    if (!isSparse_) return rest;

    off_t data = lseek(Number(), position, SEEK_DATA);
    // ENXIO says that no data follows, so the hole reaches to the end of the file.
    if (data < 0 && errno == ENXIO) data = lseek(Number(), 0, SEEK_END);
    if (data > position) return {data - position, true};
    const off_t hole = lseek(Number(), position, SEEK_HOLE);
    return hole > position ? Extent{hole - position, false} : rest;
}

CopyStep NativeFile::CopyFrom(File& source, std::int64_t from, std::int64_t to, std::int64_t limit) {
    const auto* native = dynamic_cast<NativeFile*>(&source);
    if (!native || from >= native->sizeAtOpen_) return File::CopyFrom(source, from, to, limit);

    const Extent extent = native->ExtentAt(from);
    if (extent.isHole) {
        // Lengthening the target leaves a hole there too. The copy has to run from front to back,
        // as this sets the size and would cut off whatever lay beyond. `limit` does not apply, for
        // no bytes are moved.
        const Status extended = Truncate(to + extent.length);
        return {.copied = extended ? extent.length : 0, .writeError = extended.Error()};
    }

    // Stopping where the data ends keeps the next hole from being copied as zeros.
    limit = std::min(limit, extent.length);
    if (kernelCopies_) {
        off64_t in = from;
        off64_t out = to;
        const ssize_t count = TEMP_FAILURE_RETRY(copy_file_range(native->Number(), &in, Number(), &out, limit, 0));
        if (count > 0) return {.copied = count};
        // Either the kernel cannot copy between these two, or one has failed; reading and writing will tell which.
        kernelCopies_ = false;
    }
    return File::CopyFrom(source, from, to, limit);
}

Result<FileInfo> NativeFile::Info() {
    if (!descriptor_) return DosError::NotOpen;
    return StatAt(Number(), "", Links::Follow);
}

Status NativeFile::SetMetadata(const FileInfo& original) {
    // Comes after the last write, which would set the modification time anew.
    if (futimens(Number(), TimesOf(original).data()) != 0) return Failure(DosError::WriteFault);
    if (original.permissions) return ApplyPermissions(Number(), "", FileKind::Regular, *original.permissions);

    // From a volume without modes comes an ordinary new file, however privately it was begun.
    const mode_t withheld = umask(0);
    // The mask can be read only by setting it, so it is put back at once. With 022 an ordinary
    // file gets 0644 and a read-only one 0444.
    umask(withheld);
    const mode_t mode = original.attr.Has(FileAttr::ReadOnly) ? DEFFILEMODE & ~S_IWUSR : DEFFILEMODE;
    return ApplyPermissions(Number(), "", FileKind::Regular, {mode & ~withheld, uid_t(-1), gid_t(-1)});
}

Status NativeFile::SetModified(FileTime time) {
    return futimens(Number(), OnlyModified(time).data()) == 0 ? DosError::None : Failure(DosError::WriteFault);
}

// The lock belongs to this opening of the file, so a second opening conflicts even within the same
// process. It does not wait.
Status NativeFile::Lock() {
    if (!descriptor_) return DosError::NotOpen;
    // Where the file system has no locks, nobody holds one.
    const bool held = flock(Number(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    return held ? DosError::SharingViolation : DosError::None;
}

Status NativeFile::Sync() {
    // EINVAL comes from file systems that have nothing to sync.
    if (TEMP_FAILURE_RETRY(fsync(Number())) == 0 || errno == EINVAL) return {};
    return Failure(DosError::WriteFault);
}

// The number is released before the result is known, so that the destructor cannot close it again
// after it has gone to another file.
Status NativeFile::Close() {
    if (!descriptor_) return DosError::NotOpen;
    // Linux has released the descriptor even when the call is interrupted.
    return close(descriptor_.Release()) == 0 || errno == EINTR ? DosError::None : LastError(DosError::WriteFault);
}

}  // namespace host
