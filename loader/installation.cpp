/*
 * Locates the installed files from the loader's own path and prepares the user's start directory.
 * Find supplies the library path, from which PrepareStartDirectory copies the defaults. It hands
 * the directory on through the environment, where programs started later inherit it.
 */
#include "loader/installation.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "loader/system.h"

namespace loader {
namespace {

constexpr char kStartVariable[] = "QV";
// While it is there, a default file that the user erased stays erased.
constexpr char kLaidMark[] = "/.defaults-laid";
// Not writable by others whatever the umask, since menus and associations are trusted only then.
constexpr unsigned kFileMode = 0644;

bool CopyMissing(const std::string& source, const std::string& target) {
    if (!IsDirectory(source)) {
        const auto contents = ReadFile(source);
        // A file that already exists counts as done, so an earlier partial copy does not make this
        // one fail.
        return contents && (CreateFile(target, *contents, kFileMode) || errno == EEXIST);
    }
    bool complete = MakeDirectories(target);
    for (const std::string& name : ListDirectory(source))
        complete &= CopyMissing(source + '/' + name, target + '/' + name);
    // A failure does not stop the remaining entries from being copied, but it makes the result
    // false at each level above.
    return complete;
}

std::string UsersDirectory() {
    std::string configuration = EnvironmentOr("XDG_CONFIG_HOME", "");
    // An unset or relative setting is ignored in favour of .config under HOME.
    if (!configuration.starts_with('/')) configuration = EnvironmentOr("HOME", "") + "/.config";
    return configuration + "/korvalith";
}

std::string Absolute(const std::string& path) {
    char resolved[PATH_MAX];
    // An empty path does not resolve and comes back empty, which the caller takes as unset.
    return !path.starts_with('/') && realpath(path.c_str(), resolved) ? resolved : path;
}

}  // namespace

std::optional<Installation> Installation::Find() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0) return std::nullopt;
    // readlink adds no terminating zero, so the length has to be passed.
    const std::string loader(self, static_cast<std::size_t>(length));
    const std::string prefix = ParentOf(ParentOf(loader));
    // /usr/bin/x gives the prefix /usr. For /bin/x the prefix is the root, which is dropped so
    // that the path does not start with two slashes.
    return Installation{loader, (prefix == "/" ? "" : prefix) + "/lib/korvalith"};
}

void PrepareStartDirectory(const Installation& installation) {
    // A relative QV would name another place after the first `cd`.
    std::string directory = Absolute(EnvironmentOr(kStartVariable, ""));
    if (directory.empty()) {
        directory = UsersDirectory();
        if (!MakeDirectories(directory)) ComplainWithReason("cannot create " + directory);
    }
    setenv(kStartVariable, directory.c_str(), 1);

    const std::string mark = directory + kLaidMark;
    if (access(mark.c_str(), F_OK) == 0 || !IsDirectory(directory)) return;
    // The mark is written only after a complete copy. After a failure the next start tries again
    // and fills in what is absent.
    if (CopyMissing(installation.library + "/defaults", directory)) CreateFile(mark, "", kFileMode);
}

}  // namespace loader
