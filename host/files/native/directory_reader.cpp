/*
 * Reads a host directory in batches of kernel records and turns them into one `Listing`. Each
 * batch is parsed by the calling thread and queued in a `StatPool`, whose threads fill in sizes,
 * times and attributes while reading goes on. At the end the caller helps to empty the queue,
 * waits for the threads and only then copies the batches out, in the order in which they were
 * read. Entries found to have disappeared meanwhile are left out.
 */
#include "host/files/native/directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "host/descriptor.h"
#include "host/errno_map.h"
#include "host/files/native/file_status.h"
#include "host/text/names.h"

namespace host {
namespace {

// Must stay small enough for the 16-bit `nameOffset`: the names of a batch take less room than the
// records that they came in, so offsets stay below 32768.
constexpr std::size_t kBatchBytes = 32 * 1024;
// Not counting the calling thread, which joins the work in `Finish`.
constexpr unsigned kMostStatThreads = 4;

struct Found {
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::uint16_t nameOffset = 0;
    FileAttrs attr;
    FileKind kind = FileKind::Regular;
    bool executable = false;
    bool mountPoint = false;
    bool needsStat = false;
    // Set when the entry was gone by the time it was examined; `Collect` then skips it.
    bool vanished = false;
};

// What one call to the kernel brought.
struct Batch {
    std::string names;  // each followed by a zero byte
    std::vector<Found> entries;
};

// Records vary in length, so `d_reclen` leads from one to the next.
Batch ParseBatch(const char* records, std::size_t length, ListDetail detail) {
    Batch batch;
    for (std::size_t at = 0; at < length;) {
        const auto* record = reinterpret_cast<const dirent64*>(records + at);
        const std::string_view name = records + at + offsetof(dirent64, d_name);
        const unsigned char type = record->d_type;
        at += record->d_reclen;
        if (name == "." || name == "..") continue;

        // This much stands even when the directory lets its names be read and nothing more.
        Found found{.nameOffset = static_cast<std::uint16_t>(batch.names.size()), .kind = KindOf(DTTOIF(type))};
        found.attr = type == DT_DIR ? FileAttr::Directory : FileAttr::Archive;
        found.attr.Set(FileAttr::Hidden, name.starts_with('.'));
        // Even a plain listing must examine links, whose directory and executable bits come from
        // the target, and entries whose type the file system does not tell.
        found.needsStat = detail == ListDetail::Full || type == DT_UNKNOWN || type == DT_LNK;
        batch.entries.push_back(found);
        // Copies the terminating zero too, so that an offset yields a C string: "ab" and "c" get
        // offsets 0 and 3.
        batch.names.append(name.data(), name.size() + 1);
    }
    return batch;
}

// Runs without the lock, since a batch is handed to one thread only.
void StatBatch(int directory, std::uint64_t device, Batch& batch) {
    for (Found& found : batch.entries) {
        if (!found.needsStat) continue;
        const auto info = StatAt(directory, &batch.names[found.nameOffset], Links::Keep);
        // Any other error keeps the entry, with what `ParseBatch` could tell from its name and
        // type.
        found.vanished = info.Error() == DosError::FileNotFound;
        if (!info) continue;
        found.size = info->size;
        found.modified = info->modified.seconds;
        found.attr = info->attr;
        found.kind = info->kind;
        found.executable = info->executable;
        // A subdirectory on another device than the listed directory has something mounted on it.
        found.mountPoint = info->kind == FileKind::Directory && (info->mountPoint || info->id.device != device);
    }
}

// Takes batches as they are read and has their entries examined meanwhile. A single batch needs no thread.
class StatPool {
public:
    StatPool(int directory, std::uint64_t device, bool mayUseThreads)
        : directory_(directory), device_(device), mostThreads_(mayUseThreads ? kMostStatThreads : 0) {}

    // Needed when reading fails before `Finish`: threads waiting for batches would otherwise never
    // end, and joining them would hang.
    ~StatPool() { Close(); }

