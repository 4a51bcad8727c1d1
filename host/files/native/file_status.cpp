/*
 * Reads the state of a file into a `FileInfo` and carries times, owner and mode back onto a file.
 * `StatAt` takes one look through `StatOnce`, and a second one through a link when the link itself
 * was asked for. The small converters shape values for `utimensat` and its kin. `ApplyPermissions`
 * settles the owner first and the mode last, because what became of the owner decides which mode
 * bits remain.
 */
#include "host/files/native/file_status.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/errno_map.h"

namespace host {
namespace {

FileTime ToFileTime(const statx_timestamp& time) { return {time.tv_sec, time.tv_nsec}; }

timespec ToTimespec(FileTime time) { return {time.seconds, time.nanoseconds}; }

bool IsHidden(const char* path) {
    const char* slash = std::strrchr(path, '/');
    // "/home/.profile" is hidden, "/home/.d/a" is not, for the last component decides. The empty
    // name of an open file counts as visible.
    return (slash ? slash[1] : path[0]) == '.';
}

Result<FileInfo> StatOnce(int directory, const char* name, int flags) {
    struct statx status;
    flags |= AT_NO_AUTOMOUNT | (*name == '\0' ? AT_EMPTY_PATH : 0);
    while (statx(directory, name, flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        if (errno != EINTR) return LastError(DosError::ReadFault);
    }

    FileInfo info{.kind = KindOf(status.stx_mode)};
    const bool isDirectory = info.kind == FileKind::Directory;
    info.attr = isDirectory ? FileAttr::Directory : FileAttr::Archive;
    // The owner's write bit alone decides: 0444 and 0466 are read-only, 0644 is not.
    info.attr.Set(FileAttr::ReadOnly, (status.stx_mode & S_IWUSR) == 0);
    info.attr.Set(FileAttr::Hidden, IsHidden(name));
    info.executable = info.kind == FileKind::Regular && (status.stx_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    info.mountPoint = (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    info.size = isDirectory ? 0 : static_cast<std::int64_t>(status.stx_size);
    info.modified = ToFileTime(status.stx_mtime);
    info.accessed = ToFileTime(status.stx_atime);
    // A file system that records no birth time leaves its bit out of `stx_mask`; the time of the
    // last status change stands in.
    info.created = ToFileTime(status.stx_mask & STATX_BTIME ? status.stx_btime : status.stx_ctime);
    info.id = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
    info.linkCount = status.stx_nlink;
    info.permissions = Permissions{status.stx_mode & mode_t{ALLPERMS}, status.stx_uid, status.stx_gid};
    return info;
}

}  // namespace

Result<FileInfo> StatAt(int directory, const char* name, Links links) {
    auto info = StatOnce(directory, name, links == Links::Keep ? AT_SYMLINK_NOFOLLOW : 0);
    if (!info || info->kind != FileKind::Link) return info;

    // A link keeps its own size, times and permissions and borrows from its target what tells a
    // program or a directory apart. When the target is missing the second look fails, and the link
    // is reported as first seen.
    if (const auto target = StatOnce(directory, name, 0)) {
        info->executable = target->executable;
        info->attr.Set(FileAttr::Directory, target->kind == FileKind::Directory);
        info->attr.Set(FileAttr::Archive, target->kind != FileKind::Directory);
    }
    return info;
}

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    return S_ISLNK(mode) ? FileKind::Link : FileKind::Special;
}

std::string ParentOf(const std::string& hostPath) {
    // "/a/b" gives "/a". For "/a" the slash is at 0, and the minimum of 1 keeps it, giving "/".
    return hostPath.substr(0, std::max<std::size_t>(hostPath.rfind('/'), 1));
}

Status Checked(int result) { return result == 0 ? DosError::None : LastError(); }

TimePair TimesOf(const FileInfo& original) { return {ToTimespec(original.accessed), ToTimespec(original.modified)}; }

TimePair OnlyModified(FileTime time) { return {timespec{0, UTIME_OMIT}, ToTimespec(time)}; }

Status ApplyPermissions(int directory, const char* name, FileKind kind, const Permissions& permissions) {
    const bool isOpen = *name == '\0';
    const auto setOwner = [&](uid_t user, gid_t group) {
        return fchownat(directory, name, user, group, isOpen ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW) == 0;
    };

    mode_t mode = permissions.mode;
    // When both cannot be set together, each is tried alone, -1 leaving the other as it is. With
    // 06755, a refused owner and an accepted group, 02755 remains. The mode has to follow, as a
    // change of owner can clear set-ID bits.
    if (!setOwner(permissions.user, permissions.group)) {
        if (!setOwner(permissions.user, -1)) mode &= ~S_ISUID;
        if (!setOwner(-1, permissions.group)) mode &= ~S_ISGID;
    }
    // `fchmodat` without flags follows links, so going on would change the target's mode.
    if (kind == FileKind::Link) return {};

    if ((isOpen ? fchmod(directory, mode) : fchmodat(directory, name, mode, 0)) == 0) return {};
    // File systems that keep no modes, such as FAT, refuse; the copy is none the worse.
    return errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS ? DosError::None : LastError();
}

}  // namespace host
