/*
 * Keeps one journal file for each process and deals out its slots for notes on unfinished writes.
 * `Of` finds or makes the current journal under a process-wide mutex, while each journal guards
 * its slot states with a mutex of its own. A writer takes a slot, writes to it as its work
 * proceeds, and ends by freeing or keeping it. The destructor removes the file unless a slot is
 * still in use or kept.
 */
#include "host/files/native/note_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "host/process/loader_link.h"

namespace host {
namespace {

constexpr int kAttempts = 100;

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<NoteJournal>& Current() {
    static std::shared_ptr<NoteJournal> current;
    return current;
}

}  // namespace

std::shared_ptr<NoteJournal> NoteJournal::Of(const std::string& directory) {
    const std::scoped_lock lock(CurrentMutex());
    std::shared_ptr<NoteJournal>& current = Current();
    // A forked child has a copy of its parent's journal, which is the parent's to write.
    if (current && current->process_ == getpid() && current->directory_ == directory) return current;
    if ((mkdir(directory.c_str(), S_IRWXU) != 0 && errno != EEXIST) || !IsOwnDirectory(directory)) return nullptr;

    const std::string stem =
        directory + '/' + std::to_string(TheLoader().welcome.instance) + '-' + std::to_string(getpid()) + '-';
    // A name may be left over from an earlier process with the same number, so the last part
    // counts up from 0 to 99. An existing file is not adopted.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string path = stem + std::to_string(attempt);
        Descriptor file(TEMP_FAILURE_RETRY(
            open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR)));
        if (!file && errno == EEXIST) continue;
        if (!file) return nullptr;
        std::shared_ptr<NoteJournal> made(new NoteJournal(std::move(path), std::move(file)));
        made->process_ = getpid();
        made->directory_ = directory;
        // A journal for another directory, or a parent's, is dropped here and lives on while a
        // writer holds it.
        current = made;
        return made;
    }
    return nullptr;
}

// The destructor may run inside this call with the mutex held, so it must not take that mutex
// itself.
void NoteJournal::LetGo() {
    const std::scoped_lock lock(CurrentMutex());
    Current().reset();
}

NoteJournal::~NoteJournal() {
    // A forked child must not remove the file its parent is still using.
    if (process_ != getpid()) return;
    if (std::ranges::all_of(slots_, [](SlotState state) { return state == SlotState::Free; })) unlink(path_.c_str());
}

std::optional<std::size_t> NoteJournal::Take() {
    const std::scoped_lock lock(mutex_);
    const auto free = std::ranges::find(slots_, SlotState::Free);
    // The index is taken before `push_back`, which invalidates the iterator. Used, Free, Kept
    // gives slot 1; Used, Kept appends slot 2.
    const std::size_t slot = free - slots_.begin();
    if (free == slots_.end()) slots_.push_back(SlotState::Used);
    slots_[slot] = SlotState::Used;
    return slot;
}

// Fields end in a zero byte and a reader counts them, so that what an earlier, longer note left behind is never read.
void NoteJournal::Write(std::size_t slot, std::string_view note, bool sync) {
    if (note.size() > kSlotSize) return;
    // Slot 2 begins at byte 32768. No lock is needed while each slot has one holder, for notes do
    // not overlap.
    const auto offset = static_cast<off_t>(slot * kSlotSize);
    if (TEMP_FAILURE_RETRY(pwrite(file_.Get(), note.data(), note.size(), offset)) < 0) return;
    if (sync) fdatasync(file_.Get());
}

void NoteJournal::Free(std::size_t slot) {
    const std::scoped_lock lock(mutex_);
    // A zero byte at the front empties the first field. It is written before the slot is marked
    // free and under the lock, so it cannot wipe the note of the next taker.
    const char none = 0;
    (void)TEMP_FAILURE_RETRY(pwrite(file_.Get(), &none, 1, static_cast<off_t>(slot * kSlotSize)));
    slots_.at(slot) = SlotState::Free;
}

void NoteJournal::Keep(std::size_t slot) {
    const std::scoped_lock lock(mutex_);
    // `Take` passes over a kept slot, and the destructor leaves the file because of it.
    slots_.at(slot) = SlotState::Kept;
}

bool NoteJournal::IsOwnDirectory(const std::string& directory) {
    struct stat status {};
    // `lstat` does not follow a link, so a link to a directory is refused.
    return lstat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<NoteJournal::Owner> NoteJournal::OwnerOf(std::string_view name) {
    Owner owner;
    const auto number = [&name](auto& value) {
        // Nine digits stay below the limit of `int`, so `std::stoi` cannot overflow. "3-4711-0"
        // gives instance 3 and process 4711; "3" fails for want of a second number.
        constexpr std::size_t kLongestNumber = 9;
        const std::size_t end = std::min(name.find('-'), name.size());
        if (end == 0 || end > kLongestNumber ||
            name.substr(0, end).find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        value = static_cast<std::remove_reference_t<decltype(value)>>(std::stoi(std::string(name.substr(0, end))));
        name.remove_prefix(std::min(end + 1, name.size()));
        return true;
    };
    if (!number(owner.instance) || !number(owner.process)) return std::nullopt;
    return owner;
}

}  // namespace host
