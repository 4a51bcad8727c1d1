/*
 * Creates a new file under a given name and hands it out together with the journal note that
 * covers it.
 */
#include "host/files/native/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/errno_map.h"
#include "host/files/native/native_file.h"
#include "host/files/native/unfinished_writes.h"

namespace host {
namespace {

// `O_EXCL` makes `open` fail on a taken name, even a dangling link.
constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;

class NotedScratch final : public NativeFile {
public:
    NotedScratch(Descriptor descriptor, UnfinishedWrite note)
        : NativeFile(std::move(descriptor)), note_(std::move(note)) {}

private:
    // Lasts past `Close`, while the writer puts the file in place under its own name.
    UnfinishedWrite note_;
};

}  // namespace

Result<FilePtr> OpenScratch(const std::string& hostPath) {
    // Target and scratch are one path here, and the phase stays "new", so a later start only
    // removes the file, if `IsScratch` accepts its name.
    UnfinishedWrite note(hostPath);
    note.Creating(hostPath);
    Descriptor descriptor(TEMP_FAILURE_RETRY(open(hostPath.c_str(), kFlags, kPrivate)));
    // With `O_CREAT`, ENOENT means a missing directory; returning destroys the note, which frees
    // its slot.
    if (!descriptor) return errno == ENOENT ? DosError::PathNotFound : LastError();
    note.Made();
    return FilePtr(std::make_unique<NotedScratch>(std::move(descriptor), std::move(note)));
}

}  // namespace host
