#include "disktools/tree/fat_tree_scan.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/files/fat_disk.h"
#include "core/streams/bytes.h"
#include "core/text/letter_case.h"
#include "host/files/image/fat_names.h"
#include "panels/tree/tree_builder.h"

namespace disktools {

using core::GetLittleEndian;
using panels::TDirTreeItems;
using panels::TFoundDir;

namespace {

constexpr std::size_t kEntryBytes = 32;
constexpr std::uint8_t kLongNameAttr = 0x0F;
constexpr std::uint8_t kLabelAttr = 0x08;
constexpr std::uint8_t kDirectoryAttr = 0x10;
constexpr std::uint8_t kLastSlot = 0x40;
constexpr std::uint8_t kSlotNumber = 0x1F;
// Where the 13 units of a long-name slot lie.
constexpr std::array<std::size_t, 13> kUnitOffsets{1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// The long name that the slots before an entry spell, while they are whole and belong to it.
class LongNameSlots {
public:
    void Take(std::span<const std::uint8_t> slot) {
        const int number = slot[0] & kSlotNumber;
        if (slot[0] & kLastSlot) {
            units_.assign(static_cast<std::size_t>(number) * kUnitOffsets.size(), 0xFFFF);
            expected_ = number;
            checksum_ = slot[13];
        }
        if (number == 0 || number != expected_ || slot[13] != checksum_) return Reset();
        for (std::size_t i = 0; i < kUnitOffsets.size(); ++i) {
            units_[static_cast<std::size_t>(number - 1) * kUnitOffsets.size() + i] =
                GetLittleEndian<std::uint16_t>(slot, kUnitOffsets[i]);
        }
        --expected_;
    }

    std::optional<std::string> NameFor(const host::fat::ShortName& shortName) {
        const bool whole = !units_.empty() && expected_ == 0 && checksum_ == host::fat::Checksum(shortName);
        std::u16string name;
        for (const char16_t unit : units_) {
            if (unit == 0 || unit == 0xFFFF) break;
            name.push_back(unit);
        }
        Reset();
        if (!whole || name.empty()) return std::nullopt;
        return host::fat::LongNameText(name);
    }

    void Reset() {
        units_.clear();
        expected_ = -1;
    }

private:
    std::u16string units_;
    int expected_ = -1;
    std::uint8_t checksum_ = 0;
};

// The clusters of a directory; the root is one piece, cluster 0.
std::vector<std::uint32_t> DirectoryClusters(core::TFatDisk& disk, std::uint32_t first) {
    if (first == 0) return {0};
    std::vector<std::uint32_t> clusters;
    std::vector<bool> seen(std::size_t{disk.MaxCluster()} + 1, false);
    for (std::uint32_t cluster = first; cluster >= 2 && cluster <= disk.MaxCluster() && !seen[cluster];
         cluster = disk.GetFatEntry(cluster)) {
        seen[cluster] = true;
        clusters.push_back(cluster);
    }
    return clusters;
}

std::vector<TFoundDir> ReadDirectory(core::TFatDisk& disk, TFoundDir& dir, std::vector<bool>& visited) {
    std::vector<TFoundDir> found;
    std::vector<std::uint8_t> buffer(std::max(disk.DirBytes(true), disk.DirBytes(false)));
    LongNameSlots slots;
    bool ended = false;
    for (const std::uint32_t piece : DirectoryClusters(disk, dir.item.cluster)) {
        core::FatAccess().diskErrorFlag = false;
        disk.ReadCluster(buffer, piece);
        if (core::FatAccess().diskErrorFlag) break;
        const std::size_t bytes = piece == 0 ? disk.DirBytes(false) : disk.DirBytes(true);
        for (std::size_t offset = 0; offset + kEntryBytes <= bytes; offset += kEntryBytes) {
            const std::span<const std::uint8_t> entry(&buffer[offset], kEntryBytes);
            if (entry[0] == 0) {
                ended = true;
                break;
            }
            const std::uint8_t attr = entry[11];
            if (entry[0] == host::fat::kErasedMark) {
                slots.Reset();
                continue;
            }
            if (attr == kLongNameAttr) {
                slots.Take(entry);
                continue;
            }
            host::fat::ShortName raw{};
            std::copy_n(entry.begin(), raw.size(), raw.begin());
            const std::optional<std::string> longName = slots.NameFor(raw);
            if ((attr & kLabelAttr) || entry[0] == '.') continue;
            if (!(attr & kDirectoryAttr)) {
                dir.item.size += GetLittleEndian<std::uint32_t>(entry, 28);
                ++dir.item.fileCount;
                continue;
            }
            TFoundDir& child = found.emplace_back();
            child.item.shortName = host::fat::ShortNameText(raw);
            child.item.longName = longName.value_or(host::fat::ShortNameText(raw, entry[12]));
            const std::uint32_t cluster = GetLittleEndian<std::uint16_t>(entry, 26);
            child.item.cluster = static_cast<std::uint16_t>(cluster);
            child.item.dosTime = std::uint32_t{GetLittleEndian<std::uint16_t>(entry, 24)} << 16 |
                                 GetLittleEndian<std::uint16_t>(entry, 22);
            // A directory that points off the disk, at the root, or at one already read, is not read again.
            child.readable = cluster >= 2 && cluster <= disk.MaxCluster() && !visited[cluster];
            if (child.readable) visited[cluster] = true;
        }
        if (ended) break;
    }
    return found;
}

}  // namespace

bool TFatTreeScanner::ScanFatTree(char letter, const std::function<bool()>& stop,
                                  std::unique_ptr<TDirTreeItems>& tree) {
    letter = core::UpCase(letter);
    if (letter < 'A' || letter > 'Z' || !core::IsLocalFatDrive(letter)) return false;
    auto disk = core::TFatDisk::Init(letter - 'A' + 1, true);
    if (!disk) return false;
    TFoundDir root;
    root.item.shortName = root.item.longName = std::string{letter, ':', '\\'};
    std::vector<bool> visited(std::size_t{disk->MaxCluster()} + 1, false);
    tree = panels::BuildDirTree(
        std::move(root), [&](TFoundDir& dir) { return ReadDirectory(*disk, dir, visited); }, stop);
    return true;
}

}  // namespace disktools
