/*
 * Judges whether a table, a root directory and the start of a subdirectory hold together well
 * enough to be followed. LinkOf sorts a raw table value into one of five kinds, and the checks of
 * chains and of first clusters rest on that sorting. The functions work on bytes and a table
 * already in memory, change nothing, and stop at the first damage they meet. CheckRoot looks at
 * first clusters only, so CheckTable has to pass before the rest of each chain can be relied on.
 */
#include "host/files/image/fat_check.h"

#include <string_view>
#include <vector>

#include "host/files/image/fat_bytes.h"
#include "host/files/image/fat_image.h"
#include "host/files/image/fat_names.h"

namespace host::fat {
namespace {

constexpr std::string_view kDotName = ".          ";
constexpr std::string_view kDotDotName = "..         ";

// What a table entry says of its cluster.
enum class Link : std::uint8_t { Free, Bad, End, Next, OffDisk };

// The order of the tests matters: the marks are sorted out before a value is taken as a cluster
// number. With an end mark of 0xFFF8, 0xFFFF is End, 0xFFF7 is Bad, and a number past the last
// cluster is OffDisk.
Link LinkOf(std::uint32_t value, const FatLayout& layout) {
    if (value == 0) return Link::Free;
    if (value >= layout.EndOfChain()) return Link::End;
    if (value == layout.EndOfChain() - 1) return Link::Bad;
    return layout.IsCluster(value) ? Link::Next : Link::OffDisk;
}

bool InUse(Link link) { return link == Link::End || link == Link::Next; }

// The whole padded 11-byte field must match, and the slot must be marked as a directory.
bool IsSlotNamed(std::span<const std::uint8_t> slot, std::string_view name) {
    return std::string_view(reinterpret_cast<const char*>(slot.data()), name.size()) == name &&
           (slot[kEntryAttr] & static_cast<std::uint8_t>(FileAttr::Directory)) != 0;
}

}  // namespace

DiskDamage CheckTable(const FatTable& table, const FatLayout& layout) {
    const std::uint32_t last = layout.LastCluster();
    // Each cluster has one successor; with no cluster that two lead to, the chains are disjoint paths and cycles, and
    // what the walks from the heads do not reach lies on a cycle.
    std::vector<std::uint8_t> predecessors(std::size_t{last} + 1, 0);
    // Clusters are numbered from 2; the first two table entries belong to none.
    for (std::uint32_t cluster = 2; cluster <= last; ++cluster) {
        const std::uint32_t next = table.Get(cluster);
        const Link link = LinkOf(next, layout);
        // Past this test `next` is a cluster of the disk, so it can index the table and
        // `predecessors`.
        if (link == Link::OffDisk) return DiskDamage::ChainOffDisk;
        if (link != Link::Next) continue;
        const Link onward = LinkOf(table.Get(next), layout);
        if (onward == Link::Free || onward == Link::Bad) return DiskDamage::ChainBroken;
        // The second predecessor ends the check, so the 8-bit count cannot wrap.
        if (predecessors[next]++ != 0) return DiskDamage::ChainShared;
    }
    std::vector<bool> reached(std::size_t{last} + 1, false);
    for (std::uint32_t head = 2; head <= last; ++head) {
        // A head is a cluster in use that no other leads to.
        if (predecessors[head] != 0 || !InUse(LinkOf(table.Get(head), layout))) continue;
        // The walk ends because a cycle could be entered from a head only through a shared
        // cluster, which was refused above. With 2 to 3 to the end, and 5 to 6 to 5, the walk from
        // 2 reaches 2 and 3, while 5 and 6 are left over as a loop.
        for (std::uint32_t cluster = head;; cluster = table.Get(cluster)) {
            reached[cluster] = true;
            if (LinkOf(table.Get(cluster), layout) != Link::Next) break;
        }
    }
    for (std::uint32_t cluster = 2; cluster <= last; ++cluster) {
        if (!reached[cluster] && InUse(LinkOf(table.Get(cluster), layout))) return DiskDamage::ChainLoop;
    }
    return DiskDamage::None;
}

DiskDamage CheckRoot(std::span<const std::uint8_t> rootBytes, const FatTable& table, const FatLayout& layout) {
    for (std::size_t at = 0; at + kEntrySize <= rootBytes.size(); at += kEntrySize) {
        const std::span<const std::uint8_t> slot = rootBytes.subspan(at, kEntrySize);
        // Slots after the end mark may hold old rubbish and are not judged.
        if (slot[0] == kEndOfDirectory) break;
        const std::uint8_t attr = slot[kEntryAttr];
        if (slot[0] == kErasedMark || attr == kLongNameAttr || (attr & static_cast<std::uint8_t>(FileAttr::VolumeId)))
            continue;
        const std::uint32_t cluster = Get16(slot, kEntryCluster);
        const bool isDirectory = (attr & static_cast<std::uint8_t>(FileAttr::Directory)) != 0;
        // A subdirectory on cluster 0 would be the root again.
        if (cluster == 0) {
            if (isDirectory) return DiskDamage::DirectoryLoop;
            continue;
        }
        if (!StartsInUse(cluster, table, layout))
            return isDirectory ? DiskDamage::DirectoryOffDisk : DiskDamage::FileOffDisk;
    }
    return DiskDamage::None;
}

bool StartsInUse(std::uint32_t cluster, const FatTable& table, const FatLayout& layout) {
    return layout.IsCluster(cluster) && InUse(LinkOf(table.Get(cluster), layout));
}

bool HoldsDotEntries(std::span<const std::uint8_t> bytes, std::uint32_t cluster, std::uint32_t parent) {
    if (bytes.size() < 2 * kEntrySize) return false;
    // A subdirectory on cluster 9 that was entered from the root must hold 9 in its first slot and
    // 0 in its second.
    const std::span<const std::uint8_t> dot = bytes.first(kEntrySize);
    const std::span<const std::uint8_t> dotDot = bytes.subspan(kEntrySize, kEntrySize);
    return IsSlotNamed(dot, kDotName) && Get16(dot, kEntryCluster) == cluster && IsSlotNamed(dotDot, kDotDotName) &&
           Get16(dotDot, kEntryCluster) == parent;
}

}  // namespace host::fat
