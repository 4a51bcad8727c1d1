#include "host/files/native/whole_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "host/errno_map.h"
#include "host/files/native/file_status.h"
#include "host/files/native/native_file.h"
#include "host/files/native/unfinished_writes.h"

namespace host {
namespace {

// Private until `SetMetadata` gives the file its mode.
constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;
constexpr int kFlags = O_RDWR | O_CLOEXEC;
constexpr int kAttempts = 100;
constexpr const char* kOpenFiles = "/proc/self/fd/";

// A name that is taken, even by a dangling link, or a directory on the way that is missing.
Status CheckFree(const std::string& path) {
    struct stat status;
    if (fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return DosError::FileExists;
    if (errno == ENOENT) return {};
    return LastError();
}

DosError FromCreation() { return errno == ENOENT ? DosError::PathNotFound : LastError(); }

// Gives an open file without a name its first one. Naming the descriptor itself is the quicker way, but it needs a
// capability that few users have; its entry in /proc serves everybody.
Status LinkAnonymous(int descriptor, const std::string& target) {
    static bool byDescriptor = true;
    if (byDescriptor) {
        if (linkat(descriptor, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return {};
        if (errno != ENOENT && errno != EPERM) return FromCreation();
        byDescriptor = false;
    }
    const std::string self = kOpenFiles + std::to_string(descriptor);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
    return FromCreation();
}

Status RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return LastError();
    // Where renames cannot refuse to replace, a second name can, and then the first goes.
    if (link(from.c_str(), to.c_str()) != 0) return LastError();
    unlink(from.c_str());
    return {};
}

class WholeFile final : public NativeFile {
public:
    WholeFile(Descriptor descriptor, std::string target, std::string scratch,
              std::optional<UnfinishedWrite> note = std::nullopt)
        : NativeFile(std::move(descriptor)),
          target_(std::move(target)),
          scratch_(std::move(scratch)),
          note_(std::move(note)) {}

    ~WholeFile() override { Discard(); }

    Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override {
        return Noted(NativeFile::WriteAt(position, bytes));
    }
    Status Truncate(std::int64_t size) override { return Noted(NativeFile::Truncate(size)); }
    CopyStep CopyFrom(File& source, std::int64_t from, std::int64_t to, std::int64_t limit) override {
        const CopyStep step = NativeFile::CopyFrom(source, from, to, limit);
        if (step.writeError != DosError::None) (void)Noted(step.writeError);
        return step;
    }
    Status Sync() override {
        synced_ = true;
        return Noted(NativeFile::Sync());
    }

    Status Close() override {
        if (closed_) return DosError::NotOpen;
        Status status = written_;
        if (status) status = scratch_.empty() ? LinkAnonymous(Number(), target_) : Place();
        // Once named, a file that was synced keeps its name through a crash too.
        if (status && synced_) SyncDirectory();
        const Status closed = NativeFile::Close();
        closed_ = true;
        if (status && !closed) unlink(target_.c_str());
        if (!status) Discard();
        return status ? closed : status;
    }

private:
    // Contents with a piece missing must never take the name.
    Status Noted(Status status) {
        if (written_) written_ = status;
        return status;
    }

    Status Place() {
        const Status placed = RenameWithoutReplacing(scratch_, target_);
        if (placed) scratch_.clear();
        return placed;
    }

    void SyncDirectory() const {
        const int directory = open(ParentOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0) return;
        fsync(directory);
        close(directory);
    }

    void Discard() {
        if (!closed_) (void)NativeFile::Close();
        closed_ = true;
        if (!scratch_.empty()) unlink(scratch_.c_str());
        scratch_.clear();
        if (note_) note_->Done();
    }

    std::string target_;
    std::string scratch_;                  // empty while the file has no name
    std::optional<UnfinishedWrite> note_;  // of the hidden sibling, for the next start to remove it after a kill
    Status written_;
    bool synced_ = false;
    bool closed_ = false;
};

// A hidden sibling, for file systems that cannot hold a file without a name.
Result<FilePtr> OpenBeside(const std::string& target) {
    const std::string directory = ParentOf(target);
    UnfinishedWrite note(target);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::uint32_t number = 0;
        if (TEMP_FAILURE_RETRY(getrandom(&number, sizeof number, 0)) < 0) number = getpid() + attempt;
        std::string scratch = directory + "/.qv-" + std::to_string(number) + ".new";
        note.Creating(scratch);
        Descriptor descriptor(TEMP_FAILURE_RETRY(open(scratch.c_str(), kFlags | O_CREAT | O_EXCL, kPrivate)));
        if (descriptor) {
            note.Made();
            return FilePtr(
                std::make_unique<WholeFile>(std::move(descriptor), target, std::move(scratch), std::move(note)));
        }
        if (errno != EEXIST) return FromCreation();
    }
    return DosError::FileExists;
}

}  // namespace

Result<FilePtr> OpenWhole(const std::string& hostPath, WholeFileWay way) {
    if (Status free = CheckFree(hostPath); !free) return free.Error();
    static const bool canName = access(kOpenFiles, X_OK) == 0;
    if (canName && way == WholeFileWay::Best) {
        Descriptor descriptor(TEMP_FAILURE_RETRY(open(ParentOf(hostPath).c_str(), kFlags | O_TMPFILE, kPrivate)));
        if (descriptor) return FilePtr(std::make_unique<WholeFile>(std::move(descriptor), hostPath, std::string()));
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return FromCreation();
    }
    return OpenBeside(hostPath);
}

}  // namespace host
