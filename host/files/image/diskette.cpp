/*
 * Formats and verifies a floppy by writing and reading the image file that a drive letter is
 * mounted on. OpenDiskette finds the file through the letter's FatVolume, checks that it is
 * missing or a regular, writable file of diskette size, and hands an open descriptor to an
 * ImageDiskette. Tracks then go straight to the file at byte offsets, past the volume that is
 * still mounted. Finish sets the length, forces the file to the disk, closes it and mounts a new
 * volume, so it must come last: no track can be moved after it.
 */
#include "host/files/image/diskette.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/errno_map.h"
#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"

namespace host {
namespace {

// The static starts out empty, and an empty opener means the real image drive.
DisketteOpener& Substitute() {
    static DisketteOpener opener;
    return opener;
}

class ImageDiskette final : public DisketteDrive {
public:
    ImageDiskette(char letter, std::string path, int descriptor)
        : letter_(letter), path_(std::move(path)), descriptor_(descriptor) {}
    ~ImageDiskette() override {
        // Finish leaves -1 here, so that a finished format is not closed twice.
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    Status WriteTrack(std::int64_t offset, std::span<const std::uint8_t> bytes) override {
        // A track may end exactly at 2949120; one byte more is refused before anything is written.
        if (offset < 0 || offset + std::ssize(bytes) > kLargestDiskette) return DosError::SeekFault;
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                                             static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return written < 0 ? FromErrno(errno, DosError::WriteFault) : DosError::WriteFault;
            done += static_cast<std::size_t>(written);
        }
        return {};
    }

    Status ReadTrack(std::int64_t offset, std::span<std::uint8_t> bytes) override {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t got = ::pread(descriptor_, bytes.data() + done, bytes.size() - done,
                                        static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
            if (got < 0 && errno == EINTR) continue;
            // Zero bytes mean that the file ends inside the track, which is told apart from a
            // failed read.
            if (got <= 0) return got < 0 ? FromErrno(errno, DosError::ReadFault) : DosError::SeekFault;
            done += static_cast<std::size_t>(got);
        }
        return {};
    }

    Status Finish(std::int64_t size) override {
        if (size <= 0 || size > kLargestDiskette) return DosError::SeekFault;
        if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0 || ::fsync(descriptor_) != 0) {
            return FromErrno(errno, DosError::WriteFault);
        }
        const int descriptor = descriptor_;
        // Cleared before the close, so that the destructor leaves the descriptor alone even if the
        // close fails.
        descriptor_ = -1;
        if (::close(descriptor) != 0) return FromErrno(errno, DosError::WriteFault);
        // The old volume knew the old disk.
        TheDrives().Mount(letter_, std::make_shared<FatVolume>(path_));
        return {};
    }

private:
    char letter_;
    std::string path_;
    int descriptor_;
};

}  // namespace

Result<std::unique_ptr<DisketteDrive>> OpenDiskette(char letter) {
    if (Substitute()) return Substitute()(letter);
    // Any volume other than a FatVolume gives null here.
    const auto image = std::dynamic_pointer_cast<FatVolume>(TheDrives().VolumeOf(letter));
    if (!image) return DosError::InvalidDrive;
    const std::string& path = image->HostPath();
    struct stat status;
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode) || status.st_size > kLargestDiskette) return DosError::AccessDenied;
        // The mode bit is looked at because a privileged user could open a read-only file for
        // writing.
        if (!(status.st_mode & S_IWUSR)) return DosError::WriteProtected;
    } else if (errno != ENOENT) {
        // Only a missing file goes on, to be created below.
        return FromErrno(errno);
    }
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) return errno == EACCES || errno == EROFS ? DosError::WriteProtected : FromErrno(errno);
    return std::unique_ptr<DisketteDrive>(new ImageDiskette(letter, path, descriptor));
}

void SubstituteDiskettes(DisketteOpener opener) { Substitute() = std::move(opener); }

}  // namespace host
