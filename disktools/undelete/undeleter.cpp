#include "disktools/undelete/undeleter.h"

#include <algorithm>
#include <string_view>

#include "core/streams/bytes.h"
#include "core/text/letter_case.h"

namespace disktools {
namespace {

using core::FatAccess;

constexpr std::size_t kEntryBytes = 32;
constexpr std::size_t kNameBytes = 11;
constexpr std::uint8_t kErased = 0xE5;
constexpr std::uint8_t kLabelAttr = 0x08;
constexpr std::uint8_t kLongNameAttr = 0x0F;
constexpr std::uint8_t kDirectoryAttr = 0x10;
constexpr std::string_view kRefusedFirst = "\"*+./:;<=>?[\\]|";

enum EntryOffset : std::size_t { kAttr = 11, kTime = 22, kDate = 24, kCluster = 26, kSize = 28 };

std::bitset<256> FirstCharacters() {
    std::bitset<256> allowed;
    for (int c = 33; c <= 254; ++c) allowed.set(c);
    for (const char c : kRefusedFirst) allowed.reset(static_cast<unsigned char>(c));
    allowed.reset(kErased);
    return allowed;
}

// The 8 name characters, a blank and the extension.
std::string ListedName(std::span<const std::uint8_t> entry) {
    const std::string_view raw(reinterpret_cast<const char*>(entry.data()), kNameBytes);
    return std::string(raw.substr(0, 8)) + ' ' + std::string(raw.substr(8));
}

}  // namespace

void TUndeleter::CountFree() {
    freeClusters_ = 0;
    for (std::uint32_t cluster = 2; cluster <= disk_.MaxCluster(); ++cluster)
        freeClusters_ += disk_.GetFatEntry(cluster) == 0;
}

std::uint32_t TUndeleter::ClustersFor(const TErasedEntry& entry) const {
    const std::uint32_t clusterBytes = disk_.DirBytes(true);
    return std::max<std::uint32_t>((entry.size + clusterBytes - 1) / clusterBytes, 1);
}

void TUndeleter::Judge(TErasedEntry& entry) {
    std::uint32_t wanted = ClustersFor(entry);
    const std::uint32_t start = entry.startCluster;
    if (wanted > freeClusters_ || start < 2 || start > disk_.MaxCluster() || disk_.GetFatEntry(start) != 0) {
        entry.status = EntryStatus::Lost;
        return;
    }
    for (std::uint32_t cluster = start; wanted > 0 && cluster <= disk_.MaxCluster(); ++cluster, --wanted) {
        if (disk_.GetFatEntry(cluster) != 0) break;
    }
    entry.status = wanted > 0 ? EntryStatus::Partly : EntryStatus::Recoverable;
}

std::optional<std::vector<std::uint32_t>> TUndeleter::DirectoryClusters(std::uint32_t cluster) {
    if (cluster == 0) return std::vector<std::uint32_t>{0};
    std::vector<std::uint32_t> clusters;
    std::vector<bool> seen(std::size_t{disk_.MaxCluster()} + 1, false);
    for (; cluster >= 2 && cluster <= disk_.MaxCluster(); cluster = disk_.GetFatEntry(cluster)) {
        if (seen[cluster]) return std::nullopt;
        seen[cluster] = true;
        clusters.push_back(cluster);
    }
    return clusters;
}

std::optional<std::vector<TErasedEntry>> TUndeleter::ReadDirectory(std::uint32_t cluster) {
    FatAccess().diskErrorFlag = false;
    CountFree();
    const auto clusters = DirectoryClusters(cluster);
    if (!clusters) return std::nullopt;

    std::vector<TErasedEntry> entries;
    std::vector<std::string> liveNames;
    std::vector<std::uint8_t> buffer(std::max(disk_.DirBytes(true), disk_.DirBytes(false)));
    for (const std::uint32_t piece : *clusters) {
        disk_.ReadCluster(buffer, piece);
        if (FatAccess().diskErrorFlag) return std::nullopt;
        const std::uint32_t bytes = piece == 0 ? disk_.DirBytes(false) : disk_.DirBytes(true);
        bool ended = false;
        for (std::uint32_t index = 0; index * kEntryBytes < bytes && !ended; ++index) {
            const std::span<const std::uint8_t> slot(&buffer[index * kEntryBytes], kEntryBytes);
            // The slots of a long name begin with their sequence number, which is below 32 too.
            if (slot[kAttr] == kLongNameAttr && slot[0] != 0) continue;
            if (slot[0] < 32 && slot[0] != 0x05) {
                ended = true;
                break;
            }
            if (slot[kAttr] & kLabelAttr) continue;
            const bool erased = slot[0] == kErased;
            if (!erased) liveNames.push_back(ListedName(slot));
            const bool isDot = slot[0] == '.' && slot[1] == ' ';
            if (!erased && (!(slot[kAttr] & kDirectoryAttr) || isDot)) continue;

            TErasedEntry entry{.name = ListedName(slot),
                               .attr = slot[kAttr],
                               .size = core::GetLittleEndian<std::uint32_t>(slot, kSize),
                               .packedTime = std::uint32_t{core::GetLittleEndian<std::uint16_t>(slot, kDate)} << 16 |
                                             core::GetLittleEndian<std::uint16_t>(slot, kTime),
                               .startCluster = core::GetLittleEndian<std::uint16_t>(slot, kCluster),
                               .dirCluster = piece,
                               .entryIndex = index,
                               .allowedFirst = FirstCharacters()};
            if (erased) {
                entry.name.front() = '?';
                Judge(entry);
            }
            entries.push_back(std::move(entry));
        }
        if (ended) break;
    }

    // A first character that a live entry of the same name has would make two files of one name.
    for (TErasedEntry& entry : entries) {
        if (entry.status == EntryStatus::Directory) continue;
        for (const std::string& live : liveNames) {
            if (core::UpStrCopy(live).substr(1) == core::UpStrCopy(entry.name).substr(1)) {
                entry.allowedFirst.reset(static_cast<unsigned char>(core::UpCase(live.front())));
            }
        }
    }
    return entries;
}

std::optional<std::vector<std::uint32_t>> TUndeleter::ClusterList(const TErasedEntry& entry) {
    const std::uint32_t last = disk_.MaxCluster();
    const std::uint32_t wanted = ClustersFor(entry);
    if (entry.startCluster < 2 || entry.startCluster > last || disk_.GetFatEntry(entry.startCluster) != 0) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> clusters{entry.startCluster};
    // One pass over the disk, from the first cluster on and round to it again.
    for (std::uint32_t step = 1; step < last - 1 && clusters.size() < wanted; ++step) {
        const std::uint32_t cluster = (entry.startCluster - 2 + step) % (last - 1) + 2;
        if (disk_.GetFatEntry(cluster) == 0) clusters.push_back(cluster);
    }
    if (clusters.size() < wanted) return std::nullopt;
    return clusters;
}

RestoreOutcome TUndeleter::Restore(const TErasedEntry& entry, char first) {
    FatAccess().diskErrorFlag = false;
    std::vector<std::uint8_t> buffer(std::max(disk_.DirBytes(true), disk_.DirBytes(false)));
    disk_.ReadCluster(buffer, entry.dirCluster);
    if (FatAccess().diskErrorFlag) return RestoreOutcome::Failed;
    const std::span<std::uint8_t> slot(&buffer[entry.entryIndex * kEntryBytes], kEntryBytes);
    std::string now = ListedName(slot);
    if (slot[0] != kErased) return RestoreOutcome::Changed;
    now.front() = '?';
    if (core::UpStrCopy(now) != core::UpStrCopy(entry.name)) return RestoreOutcome::Changed;

    // The chain comes first, so that no entry ever leads to clusters that are not its own.
    if (entry.size > 0 || entry.IsDirectory()) {
        const auto clusters = ClusterList(entry);
        if (!clusters) return RestoreOutcome::NoRoom;
        for (std::size_t i = 0; i < clusters->size(); ++i) {
            const bool last = i + 1 == clusters->size();
            const std::uint16_t endOfChain = disk_.fat16 ? 0xFFFF : 0xFFF;
            disk_.SetFatEntry((*clusters)[i], last ? endOfChain : static_cast<std::uint16_t>((*clusters)[i + 1]));
        }
        disk_.FlushFat();
        if (FatAccess().diskErrorFlag) return RestoreOutcome::Failed;
    }
    slot[0] = static_cast<std::uint8_t>(first);
    disk_.WriteCluster(buffer, entry.dirCluster);
    return FatAccess().diskErrorFlag ? RestoreOutcome::Failed : RestoreOutcome::Done;
}

}  // namespace disktools
