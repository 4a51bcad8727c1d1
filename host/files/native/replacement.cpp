/*
 * Replaces a file's contents as a whole: writes go to a scratch file, and the target stays as it
 * was until `Close`. `OpenReplacement` finds the real target, checks that it may be written and
 * creates the scratch file, noting its name beforehand. `Close` then commits by renaming the
 * scratch file over the target, or by overwriting the target in place, with a backup, where a
 * rename would lose something. A failed write rules out the commit, and `Discard` clears up in
 * every case.
 */
#include "host/files/native/replacement.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "host/errno_map.h"
#include "host/files/native/file_status.h"
#include "host/files/native/native_file.h"
#include "host/files/native/unfinished_writes.h"

namespace host {
namespace {

constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;

struct Scratch {
    std::string path;
    Descriptor descriptor;
};

// Each name is noted before it is taken, so that a crash at any moment leaves nothing that the notes do not name.
using Announce = std::function<void(const std::string& path)>;

Result<Scratch> CreateScratch(const std::string& directory, const char* suffix, mode_t rights,
                              const Announce& announce = {}) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::uint32_t number = 0;
        // Without random bytes the process number plus the attempt still gives each try another
        // name.
        if (TEMP_FAILURE_RETRY(getrandom(&number, sizeof number, 0)) < 0) number = getpid() + attempt;
        std::string path = directory + "/.qv-" + std::to_string(number) + suffix;
        if (announce) announce(path);

        Descriptor descriptor(TEMP_FAILURE_RETRY(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, rights)));
        if (descriptor) return Scratch{std::move(path), std::move(descriptor)};
        // Only a name already taken is worth another try.
        if (errno != EEXIST) return errno == ENOENT ? DosError::PathNotFound : LastError();
    }
    return DosError::FileExists;
}

// Beside the file, or in the temporary directory when its own admits no new files.
Result<Scratch> CreatePrivateScratch(const std::string& target, const char* suffix, const Announce& announce) {
    // The scratch file is private from the start, as it may hold what the target's own mode keeps
    // from others. Only a refusal by the directory leads to the temporary one; a full disk, say,
    // is reported. `TMPDIR` counts only as an absolute path.
    auto scratch = CreateScratch(ParentOf(target), suffix, kPrivate, announce);
    if (scratch.Error() != DosError::AccessDenied && scratch.Error() != DosError::WriteProtected) return scratch;
    const char* temporary = std::getenv("TMPDIR");
    return CreateScratch(temporary && *temporary == '/' ? temporary : P_tmpdir, suffix, kPrivate, announce);
}

// Unlike `realpath`, this also finds where a dangling link would have its file.
Result<std::string> FollowLinks(std::string path) {
    constexpr int kMostLinks = 40;
    for (int step = 0; step < kMostLinks; ++step) {
        char contents[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), contents, sizeof contents);
        // `readlink` fails both on an ordinary file and on a missing one, and either ends the
        // search.
        if (length <= 0) return path;
        // A relative link starts from its own directory: "/a/link" holding "../b/f" becomes
        // "/a/../b/f". A ring of links runs out of steps and fails.
        path = (contents[0] == '/' ? "" : ParentOf(path) + '/') + std::string(contents, length);
    }
    return DosError::PathNotFound;
}

// Access control lists live here too. What may not be read or set is passed over.
void CopyExtendedAttributes(const std::string& original, int copy) {
    // The copy may have inherited a list from its directory that the original does not have.
    fremovexattr(copy, "system.posix_acl_access");
    std::vector<char> names(XATTR_LIST_MAX);
    std::vector<char> value(XATTR_SIZE_MAX);
    const ssize_t end = listxattr(original.c_str(), names.data(), names.size());
    // The names stand one after another, each ending in a zero byte: after "user.a" at 0 the next
    // begins at 7. A failed listing gives -1 and skips the loop.
    for (ssize_t at = 0; at < end; at += std::strlen(&names[at]) + 1) {
        const ssize_t length = getxattr(original.c_str(), &names[at], value.data(), value.size());
        if (length >= 0) fsetxattr(copy, &names[at], value.data(), length, 0);
    }
}

class Replacement : public NativeFile {
public:
    Replacement(Scratch scratch, std::string target, std::optional<FileInfo> old, UnfinishedWrite note)
        : NativeFile(std::move(scratch.descriptor)),
          scratchPath_(std::move(scratch.path)),
          target_(std::move(target)),
          old_(old),
          note_(std::move(note)) {}

    // Dropping the object without `Close` abandons the new contents and leaves the target alone.
    ~Replacement() override { Discard(); }

    Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override {
        return Noted(NativeFile::WriteAt(position, bytes));
    }

    Status Truncate(std::int64_t size) override { return Noted(NativeFile::Truncate(size)); }
    Status Sync() override { return Noted(NativeFile::Sync()); }

