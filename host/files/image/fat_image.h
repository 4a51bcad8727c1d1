#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/files/file_info.h"
#include "host/files/image/fat_layout.h"
#include "host/files/image/fat_names.h"
#include "host/files/image/fat_table.h"
#include "host/files/image/image_device.h"
#include "host/files/sector_device.h"
#include "host/files/volume.h"

namespace host::fat {

// The fields of a 32-byte directory entry.
enum EntryOffset : std::size_t {
    kEntryName = 0,
    kEntryAttr = 11,
    kEntryCase = 12,
    kEntryCreateTime = 14,
    kEntryCreateDate = 16,
    kEntryAccessDate = 18,
    kEntryClusterHigh = 20,
    kEntryWriteTime = 22,
    kEntryWriteDate = 24,
    kEntryCluster = 26,
    kEntryFileSize = 28,
};

inline constexpr std::uint8_t kLongNameAttr = 0x0F;
inline constexpr std::uint8_t kEndOfDirectory = 0x00;

using Entry = std::array<std::uint8_t, kEntrySize>;

// One file or directory of a directory: its long-name slots, if any, and the entry that they lead to.
struct Node {
    std::string name;       // the long name, else the 8.3 name as its case byte spells it
    std::string shortName;  // the 8.3 name
    std::size_t firstSlot = 0;
    std::size_t slot = 0;
    Entry entry{};

    FileAttrs Attrs() const { return FileAttrs::FromBits(entry[kEntryAttr]); }
    bool IsDirectory() const { return Attrs().Has(FileAttr::Directory); }
    std::uint32_t Cluster() const;
    std::uint32_t Size() const;
};

// The slots of a directory as the image holds them.
struct Directory {
    std::uint32_t cluster = 0;  // 0 for the root
    Chain chain;                // none for the root, which lies in a place of its own
    std::vector<std::uint8_t> bytes;

    std::size_t Slots() const { return bytes.size() / kEntrySize; }
    std::span<std::uint8_t> Slot(std::size_t slot) { return {&bytes[slot * kEntrySize], kEntrySize}; }
    std::span<const std::uint8_t> Slot(std::size_t slot) const { return {&bytes[slot * kEntrySize], kEntrySize}; }
};

// The files and directories that a directory's slots hold, in their order, without the label and the dot entries.
// It ends at the first slot that was never used.
std::vector<Node> DecodeDirectory(std::span<const std::uint8_t> bytes);

// An entry as a path names it.
struct Place {
    Directory* parent = nullptr;  // the root's own for the root; kept by the image
    std::optional<Node> node;     // none for the root, and for a name that is not there
    std::string leaf;
};

// A FAT12 or FAT16 image that a volume, its open files and the sector tools share. It is opened on first use and
// again after each failure, so that a disk that has been formatted or put right is taken. Whoever calls the methods
// below `Lock` holds it.
class FatImage final : public SectorDevice {
public:
    explicit FatImage(std::string hostPath) : hostPath_(std::move(hostPath)) {}
    const std::string& HostPath() const { return hostPath_; }

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }
    // Whether the image is there and its files can be read: `NotReady` without a file, `GeneralFailure` for one that
    // is refused, with the reason in `Damage`.
    Status Ready();
    // Whether its sectors can be reached: so they can on an image whose boot sector is sound, even one whose files
    // are refused for a damaged table.
    Status SectorsReady();
    // What made the image refused at its mount, or a read stop at a directory since; `None` for a sound one.
    DiskDamage Damage() const { return damage_; }
    // What the image holds, without opening it: a diskette is at most 2.88M.
    VolumeKind Kind() const;
    // The size of the image file as it stands, refused or not; 0 when it is missing.
    std::int64_t FileBytes() const;
    const FatLayout& Layout() const { return layout_; }
    FatTable& Table() { return table_; }
    bool ReadOnly() const { return device_->ReadOnly(); }

    // The directory as the image keeps it in memory, read on first use. It stays where it is until `Load`.
    Result<Directory*> ReadDirectory(std::uint32_t cluster);
    // In the order of their slots.
    std::vector<Node> Nodes(const Directory& directory) const;
    // By long or short name, in any case; the long names are asked first.
    std::optional<Node> Find(const Directory& directory, std::string_view name) const;
    Result<Place> Locate(std::string_view path);
    // The directory that a path names.
    Result<Directory*> OpenDirectory(std::string_view path);
    // The label in the root directory, else the boot sector's.
    std::string Label();

