/*
 * Wraps POSIX calls on files, directories, the environment and exit statuses, turning failures
 * into false, an empty optional or an empty list. ComplainWithReason takes its text from errno, so
 * it must be called before anything else changes that. Removal goes depth first through open
 * directory descriptors, with RemoveEntry calling itself on what NamesIn lists.
 */
#include "loader/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/descriptor.h"

namespace loader {
namespace {

using host::Descriptor;

constexpr int kOpenDirectory = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::vector<std::string> NamesIn(int directory) {
    std::vector<std::string> names;
    // closedir closes the descriptor given to fdopendir, so the stream gets one of its own and the
    // caller's stays open. If openat fails, fdopendir fails on its -1 and the list is empty.
    DIR* stream = fdopendir(openat(directory, ".", kOpenDirectory));
    if (!stream) return names;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(stream);
    return names;
}

void RemoveEntry(int parent, const char* name, dev_t device) {
    struct stat info {};
    if (fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(info.st_mode)) {
        unlinkat(parent, name, 0);
        return;
    }
    if (info.st_dev != device) return;

    // Archives hold directories that nobody may write to.
    if ((info.st_mode & S_IRWXU) != S_IRWXU) fchmodat(parent, name, S_IRWXU, AT_SYMLINK_NOFOLLOW);
    const Descriptor directory(openat(parent, name, kOpenDirectory | O_NOFOLLOW));
    for (const std::string& inner : NamesIn(directory.Get())) RemoveEntry(directory.Get(), inner.c_str(), device);
    // Removes an empty directory alone. Errors on the way are passed over, so an entry that could
    // not be removed keeps its parent directories too.
    unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        // A write may take just a part: of 10 bytes, 4 written leave 6 for the next turn. A full
        // non-blocking descriptor is waited for, and an interrupted write is tried again.
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN) {
            pollfd room{descriptor, POLLOUT, 0};
            poll(&room, 1, -1);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

void Complain(std::string_view text) { WriteAll(STDERR_FILENO, "korvalith: " + std::string(text) + "\n"); }

void ComplainWithReason(std::string_view text) {
    // Read before the message is built, as that could change errno.
    const std::string reason = std::strerror(errno);
    Complain(std::string(text) + ": " + reason);
}

std::optional<std::string> ReadFile(const std::string& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return std::nullopt;
    std::string contents;
    char block[16 * 1024];
    while (const ssize_t count = read(file.Get(), block, sizeof block)) {
        if (count < 0) return std::nullopt;
        contents.append(block, static_cast<std::size_t>(count));
    }
    return contents;
}

bool CreateFile(const std::string& path, std::string_view contents, unsigned mode) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file < 0) return false;
    const bool written = WriteAll(file, contents);
    // close stands first so that it runs even after a failed write. Its own failure counts, as it
    // can report a late write error.
    if (close(file) == 0 && written) return true;

    // unlink may change errno, and the caller needs the first reason.
    const int reason = errno;
    unlink(path.c_str());
    errno = reason;
    return false;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> ListDirectory(const std::string& path) {
    return NamesIn(Descriptor(open(path.c_str(), kOpenDirectory)).Get());
}

bool MakeDirectories(const std::string& path) {
    if (IsDirectory(path)) return true;
    const std::string parent = ParentOf(path);
    // The recursion stops at "/" and ".", which ParentOf gives as their own parents. The second
    // IsDirectory accepts a directory that another process made in the meantime.
    return parent != path && MakeDirectories(parent) && (mkdir(path.c_str(), S_IRWXU) == 0 || IsDirectory(path));
}

void RemoveTree(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) RemoveEntry(AT_FDCWD, path.c_str(), info.st_dev);
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string EnvironmentOr(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    return std::string(value && *value ? value : fallback);
}

std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    // The type that exec takes lacks const, though it does not write to the strings. `texts` must
    // outlive the pointers unchanged.
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

int ExitCodeOf(int waitStatus) {
    // Meant for a process that has ended, not for one that is stopped. SIGKILL, which is 9, gives
    // 137.
    return WIFSIGNALED(waitStatus) ? kKilledBy + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
}

}  // namespace loader
