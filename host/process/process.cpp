/*
 * Sorts the command line into switches and files, with host paths turned into DOS ones, and
 * answers a few questions about the running process. ParseArguments asks the host's file system
 * what each argument is, so the result depends on which files exist and on the current directory
 * at the time of the call.
 */
#include "host/process/process.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "host/files/drives.h"
#include "host/text/names.h"

namespace host {
namespace {

constexpr std::size_t kSwitchLength = 2;

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow a final link, so a link whose target is gone still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

bool IsSwitch(const std::string& argument) {
    if (Exists(argument)) return false;
    const std::size_t lastSlash = argument.rfind('/');
    // "/s" has its last slash at 0 and is a switch unless "/s" exists. "/home/me/new.txt" is a
    // file as soon as "/home/me" exists, even if "new.txt" does not yet.
    return argument.starts_with('-') ||
           (argument.starts_with('/') && (lastSlash == 0 || !Exists(argument.substr(0, lastSlash))));
}

std::string ToDosPath(std::string_view path) {
    if (path.starts_with('/')) return TheDrives().Reach(path);
    // A host file that really bears such a name, backslash included, wins over the DOS reading.
    const bool isDosPath = HasDrive(path) && path.substr(2).starts_with('\\') && !Exists(std::string(path));
    if (!isDosPath) return ToProgramNames(path);

    std::string names(path.substr(2));
    for (char& c : names) c = c == '\\' ? '/' : c;
    return std::string(path.substr(0, 2)) + ToProgramNames(names);
}

}  // namespace

Arguments ParseArguments(std::span<const char* const> arguments) {
    Arguments parsed;
    for (const std::string argument : arguments) {
        if (argument.empty()) continue;
        if (!IsSwitch(argument)) {
            parsed.files.push_back(TheDrives().Expand(ToDosPath(argument)));
        } else if (argument.size() >= kSwitchLength) {
            // "-d/home/me" becomes "-d" followed by the DOS path of "/home/me". A lone "-" that
            // names no file is too short and is dropped.
            parsed.switches.push_back(argument.substr(0, kSwitchLength) + ToDosPath(argument.substr(kSwitchLength)));
        }
    }
    return parsed;
}

std::string ExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator, so its count sets the length; a failure gives an empty string.
    return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string ExecutableDirectory() {
    const std::string file = ExecutablePath();
    return file.substr(0, file.rfind('/'));
}

// The added "/." resolves only through a directory, which rules out plain files and follows links
// to directories.
bool IsHostDirectory(const std::string& hostPath) { return hostPath.starts_with('/') && Exists(hostPath + "/."); }

std::uint32_t CurrentUser() { return geteuid(); }

void Halt(int exitCode) {
    // _exit does not flush stdio's buffers, so unwritten output would be lost without this.
    std::fflush(nullptr);
    _exit(exitCode);
}

}  // namespace host
