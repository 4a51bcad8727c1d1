#include "host/files/native/unfinished_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/descriptor.h"
#include "host/files/native/file_status.h"
#include "host/files/native/native_file.h"
#include "host/files/native/note_journal.h"
#include "host/process/instance_number.h"
#include "host/process/loader_link.h"

// A note fills a slot of its writer's journal with its fields, each ended by a zero byte:
//
//     "korvalith unfinished write 2", phase, time, target, its identity, scratch, its identity, copy, its identity
//
// The phase is "new" (only the scratch exists), "keeping" (a copy of the old contents is being made, and the target
// is untouched) or "overwriting" (the copy is whole, and the target is being written in place). The time is when the
// note was written, as the file system's own clock tells it. An identity is the device, the inode and the time of
// birth, so that a name that has since come to mean another file is left alone; a file that is noted only by its
// name is about to be made. A free slot begins with a zero byte.

namespace host {
namespace {

constexpr std::string_view kSignature = "korvalith unfinished write 2";
constexpr char kNew[] = "new";
constexpr char kKeeping[] = "keeping";
constexpr char kOverwriting[] = "overwriting";
constexpr std::size_t kFieldCount = 9;
constexpr std::size_t kComparedPiece = 1 << 16;

std::string& NotesDirectory() {
    static std::string directory;
    return directory;
}

struct Note {
    std::string phase;
    timespec noted{};
    std::string target;
    std::string targetId;
    std::string scratch;
    std::string scratchId;
    std::string copy;
    std::string copyId;
};

// With the time of birth where the file system keeps one, for an inode is soon given to the next new file.
std::string IdentityOf(int directory, const char* name, int flags) {
    struct statx status {};
    if (statx(directory, name, flags, STATX_INO | STATX_TYPE | STATX_BTIME, &status) != 0 || !S_ISREG(status.stx_mode))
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

// Only the program's own scratch files are ever removed: ".qv-*" of a replacement or a new file, a hidden "*.part" of
// a decoder, a splitter or a download, and "*.$LK" of a link copy.
bool IsScratch(const std::string& path) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    return name.starts_with(".qv-") || (name.starts_with('.') && name.ends_with(".part")) || name.ends_with(".$LK");
}

// A file noted only by its name was made after the note, if at all, and by the note's writer.
void RemoveIfSame(const std::string& path, const std::string& identity, const timespec& noted) {
    if (!IsScratch(path)) return;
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

// The number of an instance that has ended may be taken again only by a loader, so it is ours when we hold it.
bool OwnerRuns(const NoteJournal::Owner& owner) {
    if (owner.process == getpid()) return true;
    if (owner.instance > 0)
        return owner.instance != TheLoader().welcome.instance && InstanceNumber::IsLive(owner.instance);
    return kill(owner.process, 0) == 0 || errno == EPERM;
}

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

std::string TimeText(const timespec& time) { return std::to_string(time.tv_sec) + '.' + std::to_string(time.tv_nsec); }

std::optional<timespec> TimeOf(std::string_view text) {
    timespec time{};
    const char* end = text.data() + text.size();
    const auto seconds = std::from_chars(text.data(), end, time.tv_sec);
    if (seconds.ec != std::errc() || seconds.ptr == end || *seconds.ptr != '.') return std::nullopt;
    const auto nanoseconds = std::from_chars(seconds.ptr + 1, end, time.tv_nsec);
    if (nanoseconds.ec != std::errc() || nanoseconds.ptr != end) return std::nullopt;
    return time;
}

// The first fields of the slot; what follows them is left from an earlier note.
std::optional<Note> Parse(std::string_view slot) {
    std::vector<std::string> fields;
    for (std::size_t end; fields.size() < kFieldCount && (end = slot.find('\0')) != std::string_view::npos;
         slot.remove_prefix(end + 1)) {
        fields.emplace_back(slot.substr(0, end));
    }
    if (fields.size() != kFieldCount || fields[0] != kSignature) return std::nullopt;
    const auto noted = TimeOf(fields[2]);
    if (!noted) return std::nullopt;
    return Note{fields[1], *noted, fields[3], fields[4], fields[5], fields[6], fields[7], fields[8]};
}

std::int64_t SizeOf(int file) {
    struct stat status {};
    return fstat(file, &status) == 0 ? status.st_size : -1;
}

// Where the two files, alike from `position` on, first differ or end.
std::int64_t CommonRun(int first, int second, std::int64_t position) {
    std::array<char, kComparedPiece> one{};
    std::array<char, kComparedPiece> other{};
    for (;;) {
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
// it can leave is the new contents up to some point and the old ones after it; putting the old ones back the same way
// can leave them before that too. Anything else is somebody's change.
TargetState StateOf(int target, int scratch, int copy) {
    const std::int64_t size = SizeOf(target);
    const std::int64_t newSize = scratch >= 0 ? SizeOf(scratch) : -1;
    const std::int64_t oldSize = SizeOf(copy);
    if (size == newSize && CommonRun(target, scratch, 0) == size) return TargetState::Replaced;
    const std::int64_t putBack = CommonRun(target, copy, 0);
    const std::int64_t written = scratch >= 0 ? CommonRun(target, scratch, putBack) : putBack;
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
        RemoveIfSame(note.copy, note.copyId, note.noted);
        return std::nullopt;
    }
    LeftCopy left{.target = note.target, .copy = note.copy};
    if (state == TargetState::HalfWritten) {
        NativeFile written(std::move(target));
        NativeFile old(std::move(copy));
        left.putBack = OverwriteInPlace(written, old) && written.Close();
        if (left.putBack) {
            RemoveIfSame(note.copy, note.copyId, note.noted);
            left.copy.clear();
        }
    }
    return left;
}

std::optional<LeftCopy> Finish(const Note& note) {
    const timespec& noted = note.noted;
    std::optional<LeftCopy> left;
    if (note.phase == kOverwriting) {
        left = FinishOverwriting(note);
    } else if (note.phase == kKeeping) {
        RemoveIfSame(note.copy, note.copyId, noted);
    }
    RemoveIfSame(note.scratch, note.scratchId, noted);
    return left;
}

// Finishes the notes of a journal whose writer no longer runs, and clears each; the journal goes when all are clear.
void FinishJournal(const std::string& path, const std::string& wanted, std::vector<LeftCopy>& left) {
    const Descriptor file(TEMP_FAILURE_RETRY(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)));
    struct stat status {};
    if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) return;
    bool allClear = true;
    std::string slot(NoteJournal::kSlotSize, '\0');
    for (off_t offset = 0; offset < status.st_size; offset += NoteJournal::kSlotSize) {
        const ssize_t length = TEMP_FAILURE_RETRY(pread(file.Get(), slot.data(), slot.size(), offset));
        if (length <= 0) break;
        const auto note = Parse(std::string_view(slot).substr(0, length));
        if (!note) continue;
        if (!wanted.empty() && note->targetId != wanted) {
            allClear = false;
            continue;
        }
        if (auto finished = Finish(*note)) left.push_back(*std::move(finished));
        const char none = 0;
        (void)TEMP_FAILURE_RETRY(pwrite(file.Get(), &none, 1, offset));
    }
    if (allClear) unlink(path.c_str());
}

}  // namespace

void KeepUnfinishedWritesIn(std::string hostDirectory) {
    NoteJournal::LetGo();
    NotesDirectory() = std::move(hostDirectory);
}

UnfinishedWrite::UnfinishedWrite(std::string target) : phase_(kNew), target_(std::move(target)) {
    if (NotesDirectory().empty()) return;
    journal_ = NoteJournal::Of(NotesDirectory());
    if (journal_) slot_ = journal_->Take();
}

UnfinishedWrite::UnfinishedWrite(UnfinishedWrite&& other) noexcept
    : journal_(std::move(other.journal_)),
      slot_(std::exchange(other.slot_, std::nullopt)),
      phase_(std::move(other.phase_)),
      target_(std::move(other.target_)),
      scratch_(std::move(other.scratch_)),
      copy_(std::move(other.copy_)) {}

UnfinishedWrite::~UnfinishedWrite() { Done(); }

void UnfinishedWrite::Creating(const std::string& scratch) {
    scratch_ = scratch;
    Write(false);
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

void UnfinishedWrite::Done() {
    if (slot_) journal_->Free(*slot_);
    slot_.reset();
    journal_.reset();
}

void UnfinishedWrite::Abandon() {
    if (slot_) journal_->Keep(*slot_);
    slot_.reset();
    journal_.reset();
}

// Only a crash of the machine itself needs a note on the disk; a killed process leaves its writes to the kernel.
void UnfinishedWrite::Write(bool sync) {
    if (!slot_) return;
    std::string note;
    for (const std::string& field : {std::string(kSignature), phase_, TimeText(Now()), target_, IdentityOf(target_),
                                     scratch_, IdentityOf(scratch_), copy_, IdentityOf(copy_)}) {
        note += field;
        note += '\0';
    }
    journal_->Write(*slot_, note, sync);
}

std::vector<LeftCopy> FinishUnfinishedWrites(const std::string& onlyTarget) {
    const std::string& directory = NotesDirectory();
    std::vector<std::string> names;
    const bool trusted = !directory.empty() && NoteJournal::IsOwnDirectory(directory);
    if (DIR* opened = trusted ? opendir(directory.c_str()) : nullptr) {
        while (const dirent* entry = readdir(opened)) names.emplace_back(entry->d_name);
        closedir(opened);
    }

    // The file that is about to be opened, through its links: a write in place keeps its identity.
    const std::string wanted = onlyTarget.empty() ? std::string() : IdentityOf(AT_FDCWD, onlyTarget.c_str(), 0);
    std::vector<LeftCopy> left;
    if (!onlyTarget.empty() && wanted.empty()) return left;
    for (const std::string& name : names) {
        const auto owner = NoteJournal::OwnerOf(name);
        if (owner && !OwnerRuns(*owner)) FinishJournal(directory + '/' + name, wanted, left);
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