    Status Close() override {
        // After a first `Close` the path is empty whatever the outcome, so a second one commits
        // nothing.
        if (scratchPath_.empty()) return DosError::NotOpen;
        const Status status = written_ ? Commit() : written_;
        Discard();
        return status;
    }

private:
    // Contents with a piece missing must never take the old ones' place.
    Status Noted(Status status) {
        // The first failure stays, even when later writes succeed, and `Close` returns it.
        if (written_) written_ = status;
        return status;
    }

    Status Commit() {
        if (old_ && !BecomeLikeOld()) return WriteInPlace();
        // The contents must be on disk before the name points to them, or a crash could leave the
        // new name with incomplete data. The attributes are set earlier so that they are synced as
        // well.
        if (Status synced = Sync(); !synced) return synced;
        if (rename(scratchPath_.c_str(), target_.c_str()) != 0) {
            // A file that is a mount point of its own, or another's in a sticky directory, cannot be renamed over.
            return old_ && (errno == EBUSY || errno == EPERM) ? WriteInPlace() : LastError(DosError::WriteFault);
        }
        // The scratch name is gone now; an empty path tells `Discard` that there is nothing to
        // unlink.
        scratchPath_.clear();
        return {};
    }

    bool BecomeLikeOld() {
        // A rename would part the file from its other hard links, and it cannot cross from a
        // temporary directory on another file system.
        if (old_->linkCount > 1 || ParentOf(scratchPath_) != ParentOf(target_)) return false;
        const Permissions& wanted = *old_->permissions;
        CopyExtendedAttributes(target_, Number());
        // Follows the attributes, because setting an access control list can alter the mode.
        if (!ApplyPermissions(Number(), "", FileKind::Regular, wanted)) return false;
        const auto now = Info();
        // `ApplyPermissions` succeeds even when the owner was refused, so the result is read back.
        // If the old file belongs to user 1000 and the copy to 1001, the target is overwritten in
        // place and keeps its owner.
        return now && now->permissions == wanted;
    }

    Status WriteInPlace() {
        const auto target = NativeFile::Open(target_, OpenMode::ReadWrite);
        if (!target) return target.Error();
        auto scratch = CreatePrivateScratch(target_, ".old", [this](const std::string& path) { note_.Keeping(path); });
        if (!scratch) return scratch.Error();
        note_.Made();
        NativeFile backup(std::move(scratch->descriptor));

        // The old contents are saved in full before the first byte of the target changes. If that
        // fails, the target is still whole and only the backup is removed.
        Status status = OverwriteInPlace(backup, **target);
        if (status) {
            note_.Overwriting();
            status = OverwriteInPlace(**target, *this);
            // When the new contents fail to go in, the old ones are put back. If that fails too,
            // the return skips the `unlink` below, as the backup then holds the only full copy.
            // The caller gets the error of the first failure.
            if (!status && !OverwriteInPlace(**target, backup)) {
                note_.Abandon();
                return status;
            }
        }
        unlink(scratch->path.c_str());
        return status;
    }

    void Discard() {
        (void)NativeFile::Close();
        if (!scratchPath_.empty()) unlink(scratchPath_.c_str());
        scratchPath_.clear();
        // The note ends after the scratch file is gone, so a crash in between still finds it
        // named. After `Close` the destructor comes through here once more.
        note_.Done();
    }

    std::string scratchPath_;
    std::string target_;
    std::optional<FileInfo> old_;
    UnfinishedWrite note_;
    Status written_;
};

}  // namespace

Result<FilePtr> OpenReplacement(const std::string& hostPath) {
    // A rename replaces the name it is given, so without this a link would give way to a regular
    // file.
    const auto target = FollowLinks(hostPath);
    if (!target) return target.Error();

    const auto old = StatAt(AT_FDCWD, target->c_str(), Links::Follow);
    if (old) {
        if (old->kind != FileKind::Regular || old->attr.Has(FileAttr::ReadOnly)) return DosError::AccessDenied;
        // Renaming asks for rights to the directory, not to the file, so a file that the user may
        // not write has to be refused here.
        if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) return LastError();
    } else if (old.Error() != DosError::FileNotFound) {
        return old.Error();
    }

    UnfinishedWrite note(*target);
    const Announce creating = [&note](const std::string& path) { note.Creating(path); };
    // A new file has no old mode to take on later, so it starts with the ordinary one, less the
    // umask.
    auto scratch = old ? CreatePrivateScratch(*target, ".new", creating)
                       : CreateScratch(ParentOf(*target), ".new", DEFFILEMODE, creating);
    if (!scratch) return scratch.Error();
    note.Made();
    return FilePtr(std::make_unique<Replacement>(*std::move(scratch), *target, old ? std::optional(*old) : std::nullopt,
                                                 std::move(note)));
}

}  // namespace host
