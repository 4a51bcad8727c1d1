/*
 * Carries out the file and directory operations of a volume on a FAT image. The operations that
 * read or change the disk's contents take the image's lock and ask `Ready` before they use the
 * layout; `OpenLocked`, `InfoLocked`, `AncestryLocked` and `Move` expect both to be done. `Locate`
 * turns a path into a parent directory, a leaf name and, if it exists, a node. Entries are changed
 * through the image and clusters through its table, and operations that move clusters or names end
 * with `Commit`. Where clusters are freed, the entry that owns them is dealt with first.
 */
#include "host/files/image/fat_volume.h"

#include <functional>
#include <tuple>
#include <utility>

#include "host/files/image/fat_bytes.h"
#include "host/files/image/fat_file.h"

namespace host {
namespace {

using fat::Chain;
using fat::Entry;
using fat::Node;
using fat::Place;

// The directory and volume label bits are left out: they say what an entry is, and a caller must
// not change that.
constexpr FileAttrs kSettableAttrs{FileAttr::ReadOnly, FileAttr::Hidden, FileAttr::System, FileAttr::Archive};

// The name and size stay zero. A cluster of 0 means that the entry owns no clusters, as for an
// empty file.
Entry NewEntry(FileAttrs attr, std::uint32_t cluster = 0) {
    Entry entry{};
    entry[fat::kEntryAttr] = attr.Bits();
    const std::uint32_t now = fat::DosNow();
    fat::SetEntryTimes(entry, now, now);
    fat::Put16(entry, fat::kEntryCluster, cluster);
    return entry;
}

// Packs the date into the high 16 bits and the time into the low ones. A `time` offset of 0 means
// that there is no such field, as with the access date; it can't be a real one, since the name
// begins there.
FileTime TimeAt(const Entry& entry, std::size_t date, std::size_t time) {
    return FromDosTime(std::uint32_t{fat::Get16(entry, date)} << 16 | (time ? fat::Get16(entry, time) : 0));
}

void SetWritten(Entry& entry, FileTime time) {
    const std::uint32_t packed = ToDosTime(time);
    fat::Put16(entry, fat::kEntryWriteTime, packed & 0xFFFF);
    fat::Put16(entry, fat::kEntryWriteDate, packed >> 16);
}

// Takes only the settable bits from `attr` and keeps the others of the entry: a directory (10h)
// given ReadOnly (01h) becomes 11h, and given nothing stays 10h.
void SetAttrs(Entry& entry, FileAttrs attr) {
    const FileAttrs kept = FileAttrs::FromBits(entry[fat::kEntryAttr]).Without(kSettableAttrs);
    entry[fat::kEntryAttr] = (kept | (attr & kSettableAttrs)).Bits();
}

// "." and ".." of a new directory.
std::vector<std::uint8_t> FirstCluster(std::uint32_t size, std::uint32_t self, std::uint32_t parent) {
    // The zeros after the two entries matter: a slot whose first byte is 0 ends a directory, so
    // leftovers of the cluster's former owner must not remain.
    std::vector<std::uint8_t> bytes(size, 0);
    for (const auto& [offset, name, cluster] : {std::tuple{0u, ".", self}, std::tuple{32u, "..", parent}}) {
        Entry entry = NewEntry(FileAttr::Directory, cluster);
        // The name field is filled with blanks first, since the text covers only one or two of its
        // 11 bytes. A parent cluster of 0 stands for the root.
        std::ranges::fill(entry.begin(), entry.begin() + fat::ShortName().size(), ' ');
        std::ranges::copy(std::string_view(name), entry.begin());
        std::ranges::copy(entry, bytes.begin() + offset);
    }
    return bytes;
}

}  // namespace

// The image is shared because `OpenLocked` hands the same pointer to the files it makes.
FatVolume::FatVolume(std::string hostPath) : image_(std::make_shared<fat::FatImage>(std::move(hostPath))) {}

// `entryOffset` serves only to form the id. A directory's size is reported as 0, and the access
// time has a date but no time of day.
FileInfo FatVolume::InfoOf(const Node& node, std::int64_t entryOffset) const {
    const Entry& entry = node.entry;
    return {.kind = node.IsDirectory() ? FileKind::Directory : FileKind::Regular,
            .attr = node.Attrs(),
            .size = node.IsDirectory() ? 0 : node.Size(),
            .modified = TimeAt(entry, fat::kEntryWriteDate, fat::kEntryWriteTime),
            .accessed = TimeAt(entry, fat::kEntryAccessDate, 0),
            .created = TimeAt(entry, fat::kEntryCreateDate, fat::kEntryCreateTime),
            .id = image_->IdOf(node, entryOffset)};
}

Result<FilePtr> FatVolume::Open(std::string_view path, OpenMode mode) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready.Error();
    return OpenLocked(path, mode);
}

