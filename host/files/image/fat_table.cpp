/*
 * Holds the allocation table in memory and lends it out as chains of clusters. `Load` must come
 * first, since it sizes the buffers and counts the free clusters. `Extend` and `Cut` change
 * entries through `Set`, which keeps the bytes, the dirty sectors and the free count in step.
 * Nothing reaches the device until `Flush`.
 */
#include "host/files/image/fat_table.h"

#include "host/files/image/fat_bytes.h"

namespace host::fat {

Status FatTable::Load(const ImageDevice& device, const FatLayout& layout) {
    layout_ = layout;
    bytes_.assign(std::size_t{layout.sectorsPerFat} * kSectorSize, 0);
    dirtySectors_.assign(layout.sectorsPerFat, false);
    dirty_ = false;
    if (Status read = device.ReadAt(layout.FatOffset(0), bytes_); !read) return read;
    free_ = 0;
    for (std::uint32_t cluster = 2; cluster <= layout.LastCluster(); ++cluster) free_ += Get(cluster) == 0;
    nextFree_ = 2;
    return {};
}

Status FatTable::Flush(ImageDevice& device) {
    if (!dirty_) return {};
    // Every copy is written, whatever fails, so that none is left further behind than it must be.
    Status outcome;
    for (std::uint32_t sector = 0; sector < layout_.sectorsPerFat; ++sector) {
        if (!dirtySectors_[sector]) continue;
        const std::span<const std::uint8_t> piece(&bytes_[std::size_t{sector} * kSectorSize], kSectorSize);
        for (std::uint32_t copy = 0; copy < layout_.fatCount; ++copy) {
            const Status written = device.WriteAt(layout_.FatOffset(copy) + std::int64_t{sector} * kSectorSize, piece);
            if (!written && outcome) outcome = written;
        }
    }
    // After a failure the sectors stay dirty, so the next `Flush` writes them again.
    if (!outcome) return outcome;
    dirtySectors_.assign(dirtySectors_.size(), false);
    dirty_ = false;
    return {};
}

std::uint32_t FatTable::Get(std::uint32_t cluster) const {
    // Past the last cluster an entry reads as used, never as free.
    if (cluster > layout_.LastCluster()) return layout_.EndMark();
    if (layout_.fat16) return Get16(bytes_, std::size_t{cluster} * 2);
    // Two 12-bit entries share three bytes: cluster 4 is the low 12 bits of the word at 6, cluster
    // 5 the high 12 bits of the word at 7.
    const std::uint16_t word = Get16(bytes_, std::size_t{cluster} * 3 / 2);
    return cluster % 2 ? word >> 4 : word & 0xFFF;
}

void FatTable::Set(std::uint32_t cluster, std::uint32_t value) {
    if (!layout_.IsCluster(cluster)) return;
    const std::uint32_t before = Get(cluster);
    const std::size_t offset = layout_.fat16 ? std::size_t{cluster} * 2 : std::size_t{cluster} * 3 / 2;
    if (layout_.fat16) {
        Put16(bytes_, offset, value);
    } else {
        const std::uint16_t word = Get16(bytes_, offset);
        // The four bits that belong to the neighbouring entry are kept.
        Put16(bytes_, offset, cluster % 2 ? (word & 0x000F) | (value << 4) : (word & 0xF000) | (value & 0xFFF));
    }
    dirtySectors_[offset / kSectorSize] = true;
    // A 12-bit entry can straddle sectors: cluster 341 takes bytes 511 and 512.
    dirtySectors_[(offset + 1) / kSectorSize] = true;
    dirty_ = true;
    // Taking a free cluster adds -1, giving one back adds 1; rewriting a used one adds 0.
    free_ += (value == 0) - (before == 0);
}

Result<Chain> FatTable::Follow(std::uint32_t first) const {
    // A chain longer than the disk has clusters has come back on itself.
    Chain chain;
    for (std::uint32_t cluster = first; cluster != 0;) {
        if (!layout_.IsCluster(cluster) || chain.size() >= layout_.clusterCount) return DosError::GeneralFailure;
        chain.push_back(cluster);
        const std::uint32_t next = Get(cluster);
        // The bad mark, FF7h or FFF7h, is below this limit; it fails `IsCluster` on the next turn.
        if (next >= layout_.EndOfChain()) break;
        if (next == 0) return DosError::GeneralFailure;
        cluster = next;
    }
    return chain;
}

Status FatTable::Extend(Chain& chain, std::uint32_t count) {
    // This check also lets the loop below end: it wraps round the disk until it has found `count`
    // free entries.
    if (count > free_) return DosError::DiskFull;
    std::uint32_t previous = chain.empty() ? 0 : chain.back();
    for (std::uint32_t found = 0; found < count; ++nextFree_) {
        if (nextFree_ > layout_.LastCluster()) nextFree_ = 2;
        if (Get(nextFree_) != 0) continue;
        // The new cluster is ended before the old tail points to it, and no longer counts as free.
        Set(nextFree_, layout_.EndMark());
        if (previous != 0) Set(previous, nextFree_);
        chain.push_back(previous = nextFree_);
        ++found;
    }
    return {};
}

void FatTable::Cut(Chain& chain, std::size_t keep) {
    if (keep >= chain.size()) return;
    // Each freed entry loses its link, so this needs the list in `chain`, not the table.
    for (std::size_t i = keep; i < chain.size(); ++i) Set(chain[i], 0);
    if (keep > 0) Set(chain[keep - 1], layout_.EndMark());
    chain.resize(keep);
}

}  // namespace host::fat
