/*
 * Turns the sectors of a FAT image into directories, entries and chains, and writes changes to
 * them back. Load reads the boot sector, the table and the root and checks them; Locate then walks
 * paths through ReadDirectory, which keeps each directory's bytes with indexes of its names.
 * Changes to a directory are made in those bytes and stored at once, while changes to the table
 * wait for Commit. Both kinds of write first look for another program's change to the file. Ready
 * has to succeed before names are looked up or changed, since those methods take the device,
 * layout and table as loaded.
 */
#include "host/files/image/fat_image.h"

#include <sys/stat.h>

#include <algorithm>

#include "host/clock.h"
#include "host/files/image/fat_bytes.h"
#include "host/files/image/fat_check.h"

namespace host::fat {
namespace {

// Marks the slot that holds the end of a long name, which comes first on the disk.
constexpr std::uint8_t kLastSlotMark = 0x40;
constexpr std::uint8_t kSequenceMask = 0x1F;
// 20 slots of 13 characters make 260, enough for the 255 that a long name may have.
constexpr std::size_t kMaxLongNameSlots = 20;
// DOS reads no directory beyond 65536 entries.
constexpr std::size_t kMaxDirectoryBytes = 65536 * kEntrySize;
constexpr std::int64_t kLargestDiskette = 2'949'120;
constexpr unsigned kMaxTail = 999'999;
// Tails below this are tried afresh for each name; from here up they are given out by the
// directory's `nextTail`.
constexpr unsigned kFirstSharedTail = 5;

// Where the 13 characters of a long-name slot lie.
constexpr std::array<std::size_t, kUnitsPerSlot> kUnitOffsets{1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
constexpr std::size_t kSlotChecksum = 13;
constexpr char16_t kUnitPadding = 0xFFFF;

// Both a slot never used and an erased one can take a new entry.
bool IsFree(std::span<const std::uint8_t> slot) { return slot[0] == kEndOfDirectory || slot[0] == kErasedMark; }

bool IsDotEntry(std::span<const std::uint8_t> slot) {
    constexpr std::string_view kDot = ".          ", kDotDot = "..         ";
    const std::string_view name(reinterpret_cast<const char*>(slot.data()), kDot.size());
    return name == kDot || name == kDotDot;
}

ShortName ShortNameAt(std::span<const std::uint8_t> slot) {
    ShortName name;
    std::copy_n(slot.begin(), name.size(), name.begin());
    return name;
}

// A long name as its slots gather it, the last part first.
struct LongNameSlots {
    std::u16string units;
    std::size_t firstSlot = 0;
    std::uint8_t checksum = 0;
    std::size_t expected = 0;  // the sequence number that the next slot must have; 0 when complete
    bool valid = false;

    // Slots come in falling order: a name of 30 characters has slots that begin with 0x43, 0x02
    // and 0x01, followed by its 8.3 entry. The first makes room for 39 characters, and each fills
    // the 13 that start at (sequence - 1) * 13.
    void Take(std::span<const std::uint8_t> slot, std::size_t index) {
        const std::size_t sequence = slot[0] & kSequenceMask;
        // A marked slot starts a new name, whatever was gathered before it.
        if (slot[0] & kLastSlotMark) {
            valid = sequence >= 1 && sequence <= kMaxLongNameSlots;
            units.assign(sequence * kUnitsPerSlot, kUnitPadding);
            firstSlot = index;
            checksum = slot[kSlotChecksum];
            expected = sequence;
        }
        // Besides a broken order this stops a sequence of 0 or above 20, before it is used to
        // index `units`.
        if (!valid || sequence != expected || slot[kSlotChecksum] != checksum) {
            valid = false;
            return;
        }
        for (std::size_t i = 0; i < kUnitsPerSlot; ++i) {
            units[(sequence - 1) * kUnitsPerSlot + i] = static_cast<char16_t>(Get16(slot, kUnitOffsets[i]));
        }
        --expected;
    }

    // The checksum ties the long name to its 8.3 entry. If a program that knows only short names
    // put another entry in that slot, the sum should differ and the long name is not used.
    bool Belongs(const ShortName& name) const { return valid && expected == 0 && Checksum(name) == checksum; }

    std::u16string_view Name() const {
        const std::u16string_view all(units);
        // A name that fills its slots exactly, such as one of 26 characters, has no null; `find`
        // then gives npos and the whole string is the name.
        return all.substr(0, std::min(all.find(u'\0'), all.size()));
    }
};

void WriteLongNameSlot(std::span<std::uint8_t> slot, std::u16string_view units, std::size_t sequence, bool last,
                       std::uint8_t checksum) {
    // The fields that a long-name slot does not use, such as the first cluster, must be 0.
    std::ranges::fill(slot, 0);
    slot[0] = static_cast<std::uint8_t>(sequence | (last ? kLastSlotMark : 0));
    slot[kEntryAttr] = kLongNameAttr;
    slot[kSlotChecksum] = checksum;
    for (std::size_t i = 0; i < kUnitsPerSlot; ++i) {
        const std::size_t at = (sequence - 1) * kUnitsPerSlot + i;
        // After the name comes one null and then padding. For 15 characters, slot 2 holds the last
        // 2, the null and 10 times 0xFFFF.
        const char16_t unit = at < units.size() ? units[at] : at == units.size() ? u'\0' : kUnitPadding;
        Put16(slot, kUnitOffsets[i], unit);
    }
}

}  // namespace

// Gives a node for each file and directory, with the slots it takes up, so that it can be
// rewritten or erased later. Volume labels and the dot entries are left out.
std::vector<Node> DecodeDirectory(std::span<const std::uint8_t> bytes) {
    std::vector<Node> nodes;
    LongNameSlots longName;
    for (std::size_t index = 0; index < bytes.size() / kEntrySize; ++index) {
        const auto slot = bytes.subspan(index * kEntrySize, kEntrySize);
        if (slot[0] == kEndOfDirectory) break;
        if (slot[0] == kErasedMark) {
            // The slots of a long name must touch each other and their entry; an erased slot
            // between them ends the name.
            longName.valid = false;
            continue;
        }
        if (slot[kEntryAttr] == kLongNameAttr) {
            longName.Take(slot, index);
            continue;
        }
        const ShortName shortName = ShortNameAt(slot);
        const bool belongs = longName.Belongs(shortName);
        // A long name serves only the very next entry, so it is dropped whether it belonged there
        // or not.
        longName.valid = false;
        if (slot[kEntryAttr] & static_cast<std::uint8_t>(FileAttr::VolumeId) || IsDotEntry(slot)) continue;

        Node node{
            .shortName = ShortNameText(shortName), .firstSlot = belongs ? longName.firstSlot : index, .slot = index};
        std::copy_n(slot.begin(), kEntrySize, node.entry.begin());
        // A long name that cannot be turned into text gives way to the short one, but `firstSlot`
        // still covers its slots, so they are erased with the entry.
        auto text = belongs ? LongNameText(longName.Name()) : std::nullopt;
        node.name = text ? *std::move(text) : ShortNameText(shortName, slot[kEntryCase]);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::uint32_t Node::Cluster() const { return Get16(entry, kEntryCluster); }
std::uint32_t Node::Size() const { return Get32(entry, kEntryFileSize); }

std::uint32_t DosNow() { return ToDosTime({TheClock().SinceEpoch() / kSecond}); }

// Both times hold the date in the upper 16 bits. Of the last access FAT keeps only the date.
void SetEntryTimes(Entry& entry, std::uint32_t created, std::uint32_t written) {
    Put16(entry, kEntryCreateTime, created & 0xFFFF);
    Put16(entry, kEntryCreateDate, created >> 16);
    Put16(entry, kEntryAccessDate, written >> 16);
    Put16(entry, kEntryWriteTime, written & 0xFFFF);
    Put16(entry, kEntryWriteDate, written >> 16);
}

Status FatImage::Ready() {
    // A refused image is looked at again each time, and one that another program has changed once reading stopped at
    // damage or once a write under an open file was refused for that change, so that one that has been mended is taken,
    // and nothing kept from before is written back over the mend. Under an open file what is kept cannot be read again:
    // until it is closed the image is left alone.
    const bool changed =
        device_ && !refused_ && (damage_ != DiskDamage::None || changedUnderFile_) && ChangedByAnother();
    // Loading again would throw away the table and chains that the open files work with.
    if (changed && liveFiles_ > 0) return DosError::SharingViolation;
    if (!device_ || refused_ || changed) {
        if (Status loaded = Load(); !loaded) return loaded;
    }
    // Load succeeds with `refused_` set when the table or the root is damaged: the sectors can be
    // reached, but files and directories cannot.
    return refused_ ? Status(DosError::GeneralFailure) : Status();
}

// Writes the table if it has changed. Entries are stored without it, so a caller decides by the
// order of its calls which of the two reaches the disk first.
Status FatImage::Commit() {
    if (!table_.Dirty()) return {};
    const bool changed = ChangedByAnother();
    if (Status kept = KeepAnotherProgramsChange(changed); !kept) return kept;
    const Status flushed = table_.Flush(*device_);
    // The image's own write changes the file's time, so the stamp is renewed, or the next write
    // would look like another program's. If a foreign change was let through, the old stamp stays
    // and the change goes on being noticed.
    if (!changed) stamp_ = StampNow();
    return flushed;
}

// The way to the disk for directory slots and for the zeros of new directory clusters. It guards
// and renews the stamp as Commit does.
Status FatImage::Store(std::int64_t position, std::span<const std::uint8_t> bytes) {
    const bool changed = ChangedByAnother();
    if (Status kept = KeepAnotherProgramsChange(changed); !kept) return kept;
    const Status written = device_->WriteAt(position, bytes);
    if (!changed) stamp_ = StampNow();
    return written;
}

// The inode is part of the stamp because a program may save by putting a new file in the old one's
// place, perhaps with the same size.
std::optional<FatImage::Stamp> FatImage::StampNow() const {
    struct stat status;
    if (stat(hostPath_.c_str(), &status) != 0) return std::nullopt;
    return Stamp{.device = status.st_dev,
                 .inode = status.st_ino,
                 .size = status.st_size,
                 .seconds = status.st_mtim.tv_sec,
                 .nanoseconds = status.st_mtim.tv_nsec};
}

// A file that has vanished gives no stamp, which differs from the one kept and so counts as
// changed.
bool FatImage::ChangedByAnother() const { return StampNow() != stamp_; }

Status FatImage::KeepAnotherProgramsChange(bool changed) {
    // A change that another program made once damage was met, or while one of the image's files was open, may be a
    // mend (damage below the root is met only when it is read, so an image that looks sound may be the one that was
    // mended): the table and clusters held from before it are not written over it, and the write is refused as one to
    // a disk in use.
    if (!changed || (damage_ == DiskDamage::None && liveFiles_ == 0)) return {};
    // Makes Ready load the image again at its next call, or refuse it while files are still open.
    changedUnderFile_ = true;
    return DosError::SharingViolation;
}

// Unlike Ready this lets a refused image through, so that its sectors can be read and mended.
Status FatImage::SectorsReady() {
    if (device_) return {};
    return Load();
}

Status FatImage::Load() {
    // Everything kept goes first. A failure before the end leaves `device_` empty, so the next
    // Ready or SectorsReady tries again. Pointers to directories handed out earlier end here.
    device_.reset();
    directories_.clear();
    damage_ = DiskDamage::None;
    refused_ = false;
    changedUnderFile_ = false;
    auto device = ImageDevice::Open(hostPath_);
    if (!device) return device.Error();
    std::array<std::uint8_t, kSectorSize> boot{};
    // A file too short for a boot sector is damaged and not a read error.
    if (device->Size() < std::int64_t{kSectorSize}) return Damaged(DiskDamage::Layout);
    if (Status read = device->ReadAt(0, boot); !read) return read;
    auto layout = ReadFatLayout(boot, device->Size());
    if (!layout) return Damaged(DiskDamage::Layout);
    if (Status loaded = table_.Load(*device, *layout); !loaded) return loaded;
    std::vector<std::uint8_t> root(std::size_t{layout->rootEntries} * kEntrySize);
    if (Status read = device->ReadAt(layout->RootOffset(), root); !read) return read;
    DiskDamage damage = CheckTable(table_, *layout);
    // The root is checked only against a sound table, since its check looks up each first cluster
    // there.
    if (damage == DiskDamage::None) damage = CheckRoot(root, table_, *layout);
    // The sectors stay within reach of the disk tools, which can mend the damage.
    if (damage != DiskDamage::None) {
        static_cast<void>(Damaged(damage));
        refused_ = true;
    }
    // The members are set only after all the reads have succeeded; the stamp then describes the
    // file as it was loaded.
    layout_ = *std::move(layout);
    device_ = *std::move(device);
    stamp_ = StampNow();
    return {};
}

// Notes the kind of damage for later and gives the one error that callers see, so that they can do
// both in their return.
DosError FatImage::Damaged(DiskDamage damage) {
    damage_ = damage;
    return DosError::GeneralFailure;
}

Result<Directory*> FatImage::ReadSubdirectory(const Directory& parent, std::uint32_t cluster) {
    // A subdirectory never starts at the root's cluster 0: that is damage, not a way back up.
    if (cluster == 0) return Damaged(DiskDamage::DirectoryLoop);
    if (!StartsInUse(cluster, table_, layout_)) return Damaged(DiskDamage::DirectoryOffDisk);
    const std::uint32_t parentCluster = parent.cluster;
    auto directory = ReadDirectory(cluster);
    if (!directory) return directory.Error();
    // The ".." entry is compared with the directory that the path came from. An entry on cluster 9
    // that leads back up to cluster 5 fails, because 5 names its own parent and not 9, so a walk
    // cannot go round in circles.
    if (!HoldsDotEntries((*directory)->bytes, cluster, parentCluster)) return Damaged(DiskDamage::DirectoryLoop);
    return directory;
}

Result<Chain> FatImage::FollowFile(const Node& node) {
    // An empty file has no cluster.
    if (node.Cluster() != 0 && !StartsInUse(node.Cluster(), table_, layout_)) return Damaged(DiskDamage::FileOffDisk);
    return table_.Follow(node.Cluster());
}

// Once loaded, the media byte decides, 0xF8 being the mark of a fixed disk. Before that the size
// does: 1474560 bytes are a diskette, anything above 2949120 is a disk. A missing file counts as 0
// bytes and so as a diskette.
VolumeKind FatImage::Kind() const {
    if (device_) return layout_.media == 0xF8 ? VolumeKind::DiskImage : VolumeKind::DisketteImage;
    return FileBytes() > kLargestDiskette ? VolumeKind::DiskImage : VolumeKind::DisketteImage;
}

std::int64_t FatImage::FileBytes() const {
    struct stat status;
    return stat(hostPath_.c_str(), &status) == 0 ? std::int64_t{status.st_size} : 0;
}

// Gives the kept directory, reading it first if it is stale. The pointer leads into
// `directories_`, so it must not be held across a Load.
Result<Directory*> FatImage::ReadDirectory(std::uint32_t cluster) {
    Kept& kept = directories_[cluster];
    Directory& directory = kept.directory;
    if (!kept.stale) return &directory;
    directory = Directory{.cluster = cluster};
    // The root has a fixed place and size outside the clusters, and so no chain.
    if (cluster == 0) {
        directory.bytes.resize(std::size_t{layout_.rootEntries} * kEntrySize);
        if (Status read = device_->ReadAt(layout_.RootOffset(), directory.bytes); !read) return read.Error();
    } else {
        auto chain = table_.Follow(cluster);
        if (!chain) return chain.Error();
        const std::size_t clusterBytes = layout_.ClusterBytes();
        // A directory has at least one cluster, and the upper limit keeps a damaged chain from
        // asking for more than 2 MB.
        if (chain->empty() || chain->size() * clusterBytes > kMaxDirectoryBytes) return DosError::GeneralFailure;
        directory.chain = *std::move(chain);
        directory.bytes.resize(directory.chain.size() * clusterBytes);
        for (std::size_t i = 0; i < directory.chain.size(); ++i) {
            const std::span<std::uint8_t> piece(&directory.bytes[i * clusterBytes], clusterBytes);
            if (Status read = device_->ReadAt(layout_.ClusterOffset(directory.chain[i]), piece); !read) {
                return read.Error();
            }
        }
    }

    // The indexes are rebuilt from the bytes just read, so they agree with them slot by slot.
    kept.nodes.clear();
    kept.byName.clear();
    kept.byShortName.clear();
    kept.taken.clear();
    for (const Node& node : DecodeDirectory(directory.bytes)) Index(kept, node);
    // All slots before `firstFree` are taken, which lets FreeRun start its search there.
    kept.firstFree = 0;
    while (kept.firstFree < directory.Slots() && !IsFree(directory.Slot(kept.firstFree))) ++kept.firstFree;
    // Cleared last, so that a read that failed is done again at the next call.
    kept.stale = false;
    return &directory;
}

// The directory must have come from ReadDirectory; `at` throws for one that is not kept.
FatImage::Kept& FatImage::KeptOf(const Directory& directory) const { return directories_.at(directory.cluster); }

// Names are indexed folded, so that a search ignores case. A disk may hold one name twice, which
// is why the indexes give slots and let names repeat.
void FatImage::Index(Kept& kept, const Node& node) {
    kept.nodes[node.slot] = node;
    kept.byName.emplace(Folded(node.name), node.slot);
    kept.byShortName.emplace(Folded(node.shortName), node.slot);
    kept.taken.insert(ShortNameAt(node.entry));
}

void FatImage::Unindex(Kept& kept, const Node& node) {
    // Removes only the pair that leads to this slot; another entry of the same name stays
    // findable.
    const auto drop = [slot = node.slot](auto& names, const std::string& name) {
        const auto [first, last] = names.equal_range(name);
        for (auto at = first; at != last; ++at) {
            if (at->second == slot) {
                names.erase(at);
                return;
            }
        }
    };
    drop(kept.byName, Folded(node.name));
    drop(kept.byShortName, Folded(node.shortName));
    if (const auto taken = kept.taken.find(ShortNameAt(node.entry)); taken != kept.taken.end()) kept.taken.erase(taken);
    kept.nodes.erase(node.slot);
}

// Used when a store failed after the bytes in memory were changed: the next ReadDirectory takes
// what the disk really holds.
void FatImage::Invalidate(std::uint32_t cluster) { directories_[cluster].stale = true; }

// Copies, so that a caller can change the directory while it goes through them.
std::vector<Node> FatImage::Nodes(const Directory& directory) const {
    std::vector<Node> nodes;
    for (const auto& [slot, node] : KeptOf(directory).nodes) nodes.push_back(node);
    return nodes;
}

// A long name wins over a short one. Among entries of the same name the lowest slot wins, whatever
// order the index gives them in.
std::optional<Node> FatImage::Find(const Directory& directory, std::string_view name) const {
    const Kept& kept = KeptOf(directory);
    const std::string wanted = Folded(name);
    for (const auto* names : {&kept.byName, &kept.byShortName}) {
        const auto [first, last] = names->equal_range(wanted);
        std::optional<std::size_t> earliest;
        for (auto at = first; at != last; ++at) earliest = std::min(earliest.value_or(at->second), at->second);
        if (earliest) return kept.nodes.at(*earliest);
    }
    return std::nullopt;
}

// Finds the parent directory and, if it exists, the last part of the path. For A\B\C.TXT the
// parent is B and the leaf C.TXT; when there is no such entry `node` stays empty and the call
// still succeeds, which is how a new file finds its place.
Result<Place> FatImage::Locate(std::string_view path) {
    auto directory = ReadDirectory(0);
    if (!directory) return directory.Error();
    Place place{.parent = *directory};
    while (!path.empty()) {
        const std::size_t separator = std::min(path.find('\\'), path.size());
        place.leaf = path.substr(0, separator);
        place.node = Find(*place.parent, place.leaf);
        // Takes the separator too, so that a path that ends in one has the part before it as its
        // leaf.
        path.remove_prefix(std::min(separator + 1, path.size()));
        if (path.empty()) break;
        // Only the last part may be missing; each one before it must be a directory.
        if (!place.node || !place.node->IsDirectory()) return DosError::PathNotFound;
        directory = ReadSubdirectory(*place.parent, place.node->Cluster());
        if (!directory) return directory.Error();
        place.parent = *directory;
    }
    return place;
}

Result<Directory*> FatImage::OpenDirectory(std::string_view path) {
    // The root has no entry of its own that Locate could find.
    if (path.empty()) return ReadDirectory(0);
    auto place = Locate(path);
    if (!place) return place.Error();
    if (!place->node || !place->node->IsDirectory()) return DosError::PathNotFound;
    return ReadSubdirectory(*place->parent, place->node->Cluster());
}

std::string FatImage::Label() {
    if (const auto root = ReadDirectory(0)) {
        for (std::size_t index = 0; index < (*root)->Slots(); ++index) {
            const auto slot = (*root)->Slot(index);
            if (slot[0] == kEndOfDirectory) break;
            const std::uint8_t attr = slot[kEntryAttr];
            // Long-name slots carry the label bit as well, so they have to be ruled out.
            if (!IsFree(slot) && attr != kLongNameAttr && (attr & static_cast<std::uint8_t>(FileAttr::VolumeId))) {
                std::string label(reinterpret_cast<const char*>(slot.data()), ShortName().size());
                // The field is padded with spaces. If it is all spaces, npos + 1 wraps to 0 and
                // the label is empty.
                return label.substr(0, label.find_last_not_of(' ') + 1);
            }
        }
    }
    const std::string& label = layout_.bootLabel;
    const std::string trimmed = label.substr(0, label.find_last_not_of(' ') + 1);
    // "NO NAME" is what the boot sector of a disk without a label customarily holds.
    return trimmed == "NO NAME" ? std::string() : trimmed;
}

// With clusters of 2048 bytes, slot 70 begins at byte 2240 of the directory: 192 bytes into the
// second cluster of its chain.
std::int64_t FatImage::SlotOffset(const Directory& directory, std::size_t slot) const {
    const std::size_t at = slot * kEntrySize;
    if (directory.cluster == 0) return layout_.RootOffset() + static_cast<std::int64_t>(at);
    const std::size_t clusterBytes = layout_.ClusterBytes();
    return layout_.ClusterOffset(directory.chain[at / clusterBytes]) + static_cast<std::int64_t>(at % clusterBytes);
}

// Changes the entry in the bytes, in the kept node and on the disk. The name indexes are not
// touched, so it suits only changes that leave the names as they are.
Status FatImage::WriteEntry(Directory& directory, const Node& node) {
    std::ranges::copy(node.entry, directory.Slot(node.slot).begin());
    Kept& kept = KeptOf(directory);
    if (const auto kept_node = kept.nodes.find(node.slot); kept_node != kept.nodes.end()) {
        kept_node->second.entry = node.entry;
    }
    const Status written = Store(SlotOffset(directory, node.slot), directory.Slot(node.slot));
    if (!written) Invalidate(directory.cluster);
    return written;
}

Status FatImage::UpdateEntry(std::uint32_t directoryCluster, std::size_t slot, const Entry& entry) {
    auto directory = ReadDirectory(directoryCluster);
    if (!directory) return directory.Error();
    const auto& nodes = KeptOf(**directory).nodes;
    const auto found = nodes.find(slot);
    // If the slot no longer holds a known entry, nothing is written, rather than something else
    // overwritten.
    if (found == nodes.end()) return DosError::GeneralFailure;
    Node node = found->second;
    node.entry = entry;
    return WriteEntry(**directory, node);
}

// Erases in memory only. `node` must be a copy, as Find and Nodes give, because the loop still
// reads it after Unindex has dropped the kept one.
void FatImage::Forget(Directory& directory, const Node& node) {
    Kept& kept = KeptOf(directory);
    Unindex(kept, node);
    for (std::size_t slot = node.firstSlot; slot <= node.slot; ++slot) directory.Slot(slot)[0] = kErasedMark;
    kept.firstFree = std::min(kept.firstFree, node.firstSlot);
}

// Only the first byte of each slot is written, which is all that erasing takes. The clusters of
// the file are not freed here.
Status FatImage::RemoveNode(Directory& directory, const Node& node) {
    Forget(directory, node);
    for (std::size_t slot = node.firstSlot; slot <= node.slot; ++slot) {
        if (Status written = Store(SlotOffset(directory, slot), directory.Slot(slot).first(1)); !written) {
            Invalidate(directory.cluster);
            return written;
        }
    }
    return {};
}

// `count` is at least 1. With slots 4, 6, 7 and 8 free and a count of 3, the run is full at slot 8
// and starts at 8 + 1 - 3 = 6.
std::optional<std::size_t> FatImage::FreeRun(Directory& directory, std::size_t count) {
    std::size_t run = 0;
    for (std::size_t slot = KeptOf(directory).firstFree; slot < directory.Slots(); ++slot) {
        run = IsFree(directory.Slot(slot)) ? run + 1 : 0;
        if (run == count) return slot + 1 - count;
    }
    return std::nullopt;
}

Status FatImage::Grow(Directory& directory) {
    // The root cannot grow, having its fixed place before the clusters.
    if (directory.cluster == 0 || directory.bytes.size() + layout_.ClusterBytes() > kMaxDirectoryBytes) {
        return DosError::DiskFull;
    }
    // A copy is lengthened, so that the directory keeps its old chain if the zeros cannot be
    // written.
    Chain grown = directory.chain;
    if (Status extended = table_.Extend(grown, 1); !extended) return extended;
    // The cluster may hold old data, which would be read as entries. Zeros also mark the end of
    // the directory.
    const std::vector<std::uint8_t> zeros(layout_.ClusterBytes(), 0);
    if (Status written = Store(layout_.ClusterOffset(grown.back()), zeros); !written) {
        table_.Cut(grown, directory.chain.size());
        return written;
    }
    directory.chain = std::move(grown);
    directory.bytes.insert(directory.bytes.end(), zeros.begin(), zeros.end());
    return {};
}

Result<ShortName> FatImage::UniqueShortName(Directory& directory, std::string_view name, std::u16string_view units) {
    Kept& kept = KeptOf(directory);
    // A name that differs from its 8.3 form only in case needs no tail.
    const ShortName plain = DerivedShortName(units, 0);
    // Readme.txt can be README.TXT in its 8.3 form, as long as no other entry has that name.
    if (Folded(ShortNameText(plain)) == Folded(name) && !kept.taken.contains(plain)) return plain;
    // The first few tails are tried in turn, as Windows does; past them, where many names share a start, the search
    // goes on from the last tail given, so that it stays short.
    for (unsigned number = 1; number < kFirstSharedTail; ++number) {
        if (const ShortName numbered = DerivedShortName(units, number); !kept.taken.contains(numbered)) return numbered;
    }
    // After the highest tail the search wraps to 5. The limit on tries ends it when every tail is
    // taken.
    for (unsigned tries = 0; tries < kMaxTail; ++tries) {
        const unsigned number = kept.nextTail;
        kept.nextTail = number >= kMaxTail ? kFirstSharedTail : number + 1;
        if (const ShortName numbered = DerivedShortName(units, number); !kept.taken.contains(numbered)) return numbered;
    }
    return DosError::AccessDenied;
}

// Finds a short name and a free run, fills the slots in memory, stores them, and only then indexes
// the node. It does not look whether the long name is already there: callers do that with Find.
Result<Node> FatImage::AddNode(Directory& directory, std::string_view name, const Entry& entry) {
    const auto units = LongNameOf(name);
    if (!units) return DosError::InvalidName;
    const auto exact = ExactShortName(name);
    auto shortName = exact ? Result<ShortName>(*exact) : UniqueShortName(directory, name, *units);
    if (!shortName) return shortName.Error();
    // Rounds up: 30 characters take 3 slots, and with the entry itself the run is 4. A name that
    // is a valid short name as it stands needs no long slots.
    const std::size_t longSlots = exact ? 0 : (units->size() + kUnitsPerSlot - 1) / kUnitsPerSlot;

    auto start = FreeRun(directory, longSlots + 1);
    // One cluster may not be enough, since a long name can take 21 slots and a cluster of 512
    // bytes has 16. The loop ends with Grow's error when no more room can be had.
    while (!start) {
        if (Status grown = Grow(directory); !grown) return grown.Error();
        start = FreeRun(directory, longSlots + 1);
    }
    const std::size_t end = *start + longSlots + 1;
    // Slots past the end of the directory may hold old rubbish, which must stay past its end.
    bool pastEnd = false;
    for (std::size_t slot = *start; slot < end; ++slot) pastEnd |= directory.Slot(slot)[0] == kEndOfDirectory;

    Node node{.name = std::string(name),
              .shortName = ShortNameText(*shortName),
              .firstSlot = *start,
              .slot = end - 1,
              .entry = entry};
    std::ranges::copy(*shortName, node.entry.begin());
    // Case bits that came with a copied entry belong to its old name, and would change how the new
    // one is shown.
    node.entry[kEntryCase] = 0;
    const std::uint8_t checksum = Checksum(*shortName);
    for (std::size_t i = 0; i < longSlots; ++i) {
        // The last part of the name goes into the first slot.
        const std::size_t sequence = longSlots - i;
        WriteLongNameSlot(directory.Slot(*start + i), *units, sequence, i == 0, checksum);
    }
    std::ranges::copy(node.entry, directory.Slot(node.slot).begin());
    // The new entry has covered the old end mark, so the slot after it must become the end, unless
    // it already is.
    if (pastEnd && end < directory.Slots() && directory.Slot(end)[0] != kEndOfDirectory) {
        std::ranges::fill(directory.Slot(end), 0);
    }

    // The new end mark is stored along with the entry; writing it when it was there before does no
    // harm.
    const std::size_t last = pastEnd && end < directory.Slots() ? end : end - 1;
    Kept& kept = KeptOf(directory);
    for (std::size_t slot = *start; slot <= last; ++slot) {
        if (Status written = Store(SlotOffset(directory, slot), directory.Slot(slot)); !written) {
            // Some slots may have reached the disk and some not, so the directory is read again at
            // its next use.
            Invalidate(directory.cluster);
            return written.Error();
        }
    }
    // The node becomes findable only when it is whole on the disk; `firstFree` then moves past the
    // slots it took.
    Index(kept, node);
    while (kept.firstFree < directory.Slots() && !IsFree(directory.Slot(kept.firstFree))) ++kept.firstFree;
    return node;
}

// The top bit sets an image's number apart from the host's device numbers below it, and the file's
// own identity keeps two images apart.
std::uint64_t FatImage::DeviceNumber() const {
    constexpr std::uint64_t kImageMark = std::uint64_t{1} << 63;
    const FileId id = device_ ? device_->Id() : FileId{};
    return kImageMark | ((id.device << 32) ^ id.inode);
}

FileId FatImage::IdOf(const Node& node, std::int64_t entryOffset) const {
    // Clusters are below 2^16; an empty file has none, and is known by the place of its entry.
    constexpr std::uint64_t kByEntry = std::uint64_t{1} << 32;
    if (node.Cluster() != 0) return {DeviceNumber(), node.Cluster()};
    // An empty file whose entry lies at byte 9728 gets 4294967296 + 9728, which no cluster number
    // can equal.
    return {DeviceNumber(), kByEntry + static_cast<std::uint64_t>(entryOffset)};
}

// The count is -1 for one writer and otherwise the number of readers. With two readers it is 2: a
// third may join, but a writer is refused until both have gone.
Status FatImage::Claim(std::int64_t entryOffset, bool writing) {
    const auto found = openFiles_.find(entryOffset);
    if (found != openFiles_.end() && (writing || found->second < 0)) return DosError::SharingViolation;
    if (writing) {
        openFiles_[entryOffset] = -1;
    } else {
        ++openFiles_[entryOffset];
    }
    return {};
}

void FatImage::Release(std::int64_t entryOffset, bool writing) {
    const auto found = openFiles_.find(entryOffset);
    if (found == openFiles_.end()) return;
    // A writer is alone, so its claim goes at once; a reader's goes with the last of them.
    if (writing || --found->second <= 0) openFiles_.erase(found);
}

std::int64_t FatImage::SectorCount() const { return device_ ? std::int64_t{layout_.totalSectors} : 0; }

// On a disk of 2880 sectors, sector 2879 can be read with 512 bytes but not with 1024. Without a
// loaded image no range is covered.
bool FatImage::CoversSectors(std::int64_t first, std::size_t bytes) const {
    return device_ && first >= 0 && bytes % kSectorSize == 0 &&
           first + static_cast<std::int64_t>(bytes / kSectorSize) <= SectorCount();
}

Status FatImage::Read(std::int64_t first, std::span<std::uint8_t> buffer) {
    const auto lock = Lock();
    if (!CoversSectors(first, buffer.size())) return DosError::SeekFault;
    // Table changes still in memory are written first, so that the sectors read show them.
    if (Status flushed = Commit(); !flushed) return flushed;
    return device_->ReadAt(first * kSectorSize, buffer);
}

Status FatImage::Write(std::int64_t first, std::span<const std::uint8_t> bytes) {
    const auto lock = Lock();
    if (!CoversSectors(first, bytes.size())) return DosError::SeekFault;
    // The table has to be written before the sectors: Load below reads it afresh, and changes
    // still waiting would be lost.
    if (Status flushed = Commit(); !flushed) return flushed;
    const Status written = device_->WriteAt(first * kSectorSize, bytes);
    // What was kept of the disk may no longer be true; a boot sector that is no longer valid closes the volume.
    const Status reloaded = Load();
    // The error of the write comes first. The image is loaded again even then, since part of the
    // bytes may have been written.
    return written ? reloaded : written;
}

}  // namespace host::fat
