/*
 * Reads and writes one open file of a FAT image through the list of clusters that it holds, while
 * its size and directory entry wait in memory. Data goes to the clusters at once, after Reserve
 * has lengthened the chain; the table and the entry follow in Flush, which Sync, Close and the
 * destructor share. A replacement gets its entry, and gives up the old clusters, only in Flush.
 * The public operations take the image's lock, and the private helpers count on their caller
 * holding it. Once closed, the file answers NotOpen.
 */
#include "host/files/image/fat_file.h"

#include <algorithm>

#include "host/files/image/fat_bytes.h"

namespace host::fat {
namespace {

// The most that the 32-bit size field of a directory entry can hold.
constexpr std::int64_t kMaxFileSize = 0xFFFFFFFF;
constexpr FileAttrs kSettableAttrs{FileAttr::ReadOnly, FileAttr::Hidden, FileAttr::System, FileAttr::Archive};

}  // namespace

// The size is read from `file_`, since `opening` has been moved from, so `file_` must stay
// declared before `size_`. NoteOpened is answered by one NoteClosed, in Close or in the
// destructor.
FatFile::FatFile(std::shared_ptr<FatImage> image, Opening opening)
    : image_(std::move(image)), file_(std::move(opening)), size_(Get32(file_.entry, kEntryFileSize)) {
    image_->NoteOpened();
}

// A file that was closed has nothing left to do. A replacement destroyed without Close is given
// up, and the old contents keep their place.
FatFile::~FatFile() {
    if (!open_) return;
    const auto lock = image_->Lock();
    if (file_.replacing) {
        Abandon();
    } else {
        (void)Flush();
    }
    // A replacement that has made no entry holds no claim to give back.
    if (file_.entryOffset >= 0) image_->Release(file_.entryOffset, file_.writable);
    image_->NoteClosed();
}

Result<std::size_t> FatFile::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    if (position < 0) return DosError::SeekFault;
    // Reading at or past the end is no error and gives 0 bytes.
    if (position >= size_) return std::size_t{0};
    const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(buffer.size(), size_ - position));
    const FatLayout& layout = image_->Layout();
    const std::int64_t clusterBytes = layout.ClusterBytes();
    for (std::size_t done = 0; done < count;) {
        const std::int64_t at = position + static_cast<std::int64_t>(done);
        std::size_t index = static_cast<std::size_t>(at / clusterBytes);
        // The entry may promise more bytes than its chain has clusters for; that is a fault and
        // not a short read.
        if (index >= file_.chain.size()) return DosError::ReadFault;
        // Clusters that follow each other on the disk are read in one go.
        std::size_t run = 1;
        while (index + run < file_.chain.size() && file_.chain[index + run] == file_.chain[index] + run) ++run;
        // With clusters of 2048 bytes, the chain 5, 6, 9 and position 1000, the run is 2 clusters
        // and 4096 - 1000 = 3096 bytes are read at once; the next round starts at byte 4096, in
        // cluster 9.
        const std::int64_t inRun = std::int64_t(run) * clusterBytes - at % clusterBytes;
        const std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(inRun, count - done));
        const Status read = image_->ReadBytes(layout.ClusterOffset(file_.chain[index]) + at % clusterBytes,
                                              buffer.subspan(done, piece));
        if (!read) return read.Error();
        done += piece;
    }
    return count;
}

// Rounds up to whole clusters: 2049 bytes need 2 clusters of 2048. It never shortens the chain, so
// a caller that fails later leaves the surplus for Flush to cut.
Status FatFile::Reserve(std::int64_t size) {
    const std::int64_t clusterBytes = image_->Layout().ClusterBytes();
    const auto needed = static_cast<std::size_t>((size + clusterBytes - 1) / clusterBytes);
    if (needed <= file_.chain.size()) return {};
    return image_->Table().Extend(file_.chain, static_cast<std::uint32_t>(needed - file_.chain.size()));
}

// Writes into clusters that the chain already has. Unlike ReadAt it does not test the index, so
// Reserve must have covered `position` plus the bytes first. It leaves `size_` to the caller.
Status FatFile::Fill(std::int64_t position, std::span<const std::uint8_t> bytes) {
    const FatLayout& layout = image_->Layout();
    const std::int64_t clusterBytes = layout.ClusterBytes();
    for (std::size_t done = 0; done < bytes.size();) {
        const std::int64_t at = position + static_cast<std::int64_t>(done);
        const auto index = static_cast<std::size_t>(at / clusterBytes);
        std::size_t run = 1;
        while (index + run < file_.chain.size() && file_.chain[index + run] == file_.chain[index] + run) ++run;
        const std::int64_t inRun = std::int64_t(run) * clusterBytes - at % clusterBytes;
        const std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(inRun, bytes.size() - done));
        const Status written = image_->WriteBytes(layout.ClusterOffset(file_.chain[index]) + at % clusterBytes,
                                                  bytes.subspan(done, piece));
        if (!written) return written;
        done += piece;
    }
    return {};
}

