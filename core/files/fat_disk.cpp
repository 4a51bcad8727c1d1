/*
 * Reads and writes a FAT12 or FAT16 drive below its files: raw sectors, entries of the allocation
 * table, directory clusters and the volume label. Init checks the drive and its boot sector and
 * works out the layout, from which the other methods compute the sectors they pass to AbsDiskRead
 * and AbsDiskWrite. Those report through the shared FatAccess() state, which each transfer
 * overwrites, so the flag must be looked at before the next one. Table entries go through a window
 * of a few sectors, and a changed entry reaches the disk when the window moves, is flushed or is
 * freed.
 */
#include "core/files/fat_disk.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/files/device_errors.h"
#include "core/files/drive_settings.h"
#include "core/streams/bytes.h"
#include "core/system/drive_class.h"
#include "core/system/system_info.h"
#include "core/text/letter_case.h"
#include "host/clock.h"
#include "host/files/drives.h"
#include "host/files/image/fat_layout.h"

namespace core {
namespace {

using host::DosError;

constexpr std::uint32_t kWindowBytes = 5120;
constexpr std::uint32_t kEntryBytes = 32;
constexpr std::size_t kNameLength = 11;
constexpr std::size_t kBaseLength = 8;
constexpr std::uint8_t kErased = 0xE5;
constexpr std::uint8_t kLongNameAttr = 0x0F;
constexpr std::uint8_t kLabelAttr = 0x08;
constexpr std::uint8_t kDirectoryAttr = 0x10;

enum EntryOffset : std::size_t { kAttr = 11, kTime = 22, kDate = 24, kCluster = 26, kSize = 28 };

// The parameter block from offset 0Bh of the boot sector, and the 32-bit total at 20h.
enum BootOffset : std::size_t {
    kBytesPerSector = 0x0B,
    kSectorsPerCluster = 0x0D,
    kReservedSectors = 0x0E,
    kFatCount = 0x10,
    kRootEntries = 0x11,
    kTotalSectors = 0x13,
    kMedia = 0x15,
    kSectorsPerFat = 0x16,
    kSectorsPerTrack = 0x18,
    kHeads = 0x1A,
    kLargeTotalSectors = 0x20,
};

host::SectorDevice* SectorsOf(int drive) {
    const auto volume = host::TheDrives().VolumeOf(static_cast<char>('A' + drive));
    return volume ? volume->Sectors() : nullptr;
}

template <class Buffer, class Move>
void Transfer(int drive, Buffer buffer, std::uint32_t count, Move transfer) {
    FatAccessState& state = FatAccess();
    const std::size_t bytes = std::size_t{count} * kDiskSectorSize;
    host::SectorDevice* sectors = SectorsOf(drive);
    // A buffer too short is refused before the disk is touched: three sectors need 1536 bytes. It
    // reports InvalidDrive, the same as a drive without sectors.
    if (!sectors || buffer.size() < bytes) {
        state.diskErrorFlag = true;
        state.lastError = DosError::InvalidDrive;
        return;
    }
    const auto once = [&] { return transfer(*sectors, buffer.first(bytes)); };
    const host::Status outcome = state.failQuietly ? once() : Retrying(static_cast<char>('A' + drive), once);
    state.diskErrorFlag = !outcome;
    state.lastError = outcome.Error();
}

}  // namespace

FatAccessState& FatAccess() {
    static FatAccessState state;
    return state;
}

void AbsDiskRead(int drive, std::span<std::uint8_t> buffer, std::uint32_t sector, std::uint32_t count) {
    Transfer(drive, buffer, count, [sector](host::SectorDevice& sectors, std::span<std::uint8_t> bytes) {
        return sectors.Read(sector, bytes);
    });
}

void AbsDiskWrite(int drive, std::span<const std::uint8_t> buffer, std::uint32_t sector, std::uint32_t count) {
    Transfer(drive, buffer, count, [sector](host::SectorDevice& sectors, std::span<const std::uint8_t> bytes) {
        return sectors.Write(sector, bytes);
    });
}

std::uint8_t BiosToDosError(std::uint8_t biosError) {
    switch (biosError) {
        case 0x03: return 0;  // write-protected
        case 0x04: return 8;  // sector not found
        case 0x08: return 4;  // DMA overrun, shown as a data error
        case 0x40: return 6;  // seek failure
        case 0x80: return 3;  // not ready
        default: return 1;
    }
}

// Clears the flag first, so that what a caller finds set afterwards comes from a later access. A
// character that is no letter has no drive options and is refused there.
bool IsLocalFatDrive(char letter) {
    FatAccess().diskErrorFlag = false;
    if (!GetDriveSettings().DriveOptions(letter).Has(DriveOption::DirectFatAccess)) return false;
    const char upper = UpCase(letter);
    if (upper < 'A' || upper > 'Z' || SectorsOf(upper - 'A') == nullptr) return false;
    return !SafeAccessRefuses(upper);
}

bool SafeAccessRefuses(char letter) {
    // Under another system, programs that the tools cannot see may be writing the same disk; a diskette is in hand.
    const bool shared = !OsFlags().Without(OsFlag::Dos).Empty();
    if (!GetDriveSettings().safeDiskAccess || !shared) return false;
    return ClassifyDrive(UpCase(letter) - 'A' + 1) != DriveClass::Removable;
}

std::unique_ptr<TFatDisk> TFatDisk::Init(int drive, bool loadFat) {
    const char letter = drive == 0 ? host::TheDrives().CurrentDrive() : static_cast<char>('A' + drive - 1);
    if (!IsLocalFatDrive(letter)) return nullptr;
    std::unique_ptr<TFatDisk> disk(new TFatDisk);
    disk->drive = UpCase(letter) - 'A';

    std::vector<std::uint8_t> boot(kDiskSectorSize, 0);
    AbsDiskRead(disk->drive, boot, 0, 1);
    if (FatAccess().diskErrorFlag) return nullptr;
    const host::SectorDevice* sectors = SectorsOf(disk->drive);
    // Must come before the fields are used: bytesPerSector and sectorsPerCluster divide below, and
    // a layout that does not fit the device would lead past its end.
    if (!sectors || !host::fat::ReadFatLayout(boot, sectors->SectorCount() * kDiskSectorSize)) return nullptr;

    disk->bytesPerSector = GetLittleEndian<std::uint16_t>(boot, kBytesPerSector);
    disk->sectorsPerCluster = boot[kSectorsPerCluster];
    disk->reservedSectors = GetLittleEndian<std::uint16_t>(boot, kReservedSectors);
    disk->fatCount = boot[kFatCount];
    disk->rootEntries = GetLittleEndian<std::uint16_t>(boot, kRootEntries);
    disk->totalSectors = GetLittleEndian<std::uint16_t>(boot, kTotalSectors);
    if (disk->totalSectors == 0) disk->totalSectors = GetLittleEndian<std::uint32_t>(boot, kLargeTotalSectors);
    disk->media = boot[kMedia];
    disk->sectorsPerFat = GetLittleEndian<std::uint16_t>(boot, kSectorsPerFat);
    disk->sectorsPerTrack = GetLittleEndian<std::uint16_t>(boot, kSectorsPerTrack);
    disk->heads = GetLittleEndian<std::uint16_t>(boot, kHeads);

    disk->fatSize = std::uint32_t{disk->sectorsPerFat} * disk->bytesPerSector;
    // The data follows the reserved sectors, the table copies and the root. With 1 reserved
    // sector, 2 copies of 9 and 224 root entries that is 2 * 9 + 1 + 224 * 32 / 512 = 33.
    disk->firstDataSector = disk->fatCount * disk->sectorsPerFat + disk->reservedSectors +
                            disk->rootEntries * kEntryBytes / disk->bytesPerSector;
    disk->clusterCount = (disk->totalSectors - disk->firstDataSector + 1) / disk->sectorsPerCluster;
    // The type goes by the clusters that really are there, as every other FAT reader counts them.
    disk->fat16 = disk->MaxCluster() - 1 >= host::fat::kFat16MinClusters;
    disk->badMark = disk->fat16 ? 0xFFF7 : 0xFF7;
    disk->endMark = disk->fat16 ? 0xFFF8 : 0xFF8;
    disk->reservedMark = disk->fat16 ? 0xFFF0 : 0xFF0;

    // Without the table the window stays empty: GetFatEntry then gives the unreadable value,
    // SetFatEntry does nothing and GetDirCluster gives -1.
    if (!loadFat) return disk;
    disk->LoadFatWindow(0);
    if (disk->windowCapacity == 0 || disk->window_.empty() || FatAccess().diskErrorFlag) return nullptr;
    return disk;
}

TFatDisk::~TFatDisk() { FreeFatWindow(); }

// Numbers start at 2, hence the 1 added: 39 data sectors in clusters of 4 hold 9 whole clusters,
// numbered 2 to 10. The last 3 sectors belong to none.
std::uint32_t TFatDisk::MaxCluster() const { return (totalSectors - firstDataSector) / sectorsPerCluster + 1; }

// Reads the window at windowStart from the first copy of the table and drops changes not yet
// flushed, so a direct caller must flush first, as LoadFatWindow does.
void TFatDisk::ReadFatWindow() {
    FatAccess().diskErrorFlag = true;
    if (window_.empty()) {
        windowCapacity = kWindowBytes / bytesPerSector;
        window_.assign(std::size_t{windowCapacity} * bytesPerSector, 0);
    }
    // Near the end of the table fewer sectors are left than the window holds: a table of 9 sectors
    // loads 9 of 10. windowStart must lie below sectorsPerFat, or the difference would wrap.
    windowLoaded = std::min(windowCapacity, std::uint32_t{sectorsPerFat} - windowStart);
    AbsDiskRead(drive, window_, reservedSectors + windowStart, windowLoaded);
    windowRead_ = !FatAccess().diskErrorFlag;
    dirty = false;
}

void TFatDisk::LoadFatWindow(std::uint32_t fatSector) {
    // Before windowStart changes, since the flush uses it to find where the old window belongs.
    FlushFat();
    windowStart = std::min(fatSector, std::uint32_t{sectorsPerFat} - 1);
    ReadFatWindow();
}

void TFatDisk::FlushFat() {
    if (window_.empty() || !dirty) return;
    // Cleared before the writes, so a flush that fails is not repeated by the next move or by the
    // destructor.
    dirty = false;
    // A window whose read failed holds nothing that belongs on the disk.
    if (!windowRead_) return;
    // Every copy is tried without asking the user, and one that fails leaves the flag set.
    bool failed = false;
    FatAccess().failQuietly = true;
    for (std::uint32_t copy = 0; copy < fatCount; ++copy) {
        AbsDiskWrite(drive, window_, reservedSectors + copy * sectorsPerFat + windowStart, windowLoaded);
        failed |= FatAccess().diskErrorFlag;
    }
    FatAccess().failQuietly = false;
    // Each write has replaced the flag, so the sum of them is put back; otherwise a good second
    // copy would hide a failed first one.
    FatAccess().diskErrorFlag = failed;
}

void TFatDisk::FreeFatWindow() {
    FlushFat();
    window_.clear();
    window_.shrink_to_fit();
}

std::uint16_t TFatDisk::GetFatEntry(std::uint32_t cluster) {
    // 0xFFFF, or 0xFFF for FAT12. Both lie above endMark, so a walk along a chain takes an
    // unreadable entry for its end and stops.
    const auto unreadable = static_cast<std::uint16_t>(reservedMark + 0x0F);
    if (window_.empty() || cluster < 2 || cluster > MaxCluster()) return unreadable;
    // A FAT12 entry has 12 bits, so two of them share three bytes: cluster 4 starts at byte 6 and
    // cluster 5 in the middle of byte 7.
    const std::uint32_t offset = fat16 ? cluster * 2 : cluster * 3 / 2;
    const std::uint32_t windowFirst = windowStart * bytesPerSector;
    // Both bytes of the word must be in the window. FAT12 cluster 3413 starts at byte 5119, the
    // last of a ten-sector window at 0; its other half is at 5120, so the window moves to sector
    // 9.
    if (offset < windowFirst || offset + 1 >= windowFirst + windowLoaded * bytesPerSector) {
        LoadFatWindow(offset / bytesPerSector);
    }
    if (!windowRead_) return unreadable;
    // Counted from windowStart anew, because the load may have moved it since windowFirst was
    // computed.
    const std::uint16_t word = GetLittleEndian<std::uint16_t>(window_, offset - windowStart * bytesPerSector);
    if (fat16) return word;
    // An odd cluster has the upper 12 bits of the word, an even one the lower: from 0xABCD they
    // take 0xABC and 0xBCD.
    return cluster % 2 ? word >> 4 : word & 0xFFF;
}

// Changes the window alone; the disk gets it at the next flush. GetFatEntry is called for its side
// effect, which brings the window over the entry, and its value is not needed.
void TFatDisk::SetFatEntry(std::uint32_t cluster, std::uint16_t value) {
    if (window_.empty() || cluster < 2 || cluster > MaxCluster()) return;
    (void)GetFatEntry(cluster);
    if (!windowRead_) return;
    const std::uint32_t at = (fat16 ? cluster * 2 : cluster * 3 / 2) - windowStart * bytesPerSector;
    const std::uint16_t old = GetLittleEndian<std::uint16_t>(window_, at);
    std::uint16_t word = value;
    // The other 4 bits belong to the neighbouring entry and must survive. Writing 0x123 over
    // 0xABCD gives 0x123D for an odd cluster and 0xA123 for an even one.
    if (!fat16) word = cluster % 2 ? (old & 0x000F) | (value << 4) : (old & 0xF000) | (value & 0xFFF);
    PutLittleEndian<std::uint16_t>(window_, at, word);
    dirty = true;
}

// With 1 reserved sector, 2 tables of 9 and 14 root sectors, the root is at 19 and cluster 2 at
// 33; cluster 5 is at 36 when clusters are single sectors.
std::uint32_t TFatDisk::ClusterToSector(std::uint32_t cluster) const {
    if (cluster < 2) return reservedSectors + std::uint32_t{fatCount} * sectorsPerFat;
    return (cluster - 2) * sectorsPerCluster + firstDataSector;
}

std::uint32_t TFatDisk::ClusterSectors(std::uint32_t cluster) const {
    return cluster < 2 ? rootEntries * kEntryBytes / bytesPerSector : sectorsPerCluster;
}

std::uint32_t TFatDisk::DirBytes(bool cluster) const {
    return cluster ? std::uint32_t{sectorsPerCluster} * bytesPerSector : rootEntries * kEntryBytes;
}

// The buffer must hold ClusterSectors(cluster) sectors, or Transfer refuses it. For 0 and 1 that
// is the whole root: 14 sectors for 224 entries.
void TFatDisk::ReadCluster(std::span<std::uint8_t> buffer, std::uint32_t cluster) {
    if (cluster > MaxCluster()) {
        FatAccess().diskErrorFlag = true;
        return;
    }
    AbsDiskRead(drive, buffer, ClusterToSector(cluster), ClusterSectors(cluster));
}

void TFatDisk::WriteCluster(std::span<const std::uint8_t> buffer, std::uint32_t cluster) {
    if (cluster > MaxCluster()) {
        FatAccess().diskErrorFlag = true;
        return;
    }
    AbsDiskWrite(drive, buffer, ClusterToSector(cluster), ClusterSectors(cluster));
}

std::uint32_t TFatDisk::ChainLength(std::uint32_t cluster) {
    if (window_.empty()) return 0;
    if (cluster == 0) return rootEntries * kEntryBytes / DirBytes(true);
    std::uint32_t length = 1;
    // An end mark, a link below 2 or a number past the disk stops the count, and clusterCount
    // stops a chain that loops.
    for (std::uint32_t next = GetFatEntry(cluster);
         next >= 2 && next < endMark && next <= MaxCluster() && length < clusterCount; next = GetFatEntry(next)) {
        ++length;
    }
    return length;
}

bool TFatDisk::FindDirComponent(std::uint32_t& cluster, std::string_view name) {
    std::vector<std::uint8_t> buffer(std::max(DirBytes(true), DirBytes(false)));
    std::uint32_t current = cluster;
    // A chain ends at a link below 2 or at the marks, and has at most as many steps as the disk has clusters.
    for (std::uint32_t steps = 0; steps <= clusterCount; ++steps) {
        ReadCluster(buffer, current);
        if (FatAccess().diskErrorFlag) return false;
        const std::uint32_t bytes = current == 0 ? DirBytes(false) : DirBytes(true);
        for (std::uint32_t at = 0; at + kEntryBytes <= bytes; at += kEntryBytes) {
            const std::span<const std::uint8_t> entry(&buffer[at], kEntryBytes);
            if (entry[0] == 0) return false;
            if (entry[0] == kErased || (entry[kAttr] & kLabelAttr)) continue;
            if (!std::equal(name.begin(), name.end(), entry.begin())) continue;
            if (!(entry[kAttr] & kDirectoryAttr)) return false;
            cluster = GetLittleEndian<std::uint16_t>(entry, kCluster);
            return cluster >= 2 || cluster == 0;
        }
        if (current == 0) return false;
        current = GetFatEntry(current);
        // reservedMark lies below the bad and end marks, so this one test takes in those and the
        // unreadable value.
        if (current < 2 || current >= reservedMark) return false;
    }
    return false;
}

std::int32_t TFatDisk::GetDirCluster(std::string_view path) {
    if (window_.empty()) {
        FatAccess().diskErrorFlag = true;
        return -1;
    }
    std::string rest = UpStrCopy(path);
    if (rest.size() >= 2 && rest[1] == ':') rest.erase(0, 2);
    if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.erase(0, 1);
    if (!rest.empty() && rest.back() != '\\') rest += '\\';

    std::uint32_t cluster = 0;
    for (std::size_t start = 0, end; (end = rest.find('\\', start)) != rest.npos; start = end + 1) {
        const std::string_view component = std::string_view(rest).substr(start, end - start);
        const std::size_t dot = component.find('.');
        // Names on disk are 11 bytes, padded with blanks and without the dot: WORK.OLD is sought
        // as "WORK    OLD".
        std::string name(kNameLength, ' ');
        const std::string_view base = component.substr(0, dot);
        const std::string_view extension = dot == component.npos ? std::string_view() : component.substr(dot + 1);
        if (base.empty() || base.size() > kBaseLength || extension.size() > kNameLength - kBaseLength) return -1;
        std::ranges::copy(base, name.begin());
        std::ranges::copy(extension, name.begin() + kBaseLength);
        // A first character of E5 is stored as 05 on disk, because E5 there marks an erased entry.
        if (static_cast<std::uint8_t>(name.front()) == kErased) name.front() = '\x05';
        if (!FindDirComponent(cluster, name)) return -1;
    }
    return static_cast<std::int32_t>(cluster);
}

bool TFatDisk::WriteLabelEntry(std::string_view label) {
    std::string name(label);
    if (const std::size_t dot = name.rfind('.'); dot != name.npos) {
        name.erase(dot, 1);
        // The part after the dot belongs in the last three bytes: with WORK.OLD the dot is at 4,
        // so 4 blanks go in after WORK. A dot at 8 or later is only taken out.
        if (dot < kBaseLength) name.insert(dot, kBaseLength - dot, ' ');
    }
    // The erased mark as the first byte turns the entry into a free one when it is written, and
    // below it tells removing from naming.
    if (name.empty()) name = "\xE5";
    name.resize(kNameLength, ' ');

    std::vector<std::uint8_t> root(DirBytes(false), 0);
    ReadCluster(root, 0);
    if (FatAccess().diskErrorFlag) return false;

    // A long-name slot carries the label bit too, and must never be taken for the label.
    const auto isLabel = [](std::span<const std::uint8_t> entry) {
        return entry[0] != 0 && entry[0] != kErased && entry[kAttr] != kLongNameAttr && (entry[kAttr] & kLabelAttr);
    };
    const auto isFree = [](std::span<const std::uint8_t> entry) { return entry[0] == 0 || entry[0] == kErased; };
    // The first empty entry ends the directory: whatever lies past it is seen by nobody.
    const auto first = [&root](auto wanted) -> std::optional<std::size_t> {
        for (std::size_t at = 0; at + kEntryBytes <= root.size(); at += kEntryBytes) {
            if (wanted(std::span(root).subspan(at, kEntryBytes))) return at;
            if (root[at] == 0) break;
        }
        return std::nullopt;
    };
    const bool removing = static_cast<std::uint8_t>(name.front()) == kErased;
    std::optional<std::size_t> chosen = first(isLabel);
    // Removing a label that the root does not hold takes no entry there: the free one might be an erased file's.
    if (!chosen && removing) return WriteBootLabel(name);
    if (!chosen) chosen = first(isFree);
    if (!chosen) return false;

    // Taking the directory's end moves the end one entry on, so that what lay past it stays past it.
    const std::size_t next = *chosen + kEntryBytes;
    if (root[*chosen] == 0 && next < root.size()) root[next] = 0;
    const std::span<std::uint8_t> entry = std::span(root).subspan(*chosen, kEntryBytes);
    std::ranges::fill(entry, 0);
    std::ranges::copy(name, entry.begin());
    entry[kAttr] = kLabelAttr;
    const std::uint32_t now = host::ToDosTime({host::TheClock().SinceEpoch() / host::kSecond});
    PutLittleEndian<std::uint16_t>(entry, kTime, now & 0xFFFF);
    PutLittleEndian<std::uint16_t>(entry, kDate, now >> 16);
    PutLittleEndian<std::uint32_t>(entry, kSize, 0);
    WriteCluster(root, 0);
    if (FatAccess().diskErrorFlag) return false;
    // Only after the root is written, so a failure there leaves the boot sector's copy alone.
    return WriteBootLabel(name);
}

// DOS 4 and later keep the label in the boot sector as well, and disk checkers hold the two copies to each other.
bool TFatDisk::WriteBootLabel(std::string_view name) {
    constexpr std::size_t kExtendedSignature = 0x26, kBootLabel = 0x2B;
    constexpr std::uint8_t kExtendedBootRecord = 0x29;
    constexpr std::string_view kNoName = "NO NAME    ";
    std::vector<std::uint8_t> boot(kDiskSectorSize, 0);
    AbsDiskRead(drive, boot, 0, 1);
    if (FatAccess().diskErrorFlag) return false;
    // Without the extended record there is no label field, and having nothing to do counts as
    // success.
    if (boot[kExtendedSignature] != kExtendedBootRecord) return true;
    // A removed label is shown here by a fixed text and not by the erased mark. Either text must
    // be exactly 11 bytes, which WriteLabelEntry sees to by resizing.
    std::ranges::copy(static_cast<std::uint8_t>(name.front()) == kErased ? kNoName : name, &boot[kBootLabel]);
    AbsDiskWrite(drive, boot, 0, 1);
    return !FatAccess().diskErrorFlag;
}

}  // namespace core
