/*
 * Catches a file replacement halfway. A forked child overwrites a file of 'o' with 'n', while the
 * parent polls the file's bytes and kills the child once the start is new and the end still old.
 * As this hangs on timing, it is tried up to five times.
 */
#include "tests/support/host/interrupted_write.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "host/files/native/directory_volume.h"
#include "host/text/names.h"

namespace test {
namespace {

constexpr int kAttempts = 5;

void Fill(const std::string& path, char byte, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, byte);
}

char ByteAt(const std::string& path, std::size_t position) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char byte = 0;
    const bool read = pread(file, &byte, 1, static_cast<off_t>(position)) == 1;
    close(file);
    // The zero byte for a failed read equals neither 'n' nor 'o', so it counts as not yet written.
    return read ? byte : '\0';
}

}  // namespace

void RunAndKill(const std::function<void()>& writer, const std::function<bool()>& killNow) {
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        writer();
        // Leaves without the exit handlers and buffered output that were copied from the parent.
        _exit(0);
    }
    int status = 0;
    // Goes on after the kill until the child is reaped, so the file has no writer left on return.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (killNow()) kill(child, SIGKILL);
    }
}

bool Holds(const std::string& path, char first, char last) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char start = 0;
    char end = 0;
    const off_t size = lseek(file, 0, SEEK_END);
    // A file that is missing or empty fails the size test and holds nothing.
    const bool read = size > 0 && pread(file, &start, 1, 0) == 1 && pread(file, &end, 1, size - 1) == 1;
    close(file);
    return read && start == first && end == last;
}

bool KillWriteInPlaceMidway(const std::string& directory, const std::string& name, std::size_t size, std::size_t past) {
    const std::string path = directory + '/' + name;
    Fill(path, 'o', size);
    // A twin from an earlier run would make link fail.
    unlink((path + ".twin").c_str());
    if (link(path.c_str(), (path + ".twin").c_str()) != 0) return false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        RunAndKill(
            [&] {
                host::DirectoryVolume volume(directory);
                auto file = volume.Open(host::ToProgramName(name), host::OpenMode::Replace);
                if (file) (void)host::WriteAllAndClose(**file, std::string(size, 'n'));
            },
            [&] { return Holds(path, 'n', 'o') && ByteAt(path, past) == 'n'; });
        // Looked at again because the child may have written on between the last poll and its
        // death.
        if (Holds(path, 'n', 'o') && ByteAt(path, past) == 'n') return true;
        // Truncates and refills the same file, so the hard link stays for the next attempt.
        Fill(path, 'o', size);
    }
    return false;
}

}  // namespace test