Status FatFile::WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    if (!file_.writable) return DosError::AccessDenied;
    if (position < 0) return DosError::SeekFault;
    const std::int64_t end = position + static_cast<std::int64_t>(bytes.size());
    if (end > kMaxFileSize) return DosError::DiskFull;
    // An empty write changes nothing, even past the end; only Truncate lengthens a file without
    // data.
    if (bytes.empty()) return {};
    if (Status reserved = Reserve(end); !reserved) return reserved;
    // Set before the data goes out, so that Flush still tidies the chain after a write that failed
    // half-way.
    written_ = true;
    // The old contents of the clusters between the end and the new data must not show.
    if (position > size_) {
        // In a file of 100 bytes, a write at 300 first puts 200 zeros at 100.
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(position - size_), 0);
        if (Status zeroed = Fill(size_, zeros); !zeroed) return zeroed;
    }
    if (Status filled = Fill(position, bytes); !filled) return filled;
    // The size grows only when all the data is in place; after a failure the file keeps its old
    // length.
    size_ = std::max(size_, end);
    return {};
}

Status FatFile::Truncate(std::int64_t size) {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    if (!file_.writable) return DosError::AccessDenied;
    if (size < 0) return DosError::SeekFault;
    if (size > kMaxFileSize) return DosError::DiskFull;
    written_ = true;
    if (size <= size_) {
        size_ = size;
        const std::int64_t clusterBytes = image_->Layout().ClusterBytes();
        // The last cluster kept may be partly used. A size of 0 keeps none, and Flush then records
        // cluster 0.
        image_->Table().Cut(file_.chain, static_cast<std::size_t>((size + clusterBytes - 1) / clusterBytes));
        return {};
    }
    if (Status reserved = Reserve(size); !reserved) return reserved;
    // Growing follows the order of WriteAt: clusters, zeros, and the size last.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size - size_), 0);
    if (Status zeroed = Fill(size_, zeros); !zeroed) return zeroed;
    size_ = size;
    return {};
}

Result<FileInfo> FatFile::Info() {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    const Entry& entry = file_.entry;
    // FromDosTime takes the date in the upper 16 bits and the clock in the lower.
    const auto time = [&](std::size_t date, std::size_t clock) {
        return FromDosTime(std::uint32_t{Get16(entry, date)} << 16 | Get16(entry, clock));
    };
    FileInfo info{.attr = FileAttrs::FromBits(entry[kEntryAttr]),
                  .size = size_,
                  .modified = time(kEntryWriteDate, kEntryWriteTime),
                  .accessed = FromDosTime(std::uint32_t{Get16(entry, kEntryAccessDate)} << 16),
                  .created = time(kEntryCreateDate, kEntryCreateTime)};
    // The id must come from the chain as it is now. The entry in memory keeps its old first
    // cluster until Flush, so a file that was empty and has just been written to would still show
    // 0 there.
    Node node{.entry = entry};
    Put16(node.entry, kEntryCluster, file_.chain.empty() ? 0 : file_.chain.front());
    info.id = image_->IdOf(node, file_.entryOffset);
    return info;
}

Status FatFile::SetMetadata(const FileInfo& original) {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    Entry& entry = file_.entry;
    const std::uint32_t written = ToDosTime(original.modified);
    Put16(entry, kEntryWriteTime, written & 0xFFFF);
    Put16(entry, kEntryWriteDate, written >> 16);
    Put16(entry, kEntryAccessDate, ToDosTime(original.accessed) >> 16);
    // Bits outside the four settable ones stay as the entry has them. The creation time and the
    // size are not taken from `original` either.
    const FileAttrs kept = FileAttrs::FromBits(entry[kEntryAttr]).Without(kSettableAttrs);
    entry[kEntryAttr] = (kept | (original.attr & kSettableAttrs)).Bits();
    // With a time given, Flush neither stamps the present time nor sets Archive, so the copied
    // attributes last even if data was written.
    timeGiven_ = entryDirty_ = true;
    return {};
}