// Has three outcomes: an existing file is opened, emptied or set up for replacement; a new file
// that is written whole gets no entry yet; another new file gets its entry at once. Needs the lock
// held and the image ready.
Result<FilePtr> FatVolume::OpenLocked(std::string_view path, OpenMode mode) {
    if (path.empty()) return DosError::AccessDenied;
    auto place = image_->Locate(path);
    if (!place) return place.Error();
    const bool writing = mode != OpenMode::Read;
    // Tested after `Locate`, so a bad path is reported as such even on a write-protected image.
    if (writing && image_->ReadOnly()) return DosError::WriteProtected;

    fat::FatFile::Opening opening{.writable = writing, .parentCluster = place->parent->cluster, .name = place->leaf};
    if (place->node) {
        const Node& node = *place->node;
        if (mode == OpenMode::CreateNew || mode == OpenMode::CreatePrivate || mode == OpenMode::CreateWhole ||
            mode == OpenMode::CreateScratch)
            return DosError::FileExists;
        // A whole successor takes the place of a read-only file as a rename over it would.
        const bool protectedFile = node.Attrs().Has(FileAttr::ReadOnly) && mode != OpenMode::ReplaceWhole;
        if (node.IsDirectory() || (writing && protectedFile)) return DosError::AccessDenied;
        // The chain is followed before the claim, so a damaged file is refused with nothing to
        // undo.
        auto chain = image_->FollowFile(node);
        if (!chain) return chain.Error();
        const std::int64_t entryOffset = image_->SlotOffset(*place->parent, node.slot);
        // The offset of the entry identifies the file: `Erase`, `Rename` and `Move` ask `IsOpen`
        // with the same value. From here on, a failure must release the claim.
        if (Status claimed = image_->Claim(entryOffset, writing); !claimed) return claimed.Error();
        opening.entry = node.entry;
        opening.entryOffset = entryOffset;
        opening.slot = node.slot;
        if (mode == OpenMode::Replace || mode == OpenMode::ReplaceWhole) {
            // Only the copy in `opening` loses its cluster and size. The entry on the disk still
            // owns the old chain, which goes along in `replaced`.
            opening.replacing = true;
            opening.replaced = *std::move(chain);
            fat::Put16(opening.entry, fat::kEntryCluster, 0);
            fat::Put32(opening.entry, fat::kEntryFileSize, 0);
        } else if (mode == OpenMode::Create) {
            // The entry lets go of its clusters before they are freed, so that none is ever claimed twice.
            fat::Put16(opening.entry, fat::kEntryCluster, 0);
            fat::Put32(opening.entry, fat::kEntryFileSize, 0);
            Node emptied = node;
            emptied.entry = opening.entry;
            Status emptiedOut = image_->WriteEntry(*place->parent, emptied);
            if (emptiedOut) {
                // Reached only when the emptied entry has been written; if that write failed, the
                // entry may still own these clusters.
                image_->Table().Cut(*chain, 0);
                emptiedOut = image_->Commit();
            }
            if (!emptiedOut) {
                // No `FatFile` is made on this path, so the claim is given back here.
                image_->Release(entryOffset, writing);
                return emptiedOut.Error();
            }
        } else {
            opening.chain = *std::move(chain);
        }
        return FilePtr(std::make_unique<fat::FatFile>(image_, std::move(opening)));
    }

    // These two modes need an existing file; the others go on to make one.
    if (mode == OpenMode::Read || mode == OpenMode::ReadWrite) return DosError::FileNotFound;
    opening.entry = NewEntry(FileAttr::Archive);
    // The entry is made only when the file is closed whole; until then its clusters are not even in the FAT on the
    // disk.
    if (mode == OpenMode::Replace || mode == OpenMode::CreateWhole || mode == OpenMode::ReplaceWhole) {
        // No entry is added now that would test the name, so a name that FAT cannot hold is
        // refused here, before data is written.
        if (!fat::LongNameOf(place->leaf)) return DosError::InvalidName;
        opening.replacing = true;
        return FilePtr(std::make_unique<fat::FatFile>(image_, std::move(opening)));
    }
    auto node = image_->AddNode(*place->parent, place->leaf, opening.entry);
    if (!node) return node.Error();
    if (Status committed = image_->Commit(); !committed) return committed.Error();
    // From here on `opening` describes the entry that `AddNode` returned, not the draft passed to
    // it.
    opening.entry = node->entry;
    opening.entryOffset = image_->SlotOffset(*place->parent, node->slot);
    opening.slot = node->slot;
    // The claim has to come after `AddNode`, because the offset that it is made by is not known
    // before the entry has a slot.
    if (Status claimed = image_->Claim(opening.entryOffset, true); !claimed) return claimed.Error();
    return FilePtr(std::make_unique<fat::FatFile>(image_, std::move(opening)));
}