    // Writes the entry under a new name, with a long name where the 8.3 one will not do, growing a subdirectory when
    // it is full. The FAT is left to `Commit`.
    Result<Node> AddNode(Directory& directory, std::string_view name, const Entry& entry);
    // Marks the entry and its long-name slots erased; the clusters are the caller's to free.
    Status RemoveNode(Directory& directory, const Node& node);
    // The same in memory alone, so that a new name may take the slots; `Invalidate` takes it back.
    void Forget(Directory& directory, const Node& node);
    Status WriteEntry(Directory& directory, const Node& node);
    // The entry of an open file, by its directory and slot.
    Status UpdateEntry(std::uint32_t directoryCluster, std::size_t slot, const Entry& entry);
    // The clusters of a file's entry, with the damage noted when it starts off the disk or on a free cluster.
    Result<Chain> FollowFile(const Node& node);
    // What is kept of a directory is read again when next asked for: it was changed behind the index, or is gone.
    void Invalidate(std::uint32_t cluster);
    std::int64_t SlotOffset(const Directory& directory, std::size_t slot) const;
    // Writes what the FAT holds in memory, when it has changed and no change by another program is to be kept.
    Status Commit();

    Status ReadBytes(std::int64_t position, std::span<std::uint8_t> buffer) const {
        return device_->ReadAt(position, buffer);
    }
    Status WriteBytes(std::int64_t position, std::span<const std::uint8_t> bytes) { return Store(position, bytes); }
    Status Sync() { return device_->Sync(); }

    FileId IdOf(const Node& node, std::int64_t entryOffset) const;
    FileId RootId() const { return {DeviceNumber(), 0}; }

    // Open files, by the place of their entry: readers share it, a writer has it alone.
    Status Claim(std::int64_t entryOffset, bool writing);
    void Release(std::int64_t entryOffset, bool writing);
    bool IsOpen(std::int64_t entryOffset) const { return openFiles_.contains(entryOffset); }
    // Every open file, a new one that has no entry yet too: what is kept of the image is not read again under one.
    void NoteOpened() { ++liveFiles_; }
    void NoteClosed() { --liveFiles_; }

    std::size_t SectorSize() const override { return kSectorSize; }
    std::int64_t SectorCount() const override;
    Status Read(std::int64_t first, std::span<std::uint8_t> buffer) override;
    Status Write(std::int64_t first, std::span<const std::uint8_t> bytes) override;

private:
    // A directory and what makes finding its names quick.
    struct Kept {
        Directory directory;
        std::map<std::size_t, Node> nodes;  // by slot
        std::unordered_multimap<std::string, std::size_t> byName, byShortName;
        std::multiset<ShortName> taken;
        std::size_t firstFree = 0;  // no slot before it is free
        unsigned nextTail = 5;      // of the 8.3 names that many long names share
        bool stale = true;
    };

    Status Load();
    // The image file's identity, size and time of change, by which another program's writes are told from ours.
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> StampNow() const;
    // Whether another program, such as fsck.fat, has changed the image since this one last read or wrote it.
    bool ChangedByAnother() const;
    // Refuses a write that would go over another program's change, made once damage was met or under an open file.
    Status KeepAnotherProgramsChange(bool changed);
    // Writes to the image, and notes its file as this program leaves it, unless another program's change is to be kept.
    Status Store(std::int64_t position, std::span<const std::uint8_t> bytes);
    // Notes the damage and gives the error of a disk that cannot be read.
    DosError Damaged(DiskDamage damage);
    // A subdirectory of `parent`, once its "." and ".." entries show that it is one.
    Result<Directory*> ReadSubdirectory(const Directory& parent, std::uint32_t cluster);
    Kept& KeptOf(const Directory& directory) const;
    void Index(Kept& kept, const Node& node);
    void Unindex(Kept& kept, const Node& node);
    std::uint64_t DeviceNumber() const;
    std::optional<std::size_t> FreeRun(Directory& directory, std::size_t count);
    Status Grow(Directory& directory);
    Result<ShortName> UniqueShortName(Directory& directory, std::string_view name, std::u16string_view units);
    bool CoversSectors(std::int64_t first, std::size_t bytes) const;

    std::string hostPath_;
    std::mutex mutex_;
    std::optional<ImageDevice> device_;
    FatLayout layout_;
    FatTable table_;
    std::map<std::int64_t, int> openFiles_;  // the count of readers, or -1 for a writer
    int liveFiles_ = 0;
    mutable std::map<std::uint32_t, Kept> directories_;
    DiskDamage damage_ = DiskDamage::None;
    bool refused_ = false;           // the check at mount found damage
    bool changedUnderFile_ = false;  // a write was refused for another program's change made under an open file
    std::optional<Stamp> stamp_;     // as this program last loaded or wrote it
};

// The packed date and time of now, as the entries keep it.
std::uint32_t DosNow();
void SetEntryTimes(Entry& entry, std::uint32_t created, std::uint32_t written);

}  // namespace host::fat