    void Add(Batch batch) {
        {
            const std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        arrived_.notify_one();
        // Only the calling thread changes the size of either container, so it may read them here
        // without the lock. The second to fifth batches start a thread each, later ones none.
        if (batches_.size() > 1 && threads_.size() < mostThreads_) StartThread();
    }

    // The order matters. Without `Close` first, the caller's own `Work` would wait forever on an
    // empty queue; and the batches may be moved out only after `clear` has joined the threads
    // still writing to them.
    std::deque<Batch> Finish() {
        Close();
        Work(directory_);
        threads_.clear();
        return std::move(batches_);
    }

private:
    void StartThread() {
        // Signals are for the program's one thread; the new one inherits this mask.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        try {
            threads_.emplace_back([this] {
                // A descriptor of its own spares the threads contending for one reference count.
                const Descriptor own(openat(directory_, ".", O_PATH | O_CLOEXEC));
                Work(own ? own.Get() : directory_);
            });
        } catch (const std::system_error&) {
            // No further attempt is made; the threads already running and the caller do the work.
            mostThreads_ = 0;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        arrived_.notify_all();
    }

    // Null only once the pool is closed and the queue used up, so closing drops no batch. The
    // pointer survives later `Add` calls because `push_back` on a deque does not move its
    // elements.
    Batch* Take() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return closed_ || taken_ < batches_.size(); });
        return taken_ < batches_.size() ? &batches_[taken_++] : nullptr;
    }

    void Work(int directory) {
        while (Batch* batch = Take()) StatBatch(directory, device_, *batch);
    }

    int directory_;
    std::uint64_t device_;
    unsigned mostThreads_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Batch> batches_;
    // The index of the next batch to hand out, guarded by `mutex_`.
    std::size_t taken_ = 0;
    bool closed_ = false;
    // Declared last, so that it is destroyed and joined first, while the mutex and the queue still
    // exist.
    std::vector<std::jthread> threads_;
};

// The counts start at 1 and 2 to leave room for the ".." entry.
Listing Collect(std::deque<Batch> batches, const DirEntry* parent) {
    std::size_t entries = 1;
    std::size_t nameBytes = 2;
    for (const Batch& batch : batches) {
        entries += batch.entries.size();
        nameBytes += batch.names.size();
    }

    Listing listing;
    listing.Reserve(entries, nameBytes);
    if (parent) listing.Add(*parent);
    // Each batch is freed as soon as it is copied; `Add` keeps its own copy of the names.
    for (; !batches.empty(); batches.pop_front()) {
        const Batch& batch = batches.front();
        for (const Found& found : batch.entries) {
            if (found.vanished) continue;
            listing.Add({.name = ToProgramName(&batch.names[found.nameOffset]),
                         .size = found.size,
                         .modified = found.modified,
                         .attr = found.attr,
                         .kind = found.kind,
                         .executable = found.executable,
                         .mountPoint = found.mountPoint});
        }
    }
    return listing;
}

Result<Listing> ReadWholeDirectory(const std::string& hostPath, ListDetail detail, bool withParent) {
    const Descriptor directory(TEMP_FAILURE_RETRY(open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!directory) return errno == ENOENT ? DosError::PathNotFound : LastError(DosError::ReadFault);
    const auto self = StatAt(directory.Get(), "", Links::Follow);
    if (!self) return self.Error();

    // Declared after `directory`, so the pool's threads have ended before the descriptor closes,
    // also on an early return.
    StatPool pool(directory.Get(), self->id.device, detail == ListDetail::Full);
    // The spare room keeps a whole `dirent64` inside the buffer even where the last record is
    // shorter than that.
    alignas(dirent64) char records[kBatchBytes + sizeof(dirent64)];
    while (const ssize_t length = TEMP_FAILURE_RETRY(getdents64(directory.Get(), records, kBatchBytes))) {
        if (length < 0) return LastError(DosError::ReadFault);
        pool.Add(ParseBatch(records, length, detail));
    }

    // The ".." entry bears the time of the listed directory itself, not of its parent.
    const DirEntry parent{
        .name = "..", .modified = self->modified.seconds, .attr = FileAttr::Directory, .kind = FileKind::Directory};
    return Collect(pool.Finish(), withParent ? &parent : nullptr);
}

}  // namespace

// A directory too large for the memory that is left is an error like any other, which its reader reports.
Result<Listing> ReadDirectory(const std::string& hostPath, ListDetail detail, bool withParent) {
    try {
        return ReadWholeDirectory(hostPath, detail, withParent);
    } catch (const std::bad_alloc&) {
        return DosError::OutOfMemory;
    }
}

}  // namespace host