// `Links` makes no difference, since FAT has no symbolic links.
Result<FileInfo> FatVolume::Info(std::string_view path, Links /*links*/) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready.Error();
    return InfoLocked(path);
}

// The root has no entry of its own, so its info is made up here. `AncestryLocked` relies on this
// to end its walk at the empty path.
Result<FileInfo> FatVolume::InfoLocked(std::string_view path) {
    if (path.empty()) return FileInfo{.kind = FileKind::Directory, .attr = FileAttr::Directory, .id = image_->RootId()};
    auto place = image_->Locate(path);
    if (!place) return place.Error();
    if (!place->node) return DosError::FileNotFound;
    return InfoOf(*place->node, image_->SlotOffset(*place->parent, place->node->slot));
}

Result<Listing> FatVolume::List(std::string_view directory, ListDetail /*detail*/) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready.Error();
    auto slots = image_->OpenDirectory(directory);
    if (!slots) return slots.Error();
    const std::vector<Node> nodes = image_->Nodes(**slots);

    Listing listing;
    // One more than the nodes, for ".."; 16 bytes a name is only an estimate.
    listing.Reserve(nodes.size() + 1, nodes.size() * 16);
    // The way up is added by hand, and the root has none.
    if (!directory.empty()) listing.Add({.name = "..", .attr = FileAttr::Directory, .kind = FileKind::Directory});
    for (const Node& node : nodes) {
        // The offset can be 0 because the id made from it is not put into the listing.
        const FileInfo info = InfoOf(node, 0);
        listing.Add({.name = node.name,
                     .shortName = node.shortName,
                     .size = info.size,
                     .modified = info.modified.seconds,
                     .attr = info.attr,
                     .kind = info.kind});
    }
    return listing;
}

// Makes all its checks before the first change, so a refusal leaves the image as it was. A
// directory is refused here and goes through `RemoveDirectory`.
Status FatVolume::Erase(std::string_view path, EraseMode mode) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready;
    if (path.empty()) return DosError::AccessDenied;
    auto place = image_->Locate(path);
    if (!place) return place.Error();
    if (!place->node) return DosError::FileNotFound;
    const Node& node = *place->node;
    if (node.IsDirectory()) return DosError::AccessDenied;
    if (mode == EraseMode::SpareReadOnly && node.Attrs().Has(FileAttr::ReadOnly)) return DosError::AccessDenied;
    if (image_->ReadOnly()) return DosError::WriteProtected;
    if (image_->IsOpen(image_->SlotOffset(*place->parent, node.slot))) return DosError::SharingViolation;
    // A damaged chain could lead into other files: it is left as it is, and so is the entry.
    auto chain = image_->FollowFile(node);
    if (!chain) return chain.Error();
    // The entry goes before its clusters. If they were freed first and this failed, a file would
    // be left pointing to clusters that another could be given.
    if (Status removed = image_->RemoveNode(*place->parent, node); !removed) return removed;
    image_->Table().Cut(*chain, 0);
    return image_->Commit();
}

