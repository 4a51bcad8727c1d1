/*
 * Confines the calling process by rebuilding its view of the file systems in a mount namespace of
 * its own. Confine first cuts the tie to the host's mounts and gives the writable directory a
 * mount of its own. It then makes the other mounts read-only, lays the overlays on top and last
 * protects single files. The helpers report a failure as a text and success as an empty one, and
 * the first failure ends the work with the earlier steps still in force.
 */
#include "tests/support/e2e/confinement.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>

namespace test {
namespace {

std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes in a single call, because the kernel takes an id map in one write; a short write counts
// as failure.
bool WriteProcFile(const char* path, const std::string& text) {
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    const bool written = file >= 0 && write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (file >= 0) close(file);
    return written;
}

// Root may make a mount namespace outright; anyone else first makes a user namespace in which they keep their ids.
std::string EnterMountNamespace() {
    if (unshare(CLONE_NEWNS) == 0) return {};
    // The ids are read before the new user namespace exists, since inside it they show as the
    // overflow id until they are mapped.
    const std::string user = std::to_string(geteuid()), group = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Failed("no mount namespace");
    // The order matters: without privileges the kernel refuses a gid_map until setgroups is
    // denied. A map such as "1000 1000 1" maps that one id to itself.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", user + ' ' + user + " 1\n") ||
        !WriteProcFile("/proc/self/gid_map", group + ' ' + group + " 1\n")) {
        return Failed("no ids in the user namespace");
    }
    return {};
}

// The mount table writes a blank, a tab, a newline and a backslash as three octal digits.
std::string Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            // For example, "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            plain += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::vector<std::string> MountPoints() {
    std::vector<std::string> points;
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        // "36 35 98:0 /root /mnt/point rw,noatime ..." : the fifth field is where it is mounted.
        std::size_t from = 0;
        // Each pass steps behind the next blank; the sample line gives 3, 6, 11 and 17, where
        // "/mnt/point" begins.
        for (int field = 0; field < 4 && from != std::string::npos; ++field) from = line.find(' ', from) + 1;
        const std::size_t to = line.find(' ', from);
        if (from != 0 && to != std::string::npos) points.push_back(Unescaped(line.substr(from, to - from)));
    }
    return points;
}

// A common prefix is not enough: "/home/ab" starts with "/home/a" but does not lie in it, so a
// slash or the end must follow. The root needs its own case because its name already ends in that
// slash.
bool IsWithin(std::string_view path, std::string_view directory) {
    if (directory == "/") return true;
    return path.starts_with(directory) && (path.size() == directory.size() || path[directory.size()] == '/');
}

// A remount must keep the flags that a user namespace has locked, and may only add to them.
std::string MakeReadOnly(const std::string& point) {
    struct statvfs status {};
    if (statvfs(point.c_str(), &status) != 0) return {};  // Out of sight, so out of reach too.
    if (status.f_flag & ST_RDONLY) return {};
    constexpr std::array<std::pair<unsigned long, unsigned long>, 6> kKept{{{ST_NOSUID, MS_NOSUID},
                                                                            {ST_NODEV, MS_NODEV},
                                                                            {ST_NOEXEC, MS_NOEXEC},
                                                                            {ST_NOATIME, MS_NOATIME},
                                                                            {ST_NODIRATIME, MS_NODIRATIME},
                                                                            {ST_RELATIME, MS_RELATIME}}};
    // With MS_BIND the remount changes this one mount and not the file system behind it, which the
    // host goes on using.
    unsigned long flags = MS_BIND | MS_REMOUNT | MS_RDONLY;
    for (const auto& [held, kept] : kKept) flags |= status.f_flag & held ? kept : 0;
    if (mount(nullptr, point.c_str(), nullptr, flags, nullptr) != 0)
        return Failed("cannot make " + point + " read-only");
    return {};
}

// An overlay's layer needs a directory beside it for the kernel's own work.
std::string MountOverlay(const Confinement::Overlay& overlay) {
    // The kernel wants the layer and its work directory on the same file system, which a
    // neighbouring name provides. Directories left from an earlier run are accepted.
    const std::string work = overlay.layer + ".work";
    if (mkdir(overlay.layer.c_str(), 0700) != 0 && errno != EEXIST) return Failed("cannot make " + overlay.layer);
    if (mkdir(work.c_str(), 0700) != 0 && errno != EEXIST) return Failed("cannot make " + work);
    const std::string options = "lowerdir=" + overlay.hostDirectory + ",upperdir=" + overlay.layer + ",workdir=" + work;
    if (mount("overlay", overlay.hostDirectory.c_str(), "overlay", 0, options.c_str()) != 0) {
        return Failed("cannot lay a layer over " + overlay.hostDirectory);
    }
    return {};
}

}  // namespace

std::string Confine(const Confinement& confinement) {
    const std::string& directory = confinement.directory;
    if (std::string failure = EnterMountNamespace(); !failure.empty()) return failure;
    // Otherwise the mounts made below could spread back to the host through shared mount points.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Failed("cannot keep mounts private");

    const std::vector<std::string> points = MountPoints();
    // Binding the directory onto itself makes it a separate mount, which stays writable when the
    // mount around it turns read-only. This must come before the loop, since a bind mount takes
    // over the flags of its source.
    if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
        return Failed("cannot mount " + directory);
    }
    for (const std::string& point : points) {
        if (IsWithin(point, directory) || IsWithin(point, "/proc") || IsWithin(point, "/sys") ||
            IsWithin(point, "/dev")) {
            continue;
        }
        if (std::string failure = MakeReadOnly(point); !failure.empty()) return failure;
    }
    // The overlays come after the loop: each covers a directory that may now be read-only, and its
    // changes go to a layer in the directory that stayed writable.
    for (const Confinement::Overlay& overlay : confinement.overlays) {
        if (std::string failure = MountOverlay(overlay); !failure.empty()) return failure;
    }
    // Files come last because they may be visible through an overlay, which would cover a mount
    // made earlier. Binding a file onto itself gives MakeReadOnly a mount point to work on, and a
    // mount point cannot be erased from within its namespace.
    for (const std::string& file : confinement.readOnly) {
        if (mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0) return Failed("cannot mount " + file);
        if (std::string failure = MakeReadOnly(file); !failure.empty()) return failure;
    }
    return {};
}

}  // namespace test