// Only the time of writing changes here; the access date stays.
Status FatFile::SetModified(FileTime time) {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    const std::uint32_t written = ToDosTime(time);
    Put16(file_.entry, kEntryWriteTime, written & 0xFFFF);
    Put16(file_.entry, kEntryWriteDate, written >> 16);
    timeGiven_ = entryDirty_ = true;
    return {};
}

// Called from Flush when the file has no entry yet. The name is looked up again, because another
// file may have taken it while this one was being written.
Status FatFile::MakeEntry() {
    auto directory = image_->ReadDirectory(file_.parentCluster);
    if (!directory) return directory.Error();
    if (image_->Find(**directory, file_.name)) return DosError::FileExists;
    auto node = image_->AddNode(**directory, file_.name, file_.entry);
    if (!node) return node.Error();
    file_.entryOffset = image_->SlotOffset(**directory, node->slot);
    file_.slot = node->slot;
    // AddNode puts the short name into the entry, so it is copied back; a later UpdateEntry would
    // otherwise write the slot without that name.
    file_.entry = node->entry;
    return image_->Claim(file_.entryOffset, true);
}

Status FatFile::Flush() {
    // A replacement goes on even when nothing was written to it, since an empty one must still
    // take over from the old contents.
    if (!file_.writable || (!written_ && !entryDirty_ && !file_.replacing)) return {};
    Entry& entry = file_.entry;
    if (written_ && !timeGiven_) {
        const std::uint32_t now = DosNow();
        Put16(entry, kEntryWriteTime, now & 0xFFFF);
        Put16(entry, kEntryWriteDate, now >> 16);
        Put16(entry, kEntryAccessDate, now >> 16);
        entry[kEntryAttr] |= static_cast<std::uint8_t>(FileAttr::Archive);
    }
    // A write that failed half-way may have left clusters past the end.
    const std::int64_t clusterBytes = image_->Layout().ClusterBytes();
    image_->Table().Cut(file_.chain, static_cast<std::size_t>((size_ + clusterBytes - 1) / clusterBytes));
    Put16(entry, kEntryCluster, file_.chain.empty() ? 0 : file_.chain.front());
    Put32(entry, kEntryFileSize, static_cast<std::uint32_t>(size_));

    // The new contents reach the table before any entry leads to them.
    if (Status committed = image_->Commit(); !committed) return committed;
    // The first Flush of a replacement makes its entry; afterwards the offset is set, and the same
    // slot is rewritten.
    if (file_.entryOffset < 0) {
        if (Status made = MakeEntry(); !made) return made;
    } else if (Status written = image_->UpdateEntry(file_.parentCluster, file_.slot, entry); !written) {
        return written;
    }
    // Cleared only when the entry has been written, so that a Flush that failed is tried again in
    // full.
    written_ = entryDirty_ = false;
    if (file_.replacing) {
        // The old clusters are freed only now that the entry leads to the new ones, and the last
        // Commit carries that to the disk. Clearing `replacing` tells Close that the new contents
        // have taken over, even if that Commit fails.
        image_->Table().Cut(file_.replaced, 0);
        file_.replacing = false;
    }
    return image_->Commit();
}

// Frees the clusters of a replacement that did not take over. `replaced` is not touched, so the
// old contents keep their clusters.
void FatFile::Abandon() {
    image_->Table().Cut(file_.chain, 0);
    (void)image_->Commit();
}

Status FatFile::Sync() {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    // A replacement stays apart until it is closed: its clusters reach the FAT on the disk only with its entry, so that
    // a process killed before leaves the disk as it was.
    if (file_.replacing) return image_->Sync();
    // The entry and the table must be written before the image is synced, or they would miss it.
    if (Status flushed = Flush(); !flushed) return flushed;
    return image_->Sync();
}

Status FatFile::Close() {
    const auto lock = image_->Lock();
    if (!open_) return DosError::NotOpen;
    // Set first, so that a Close that fails is not repeated and the destructor does nothing more.
    open_ = false;
    const bool replacing = file_.replacing;
    const Status flushed = Flush();
    // Only a replacement that has not taken over gives up its clusters; those of an ordinary file
    // belong to an entry on the disk.
    if (!flushed && replacing && file_.replacing) Abandon();
    // Done after Flush, which may itself have made the entry and claimed it.
    if (file_.entryOffset >= 0) image_->Release(file_.entryOffset, file_.writable);
    image_->NoteClosed();
    return flushed;
}

}  // namespace host::fat