// Gives the entry a new name, and maybe a new directory, without touching the file's clusters.
// `Rename` has already checked the source, the new name and write protection, and holds the lock.
Status FatVolume::Move(Place& from, Place& to, RenameMode mode) {
    // A copy, because the old slots and the entry are still needed after the directory has
    // changed.
    const Node source = *from.node;
    fat::Directory& origin = *from.parent;
    fat::Directory& target = *to.parent;
    // Compares addresses, so it relies on `Locate` giving one `Directory` object for one
    // directory.
    const bool sameDirectory = &origin == &target;
    // A target in the source's own slot is the file itself, as when only the case changes from
    // "readme" to "README". That is no collision, and must not delete the file.
    if (to.node && !(sameDirectory && to.node->slot == source.slot)) {
        if (mode == RenameMode::NeverReplace) return DosError::FileExists;
        if (to.node->IsDirectory() || source.IsDirectory()) return DosError::AccessDenied;
        if (image_->IsOpen(image_->SlotOffset(target, to.node->slot))) return DosError::SharingViolation;
        // A damaged target chain stops the move while both files are still untouched.
        auto chain = image_->FollowFile(*to.node);
        if (!chain) return chain.Error();
        if (Status removed = image_->RemoveNode(target, *to.node); !removed) return removed;
        image_->Table().Cut(*chain, 0);
    }

    // The old slots are free to hold the new name; they are written erased only where it does not reach.
    image_->Forget(origin, source);
    // The whole old entry is passed on, so cluster, size, times and attributes survive the move.
    auto added = image_->AddNode(target, to.leaf, source.entry);
    if (!added) {
        // `Forget` took the source out of memory only; its slots are still on the disk. So the
        // directory is invalidated rather than left without a file that exists.
        image_->Invalidate(origin.cluster);
        return added.Error();
    }
    // One byte is enough, as the first byte of a slot tells whether it is erased.
    const std::vector<std::uint8_t> erased{fat::kErasedMark};
    for (std::size_t slot = source.firstSlot; slot <= source.slot; ++slot) {
        // Slots that the new name has taken over must not be erased. With the old name in slots 5
        // to 7 and the new one in 5 and 6, only slot 7 is marked.
        if (sameDirectory && slot >= added->firstSlot && slot <= added->slot) continue;
        if (Status written = image_->WriteBytes(image_->SlotOffset(origin, slot), erased); !written) {
            image_->Invalidate(origin.cluster);
            return written;
        }
    }

    // A directory that moves takes its way back up with it.
    if (source.IsDirectory() && !sameDirectory) {
        // The cluster is stored low byte first: 0123h becomes 23h, 01h.
        const std::vector<std::uint8_t> parent{static_cast<std::uint8_t>(target.cluster),
                                               static_cast<std::uint8_t>(target.cluster >> 8)};
        // ".." is the second entry of a directory, 32 bytes into its first cluster, where
        // `FirstCluster` puts it.
        const std::int64_t dotDot = image_->Layout().ClusterOffset(source.Cluster()) + fat::kEntrySize;
        // The write below changes the moved directory's own contents, so what is held of it is
        // dropped first.
        image_->Invalidate(source.Cluster());
        if (Status written = image_->WriteBytes(dotDot + fat::kEntryCluster, parent); !written) return written;
    }
    return image_->Commit();
}

// Does the checks, then leaves the changes to `Move`. Another volume is refused before the lock is
// taken, as no data is copied here.
Status FatVolume::Rename(std::string_view path, Volume& target, std::string_view newPath, RenameMode mode) {
    if (&target != this) return DosError::OtherFileSystem;
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready;
    if (path.empty() || newPath.empty()) return DosError::AccessDenied;
    auto from = image_->Locate(path);
    if (!from) return from.Error();
    if (!from->node) return DosError::FileNotFound;
    auto to = image_->Locate(newPath);
    if (!to) return to.Error();
    if (image_->ReadOnly()) return DosError::WriteProtected;
    // Claims are kept by the offset of the entry, and a move may change that offset, so an open
    // file stays where it is.
    if (image_->IsOpen(image_->SlotOffset(*from->parent, from->node->slot))) return DosError::SharingViolation;
    // `Move` may delete the target before it adds the new name, so a name that cannot be stored
    // has to be refused earlier.
    if (!fat::LongNameOf(to->leaf)) return DosError::InvalidName;

    // A directory cannot go inside itself.
    if (from->node->IsDirectory()) {
        // Walks up from the directory that is to hold the new name. Moving A to A\B\C looks at
        // A\B, A and the root, finds A's own cluster and refuses; otherwise A would be cut off
        // from the root.
        const std::size_t cut = newPath.rfind('\\');
        auto ancestry = AncestryLocked(cut == newPath.npos ? std::string_view() : newPath.substr(0, cut));
        if (!ancestry) return ancestry.Error();
        for (const FileId& id : *ancestry) {
            // For a directory the id's `inode` is compared with its first cluster, so spelling and
            // short names in the path make no difference.
            if (id.inode == from->node->Cluster()) return DosError::AccessDenied;
        }
    }
    return Move(*from, *to, mode);
}

