/*
 * Serves a drive from a directory of the host. A program's path is first turned into a host path
 * below the root, then handed to a system call or to one of the helpers for files, listings and
 * status; `errno` becomes a DOS error on the way back. An empty path means the root, which may be
 * examined and listed but not erased, renamed or removed. No state is kept between calls but the
 * root, so each call sees the host's files as they are then.
 */
#include "host/files/native/directory_volume.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "host/descriptor.h"
#include "host/errno_map.h"
#include "host/files/native/directory_reader.h"
#include "host/files/native/file_status.h"
#include "host/files/native/file_system_info.h"
#include "host/files/native/native_file.h"
#include "host/files/native/replacement.h"
#include "host/files/native/scratch_file.h"
#include "host/files/native/whole_file.h"
#include "host/text/names.h"

namespace host {
namespace {

// For calls that make a name: what is missing then is its directory.
Status CheckedCreation(int result) { return result != 0 && errno == ENOENT ? DosError::PathNotFound : Checked(result); }

// On a file system that ignores case, the name that is in the way can be the file's own.
bool IsChangeOfCase(const std::string& from, const std::string& to) {
    if (from == to || strcasecmp(from.c_str(), to.c_str()) != 0) return false;
    const auto source = StatAt(AT_FDCWD, from.c_str(), Links::Keep);
    const auto target = StatAt(AT_FDCWD, to.c_str(), Links::Keep);
    // Equal identities alone do not prove one name, as "a" and "A" may be two hard links to a
    // file. A link count of 1 rules that out; directories have higher counts because of their
    // subdirectories, but no hard links of their own.
    return source && target && source->id == target->id &&
           (source->linkCount == 1 || source->kind == FileKind::Directory);
}

// The kernel's flag makes check and rename one step. The plain rename below is reached only when
// the flag is not supported or the name in the way may be the file's own.
Status RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) return LastError();

    // Network file systems lack the flag, and the best that can be done there is to look first.
    const DosError looked = errno == EEXIST ? DosError::None : StatAt(AT_FDCWD, to.c_str(), Links::Keep).Error();
    // Where case is ignored, renaming "readme" to "README" finds the target present, yet it is the
    // same file and the rename goes on.
    if (looked == DosError::None && !IsChangeOfCase(from, to)) return DosError::FileExists;
    if (looked != DosError::None && looked != DosError::FileNotFound) return looked;
    return Checked(rename(from.c_str(), to.c_str()));
}

}  // namespace

// Drops trailing slashes: "/mnt/c/" becomes "/mnt/c". For "/" nothing is found, `npos + 1` wraps
// to 0 and the root is empty.
DirectoryVolume::DirectoryVolume(std::string_view root) : root_(root.substr(0, root.find_last_not_of('/') + 1)) {}

std::string DirectoryVolume::Locate(std::string_view path) const {
    // With an empty root the line below is used instead, so that the result starts with a slash
    // and is not an empty string.
    if (path.empty() && !root_.empty()) return root_;
    return root_ + '/' + ToHostNames(path);
}

Result<FilePtr> DirectoryVolume::Open(std::string_view path, OpenMode mode) {
    switch (mode) {
        case OpenMode::Replace: return OpenReplacement(Locate(path));
        case OpenMode::CreateWhole: return OpenWhole(Locate(path));
        case OpenMode::ReplaceWhole: return OpenWhole(Locate(path), WholeFileWay::Best, WholeFilePlace::Replacing);
        case OpenMode::CreateScratch: return OpenScratch(Locate(path));
        // A mode without a case of its own ends up here, and so would a newly added one.
        default: return NativeFile::Open(Locate(path), mode);
    }
}

Result<FileInfo> DirectoryVolume::Info(std::string_view path, Links links) {
    const std::string hostPath = Locate(path);
    // The root is a directory and not hidden, whatever the host calls it.
    auto info = StatAt(AT_FDCWD, hostPath.c_str(), path.empty() ? Links::Follow : links);
    if (!info) return info;
    if (path.empty()) info->attr.Clear(FileAttr::Hidden);

    if (info->kind != FileKind::Directory) {
        info->mountPoint = false;
    } else if (!info->mountPoint) {
        // A directory whose parent lies on another device is a mount point. If the parent cannot
        // be examined, it counts as none.
        const auto parent = StatAt(AT_FDCWD, (hostPath + "/..").c_str(), Links::Follow);
        info->mountPoint = parent && parent->id.device != info->id.device;
    }
    return info;
}

Result<Listing> DirectoryVolume::List(std::string_view directory, ListDetail detail) {
    // The root gets no ".." entry, as on a DOS disk.
    return ReadDirectory(Locate(directory), detail, !directory.empty());
}

bool DirectoryVolume::CanList(std::string_view directory) {
    // The "/." makes the check fail for anything but a directory. Reading gives the names and
    // searching gives access to the entries, so both are asked for, with the effective user's
    // rights.
    return faccessat(AT_FDCWD, (Locate(directory) + "/.").c_str(), R_OK | X_OK, AT_EACCESS) == 0;
}

