#include "host/files/native/unfinished_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/descriptor.h"
#include "host/files/native/file_status.h"
#include "host/files/native/native_file.h"
#include "host/process/instance_number.h"
#include "host/process/loader_link.h"

// A note is a file named "<instance>-<process>-<serial>" that holds its fields, each ended by a zero byte:
//
//     "korvalith unfinished write 1", phase, target, its identity, scratch, its identity, copy, its identity
//
// The phase is "new" (only the scratch exists), "keeping" (a copy of the old contents is being made, and the target
// is untouched) or "overwriting" (the copy is whole, and the target is being written in place). An identity is the
// device, the inode and the time of birth, so that a name that has since come to mean another file is left alone. A
// note is written whole under the same name with ".part" added, then renamed into place.

namespace host {
namespace {

constexpr std::string_view kSignature = "korvalith unfinished write 1";
constexpr std::string_view kPartSuffix = ".part";
constexpr char kNew[] = "new";
constexpr char kKeeping[] = "keeping";
constexpr char kOverwriting[] = "overwriting";
constexpr std::size_t kFieldCount = 8;
constexpr std::size_t kLongestNote = 4 * 4096 + 256;
constexpr std::size_t kComparedPiece = 1 << 16;

std::string& NotesDirectory() {
    static std::string directory;
    return directory;
}

struct Note {
    std::string phase;
    std::string target;
    std::string targetId;
    std::string scratch;
    std::string scratchId;
    std::string copy;
    std::string copyId;
};

struct Owner {
    int instance = 0;
    pid_t process = 0;
};

// With the time of birth where the file system keeps one, for an inode is soon given to the next new file.
std::string IdentityOf(int directory, const char* name, int flags) {
    struct statx status {};
    if (statx(directory, name, flags | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_TYPE | STATX_BTIME, &status) != 0 ||
        !S_ISREG(status.stx_mode))
        return {};
    std::string identity =
        std::to_string(makedev(status.stx_dev_major, status.stx_dev_minor)) + ':' + std::to_string(status.stx_ino);
    if (status.stx_mask & STATX_BTIME)
        identity += ':' + std::to_string(status.stx_btime.tv_sec) + '.' + std::to_string(status.stx_btime.tv_nsec);
    return identity;
}

// Empty for a name that holds no regular file.
std::string IdentityOf(const std::string& path) {
    return path.empty() ? std::string() : IdentityOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}

bool NotBefore(const timespec& time, const timespec& other) {
    return time.tv_sec != other.tv_sec ? time.tv_sec > other.tv_sec : time.tv_nsec >= other.tv_nsec;
}

// A file noted only by its name was made after the note, if at all, and by the note's writer.
void RemoveIfSame(const std::string& path, const std::string& identity, const timespec& noted) {
    if (path.empty()) return;
    struct stat status {};
    const bool made = identity.empty() && lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                      status.st_uid == geteuid() && NotBefore(status.st_ctim, noted);
    if (made || (!identity.empty() && IdentityOf(path) == identity)) unlink(path.c_str());
}

// The file that the name held when it was noted, or none.
Descriptor OpenSame(const std::string& path, const std::string& identity, int access) {
    if (path.empty() || identity.empty()) return {};
    Descriptor file(TEMP_FAILURE_RETRY(open(path.c_str(), access | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)));
    if (!file || IdentityOf(file.Get(), "", AT_EMPTY_PATH) != identity) return {};
    return file;
}

std::optional<Owner> OwnerOf(std::string_view name) {
    Owner owner;
    const auto number = [&name](auto& value) {
        const std::size_t end = std::min(name.find('-'), name.size());
        if (end == 0 || name.substr(0, end).find_first_not_of("0123456789") != std::string_view::npos) return false;
        value = static_cast<std::remove_reference_t<decltype(value)>>(std::stoll(std::string(name.substr(0, end))));
        name.remove_prefix(std::min(end + 1, name.size()));
        return true;
    };
    if (!number(owner.instance) || !number(owner.process)) return std::nullopt;
    return owner;
}

// The number of an instance that has ended may be taken again only by a loader, so it is ours when we hold it.
bool OwnerRuns(const Owner& owner) {
    if (owner.process == getpid()) return true;
    if (owner.instance > 0)
        return owner.instance != TheLoader().welcome.instance && InstanceNumber::IsLive(owner.instance);
    return kill(owner.process, 0) == 0 || errno == EPERM;
}

std::optional<Note> Parse(std::string_view contents) {
    std::vector<std::string> fields;
    for (std::size_t end; (end = contents.find('\0')) != std::string_view::npos; contents.remove_prefix(end + 1)) {
        fields.emplace_back(contents.substr(0, end));
    }
    if (!contents.empty() || fields.size() != kFieldCount || fields[0] != kSignature) return std::nullopt;
    return Note{fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
}

struct NoteFile {
    std::string contents;
    timespec written{};
};

std::optional<NoteFile> ReadNote(const std::string& path) {
    const Descriptor file(TEMP_FAILURE_RETRY(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)));
    struct stat status {};
    if (!file || fstat(file.Get(), &status) != 0) return std::nullopt;
    std::string contents(kLongestNote, '\0');
    const ssize_t length = TEMP_FAILURE_RETRY(read(file.Get(), contents.data(), contents.size()));
    if (length < 0) return std::nullopt;
    contents.resize(length);
    return NoteFile{std::move(contents), status.st_mtim};
}

std::int64_t SizeOf(int file) {
    struct stat status {};
    return fstat(file, &status) == 0 ? status.st_size : -1;
}

// How many bytes from the start the two files share.
std::int64_t CommonStart(int first, int second) {
    std::array<char, kComparedPiece> one{};
    std::array<char, kComparedPiece> other{};
    for (std::int64_t position = 0;;) {
        const ssize_t a = TEMP_FAILURE_RETRY(pread(first, one.data(), one.size(), position));
        const ssize_t b = TEMP_FAILURE_RETRY(pread(second, other.data(), other.size(), position));
        const ssize_t both = std::min(a, b);
        if (both <= 0) return position;
        const auto differ = std::mismatch(one.begin(), one.begin() + both, other.begin());
        position += differ.first - one.begin();
        if (differ.first != one.begin() + both || a != b) return position;
    }
}

// Whether both hold the same bytes from `position` to their ends.
bool SameFrom(int first, int second, std::int64_t position) {
    std::array<char, kComparedPiece> one{};
    std::array<char, kComparedPiece> other{};
    for (;;) {
        const ssize_t a = TEMP_FAILURE_RETRY(pread(first, one.data(), one.size(), position));
        const ssize_t b = TEMP_FAILURE_RETRY(pread(second, other.data(), other.size(), position));
        if (a != b || a < 0) return false;
        if (a == 0) return true;
        if (!std::equal(one.begin(), one.begin() + a, other.begin())) return false;
        position += a;
    }
}

enum class TargetState : std::uint8_t { Replaced, HalfWritten, Changed };

// The write in place copies the new contents over the old from the start and cuts the file at the end, so all that
// it can leave is the new contents up to some point and the old ones after it. Anything else is somebody's change.
TargetState StateOf(int target, int scratch, int copy) {
    const std::int64_t size = SizeOf(target);
    const std::int64_t newSize = scratch >= 0 ? SizeOf(scratch) : -1;
    const std::int64_t oldSize = SizeOf(copy);
    const std::int64_t written = scratch >= 0 ? CommonStart(target, scratch) : 0;
    if (written == size && size == newSize) return TargetState::Replaced;
    if (size > oldSize) return written == size ? TargetState::HalfWritten : TargetState::Changed;
    if (size == oldSize) return SameFrom(target, copy, written) ? TargetState::HalfWritten : TargetState::Changed;
    return TargetState::Changed;
}

std::optional<LeftCopy> FinishOverwriting(const Note& note) {
    Descriptor copy = OpenSame(note.copy, note.copyId, O_RDONLY);
    // The target was not touched before its copy was whole, and without the copy there is nothing to put back.
    if (!copy) return std::nullopt;
    Descriptor target = OpenSame(note.target, note.targetId, O_RDWR);
    const Descriptor scratch = OpenSame(note.scratch, note.scratchId, O_RDONLY);

    const TargetState state = target ? StateOf(target.Get(), scratch.Get(), copy.Get()) : TargetState::Changed;
    if (state == TargetState::Replaced) {
        unlink(note.copy.c_str());
        return std::nullopt;
    }
    LeftCopy left{.target = note.target, .copy = note.copy};
    if (state == TargetState::HalfWritten) {
        NativeFile written(std::move(target));
        NativeFile old(std::move(copy));
        left.putBack = OverwriteInPlace(written, old) && written.Close();
        if (left.putBack) {
            unlink(note.copy.c_str());
            left.copy.clear();
        }
    }
    return left;
}

std::optional<LeftCopy> Finish(const Note& note, const timespec& noted) {
    std::optional<LeftCopy> left;
    if (note.phase == kOverwriting) {
        left = FinishOverwriting(note);
    } else if (note.phase == kKeeping) {
        RemoveIfSame(note.copy, note.copyId, noted);
    }
    RemoveIfSame(note.scratch, note.scratchId, noted);
    return left;
}

bool WriteWhole(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(file, bytes.data(), bytes.size()));
        if (written <= 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

void SyncDirectory(const std::string& directory) {
    const Descriptor opened(TEMP_FAILURE_RETRY(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (opened) fsync(opened.Get());
}

}  // namespace

void KeepUnfinishedWritesIn(std::string hostDirectory) { NotesDirectory() = std::move(hostDirectory); }

UnfinishedWrite::UnfinishedWrite(std::string target)
    : directory_(NotesDirectory()), phase_(kNew), target_(std::move(target)) {
    if (directory_.empty()) return;
    if (mkdir(directory_.c_str(), S_IRWXU) != 0 && errno != EEXIST) return;
    static std::atomic<unsigned> serial = 0;
    name_ = directory_ + '/' + std::to_string(TheLoader().welcome.instance) + '-' + std::to_string(getpid()) + '-' +
            std::to_string(++serial);
}

UnfinishedWrite::UnfinishedWrite(UnfinishedWrite&& other) noexcept
    : name_(std::exchange(other.name_, {})),
      directory_(std::move(other.directory_)),
      phase_(std::move(other.phase_)),
      target_(std::move(other.target_)),
      scratch_(std::move(other.scratch_)),
      copy_(std::move(other.copy_)) {}

void UnfinishedWrite::Creating(const std::string& scratch) {
    scratch_ = scratch;
    Write(false);
}

UnfinishedWrite::~UnfinishedWrite() { Done(); }

void UnfinishedWrite::Done() {
    if (!name_.empty()) unlink(name_.c_str());
    name_.clear();
}

void UnfinishedWrite::Keeping(const std::string& copy) {
    phase_ = kKeeping;
    copy_ = copy;
    Write(false);
}

void UnfinishedWrite::Overwriting() {
    phase_ = kOverwriting;
    Write(true);
}

// Only a crash of the machine itself needs a note on the disk; a killed process leaves its writes to the kernel.
void UnfinishedWrite::Write(bool sync) {
    if (name_.empty()) return;
    std::string contents;
    for (const std::string& field : {std::string(kSignature), phase_, target_, IdentityOf(target_), scratch_,
                                     IdentityOf(scratch_), copy_, IdentityOf(copy_)}) {
        contents += field;
        contents += '\0';
    }
    const std::string part = name_ + std::string(kPartSuffix);
    Descriptor file(TEMP_FAILURE_RETRY(
        open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR)));
    const bool written = file && WriteWhole(file.Get(), contents) && (!sync || fsync(file.Get()) == 0);
    file = Descriptor();
    if (!written || rename(part.c_str(), name_.c_str()) != 0) {
        unlink(part.c_str());
        return;
    }
    if (sync) SyncDirectory(directory_);
}

std::vector<LeftCopy> FinishUnfinishedWrites(const std::string& onlyTarget) {
    const std::string& directory = NotesDirectory();
    std::vector<std::string> names;
    if (DIR* opened = directory.empty() ? nullptr : opendir(directory.c_str())) {
        while (const dirent* entry = readdir(opened)) names.emplace_back(entry->d_name);
        closedir(opened);
    }

    // The file that is about to be opened, through its links: a write in place keeps its identity.
    const std::string wanted = onlyTarget.empty() ? std::string() : IdentityOf(AT_FDCWD, onlyTarget.c_str(), 0);
    std::vector<LeftCopy> left;
    if (!onlyTarget.empty() && wanted.empty()) return left;
    for (const std::string& name : names) {
        const auto owner = OwnerOf(name);
        if (!owner || OwnerRuns(*owner)) continue;
        const std::string path = directory + '/' + name;
        const auto file = name.ends_with(kPartSuffix) ? std::nullopt : ReadNote(path);
        const auto note = file ? Parse(file->contents) : std::nullopt;
        if (note && !wanted.empty() && note->targetId != wanted) continue;
        if (note) {
            if (auto finished = Finish(*note, file->written)) left.push_back(*std::move(finished));
        }
        unlink(path.c_str());
    }
    return left;
}

Status OverwriteInPlace(File& target, File& source) {
    constexpr std::int64_t kPiece = 1 << 20;
    for (std::int64_t position = 0;;) {
        const CopyStep step = target.File::CopyFrom(source, position, position, kPiece);
        if (step.readError != DosError::None) return step.readError;
        if (step.writeError != DosError::None) return step.writeError;
        position += step.copied;
        if (step.copied > 0) continue;

        if (Status cut = target.Truncate(position); !cut) return cut;
        return target.Sync();
    }
}

}  // namespace host