// Takes a cluster, fills it, and only then adds the entry that points to it, so no entry leads to
// a directory with stale contents.
Status FatVolume::MakeDirectory(std::string_view path) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready;
    if (path.empty()) return DosError::FileExists;
    auto place = image_->Locate(path);
    if (!place) return place.Error();
    if (place->node) return DosError::FileExists;
    if (image_->ReadOnly()) return DosError::WriteProtected;
    if (!fat::LongNameOf(place->leaf)) return DosError::InvalidName;

    fat::Chain chain;
    // `chain` is empty, so this starts a new chain of one cluster, already ended.
    if (Status extended = image_->Table().Extend(chain, 1); !extended) return extended;
    const fat::FatLayout& layout = image_->Layout();
    const auto first = FirstCluster(layout.ClusterBytes(), chain.front(), place->parent->cluster);
    Status made = image_->WriteBytes(layout.ClusterOffset(chain.front()), first);
    if (made) {
        auto node = image_->AddNode(*place->parent, place->leaf, NewEntry(FileAttr::Directory, chain.front()));
        if (!node) made = node.Error();
    }
    if (!made) {
        // Gives the cluster back when the write or the entry failed. The caller gets that first
        // error, whatever the `Commit` here returns.
        image_->Table().Cut(chain, 0);
        (void)image_->Commit();
        return made;
    }
    return image_->Commit();
}

Status FatVolume::RemoveDirectory(std::string_view path) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready;
    if (path.empty()) return DosError::AccessDenied;
    auto place = image_->Locate(path);
    if (!place) return place.Error();
    // A file and a missing name give the same error.
    if (!place->node || !place->node->IsDirectory()) return DosError::PathNotFound;
    if (image_->ReadOnly()) return DosError::WriteProtected;
    // Through the checks of a subdirectory, so that one that is another directory's clusters is never freed.
    auto directory = image_->OpenDirectory(path);
    if (!directory) return directory.Error();
    // Only an empty directory may go; otherwise the clusters of its files would stay taken with no
    // entry leading to them.
    if (!image_->Nodes(**directory).empty()) return DosError::AccessDenied;
    if (Status removed = image_->RemoveNode(*place->parent, *place->node); !removed) return removed;
    // A copy, since `Cut` shortens the chain it is given and the directory is invalidated before
    // that.
    Chain chain = (*directory)->chain;
    // The cluster may soon belong to something else, so nothing read from it as a directory may be
    // kept.
    image_->Invalidate(place->node->Cluster());
    image_->Table().Cut(chain, 0);
    return image_->Commit();
}

// Finds the entry, lets `change` edit a copy and writes it back, all under one lock. The changes
// passed in here leave cluster and size alone, so the table is not involved and there is no
// `Commit`. For the root it succeeds without calling `change`.
Status FatVolume::ChangeEntry(std::string_view path, const std::function<void(Entry&)>& change) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready;
    // The root has no entry to keep anything in.
    if (path.empty()) return {};
    auto place = image_->Locate(path);
    if (!place) return place.Error();
    if (!place->node) return DosError::FileNotFound;
    if (image_->ReadOnly()) return DosError::WriteProtected;
    Node node = *place->node;
    change(node.entry);
    return image_->WriteEntry(*place->parent, node);
}

Status FatVolume::SetAttributes(std::string_view path, FileAttrs attr) {
    return ChangeEntry(path, [attr](Entry& entry) { SetAttrs(entry, attr); });
}

Status FatVolume::SetModified(std::string_view path, FileTime time) {
    return ChangeEntry(path, [time](Entry& entry) { SetWritten(entry, time); });
}