Status DirectoryVolume::Erase(std::string_view path, EraseMode mode) {
    if (path.empty()) return DosError::AccessDenied;
    const std::string hostPath = Locate(path);
    struct stat status;
    // `unlink` heeds the directory's permissions and not the file's, so the read-only bit has to
    // be tested here. `lstat` looks at a link itself, not at its target; if it fails, `unlink`
    // reports the error.
    if (mode == EraseMode::SpareReadOnly && lstat(hostPath.c_str(), &status) == 0 && !(status.st_mode & S_IWUSR)) {
        return DosError::AccessDenied;
    }
    return Checked(unlink(hostPath.c_str()));
}

Status DirectoryVolume::Rename(std::string_view path, Volume& target, std::string_view newPath, RenameMode mode) {
    if (path.empty() || newPath.empty()) return DosError::AccessDenied;
    // The target volume names the host path. One that has none cannot be reached by a host rename.
    const auto to = target.HostPath(newPath);
    if (!to) return DosError::OtherFileSystem;
    const std::string from = Locate(path);
    return mode == RenameMode::Replace ? Checked(rename(from.c_str(), to->c_str())) : RenameWithoutReplacing(from, *to);
}

Status DirectoryVolume::MakeDirectory(std::string_view path) {
    // The process's umask still takes its bits from this mode.
    return CheckedCreation(mkdir(Locate(path).c_str(), ACCESSPERMS));
}

Status DirectoryVolume::RemoveDirectory(std::string_view path) {
    if (path.empty()) return DosError::AccessDenied;
    if (rmdir(Locate(path).c_str()) == 0) return {};
    if (errno == EEXIST) return DosError::AccessDenied;
    return errno == ENOENT ? DosError::PathNotFound : LastError();
}

Status DirectoryVolume::SetAttributes(std::string_view path, FileAttrs attr) {
    const std::string hostPath = Locate(path);
    struct stat status;
    if (stat(hostPath.c_str(), &status) != 0) return LastError();
    // Only `ReadOnly` is stored, as the owner's write bit: 0644 becomes 0444 and back. The other
    // attributes are ignored without an error.
    const mode_t mode = attr.Has(FileAttr::ReadOnly) ? status.st_mode & ~S_IWUSR : status.st_mode | S_IWUSR;
    // Skipping an unchanged mode lets the call succeed on files that the user may not `chmod`.
    return mode == status.st_mode ? Status() : Checked(chmod(hostPath.c_str(), mode & ALLPERMS));
}

Status DirectoryVolume::SetModified(std::string_view path, FileTime time) {
    // Follows a link to its target, unlike `SetMetadata`, which stamps the link itself.
    return Checked(utimensat(AT_FDCWD, Locate(path).c_str(), OnlyModified(time).data(), 0));
}

Status DirectoryVolume::SetMetadata(std::string_view path, const FileInfo& original) {
    const std::string hostPath = Locate(path);
    const auto copy = StatAt(AT_FDCWD, hostPath.c_str(), Links::Keep);
    if (!copy) return copy.Error();
    if (utimensat(AT_FDCWD, hostPath.c_str(), TimesOf(original).data(), AT_SYMLINK_NOFOLLOW) != 0) return LastError();
    // A link's mode is all ones, and must not open up a file that was made of it.
    if (!original.permissions || original.kind != copy->kind) return {};
    return ApplyPermissions(AT_FDCWD, hostPath.c_str(), copy->kind, *original.permissions);
}

Result<VolumeInfo> DirectoryVolume::Describe(std::string_view path) { return DescribeFileSystem(Locate(path)); }

// Lists identities from the directory upwards. At the top ".." leads back to the same directory,
// and that repeated identity ends the walk: "/a/b" yields b, a and the host's root. `O_PATH` lets
// it pass directories that may be searched but not read.
Result<std::vector<FileId>> DirectoryVolume::Ancestry(std::string_view directory) {
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    Descriptor current(open(Locate(directory).c_str(), kFlags));
    if (!current) return LastError();

    std::vector<FileId> ancestry;
    for (; current; current = Descriptor(openat(current.Get(), "..", kFlags))) {
        const auto info = StatAt(current.Get(), "", Links::Follow);
        if (!info) return info.Error();
        if (!ancestry.empty() && ancestry.back() == info->id) break;
        ancestry.push_back(info->id);
    }
    return ancestry;
}

Result<std::string> DirectoryVolume::ReadLink(std::string_view path) {
    char contents[PATH_MAX];
    const ssize_t length = readlink(Locate(path).c_str(), contents, sizeof contents);
    if (length < 0) return LastError();
    // `readlink` writes no terminating zero, so the length has to be passed on.
    return std::string(contents, length);
}

Status DirectoryVolume::MakeLink(std::string_view path, std::string_view contents) {
    // The contents are stored as given, without conversion to host names, and need not lead
    // anywhere.
    return CheckedCreation(symlink(std::string(contents).c_str(), Locate(path).c_str()));
}

}  // namespace host