// Copies times and attributes in a single write of the entry. Of the access time only the date,
// the high half, has a field; the creation time is not carried over.
Status FatVolume::SetMetadata(std::string_view path, const FileInfo& original) {
    return ChangeEntry(path, [&original](Entry& entry) {
        SetWritten(entry, original.modified);
        fat::Put16(entry, fat::kEntryAccessDate, ToDosTime(original.accessed) >> 16);
        SetAttrs(entry, original.attr);
    });
}

// An image that is not ready still gives a result, with just its kind filled in.
Result<VolumeInfo> FatVolume::Describe(std::string_view /*path*/) {
    const auto lock = image_->Lock();
    VolumeInfo info{.kind = image_->Kind()};
    if (!image_->Ready()) return info;
    const fat::FatLayout& layout = image_->Layout();
    info.clusterSize = layout.ClusterBytes();
    // Multiplied in 64 bits: 65524 clusters of 64 KiB are 4294180864 bytes, more than a signed
    // 32-bit number holds.
    info.totalBytes = std::int64_t{layout.clusterCount} * info.clusterSize;
    info.freeBytes = std::int64_t{image_->Table().FreeClusters()} * info.clusterSize;
    info.serial = layout.serial;
    info.fileSystem = layout.fat16 ? "FAT16" : "FAT12";
    info.label = image_->Label();
    return info;
}

Result<std::vector<FileId>> FatVolume::Ancestry(std::string_view directory) {
    const auto lock = image_->Lock();
    if (Status ready = image_->Ready(); !ready) return ready.Error();
    return AncestryLocked(directory);
}

// Collects the ids from the directory itself up to the root: "A\B" gives B, A, root. Each turn
// drops the last component, so the walk ends at the empty path. A component that is a file gives
// `PathNotFound`.
Result<std::vector<FileId>> FatVolume::AncestryLocked(std::string_view directory) {
    std::vector<FileId> ancestry;
    for (std::string_view path = directory;;) {
        const auto info = InfoLocked(path);
        if (!info) return info.Error();
        if (info->kind != FileKind::Directory) return DosError::PathNotFound;
        ancestry.push_back(info->id);
        if (path.empty()) return ancestry;
        const std::size_t cut = path.rfind('\\');
        path = cut == path.npos ? std::string_view() : path.substr(0, cut);
    }
}

// Rewrites a path component by component as the disk spells it, in long or short names. An empty
// path gives an empty string; a missing component gives none.
std::optional<std::string> FatVolume::Spell(std::string_view path, NameForm form) {
    const auto lock = image_->Lock();
    if (!image_->Ready()) return std::nullopt;
    // Cluster 0 asks for the root.
    auto directory = image_->ReadDirectory(0);
    std::string spelled;
    while (directory && !path.empty()) {
        const std::size_t separator = std::min(path.find('\\'), path.size());
        const auto node = image_->Find(**directory, path.substr(0, separator));
        if (!node) return std::nullopt;
        if (!spelled.empty()) spelled += '\\';
        spelled += form == NameForm::Short ? node->shortName : node->name;
        // The last component has no separator after it: for "DIR" the cut is at 3, and removing 4
        // would go past the end.
        path.remove_prefix(std::min(separator + 1, path.size()));
        if (!path.empty()) {
            // Cluster 0 in an entry must not be followed, as `ReadDirectory` would take it for the
            // root.
            if (!node->IsDirectory() || node->Cluster() == 0) return std::nullopt;
            directory = image_->ReadDirectory(node->Cluster());
        }
    }
    // The loop also ends when a directory cannot be read, and then `spelled` is incomplete.
    if (!directory) return std::nullopt;
    return spelled;
}

const std::string& FatVolume::HostPath() const { return image_->HostPath(); }

std::int64_t FatVolume::ImageBytes() const { return image_->FileBytes(); }

// Does not require `Ready`, so an image that cannot be used can still tell what is wrong with it.
std::optional<ImageDamage> FatVolume::Damage() {
    const auto lock = image_->Lock();
    if (image_->Damage() == DiskDamage::None) return std::nullopt;
    return ImageDamage{.image = image_->HostPath(), .damage = image_->Damage()};
}

// The pointer is borrowed from the volume and must not be deleted. The lock is released on return,
// so it does not cover later use of the device. Null when the sectors cannot be used.
SectorDevice* FatVolume::Sectors() {
    const auto lock = image_->Lock();
    return image_->SectorsReady() ? image_.get() : nullptr;
}

}  // namespace host
