/*
 * Turns positions in an area of a FAT drive into sectors or clusters and moves their bytes in
 * whole blocks. Init picks the first area, and SetArea fixes the kind, start, count and block size
 * that BlockAt, ReadAt and WriteAt work from. Disk errors arrive through the flag that FatAccess
 * shares, and ReadBlock and WriteBlock turn it into a stream error that ends the transfer.
 */
#include "disktools/editor/disk_stream.h"

#include <algorithm>
#include <string>

#include "core/files/files.h"
#include "host/files/drives.h"

namespace disktools {

using core::FatAccess;

std::unique_ptr<TDiskStream> TDiskStream::Init(int drive) {
    // ReadBlock and WriteBlock judge success by this flag, so one left from earlier disk work must
    // not reach the new stream.
    FatAccess().diskErrorFlag = false;
    const host::Drives& drives = host::TheDrives();
    const char letter = drive == 0 ? drives.CurrentDrive() : static_cast<char>('A' + drive - 1);
    auto disk = core::TFatDisk::Init(letter - 'A' + 1, true);
    if (!disk) return nullptr;
    std::unique_ptr<TDiskStream> stream(new TDiskStream(std::move(disk)));

    // The FAT knows the directory by its 8.3 names.
    const std::int32_t cluster = stream->disk_->GetDirCluster(core::GetShortName(drives.CurrentDirectory(letter)));
    core::TFatDisk& fat = *stream->disk_;
    if (cluster > 0) {
        stream->SetArea(AreaKind::ClusterChain, static_cast<std::uint32_t>(cluster), 0);
    } else {
        // The root of a FAT12 or FAT16 disk has no cluster chain, so without a cluster above 0 the
        // area is a plain run of sectors.
        stream->SetArea(AreaKind::Sectors, fat.ClusterToSector(0), fat.ClusterSectors(0));
    }
    return stream;
}

void TDiskStream::SetArea(AreaKind kind, std::uint32_t start, std::uint32_t count) {
    const core::TFatDisk& fat = *disk_;
    kind_ = kind;
    chain_.clear();
    if (kind == AreaKind::Sectors) {
        // An image never grows, so no area may reach past its last sector.
        start_ = std::min(start, fat.totalSectors);
        // start_ is clipped first, so the difference cannot wrap; a start past the end leaves an
        // empty area.
        count_ = std::min(count, fat.totalSectors - start_);
        blockSize_ = fat.bytesPerSector;
    } else {
        const std::uint32_t last = fat.MaxCluster();
        // Data clusters count from 2. With a last cluster of 2848, a start of 2840 and a count of
        // 20 leave 2848 - 2840 + 1 = 9 clusters.
        start_ = std::clamp<std::uint32_t>(start, 2, last);
        count_ = std::min(count, last - start_ + 1);
        blockSize_ = fat.DirBytes(true);
    }
    if (kind == AreaKind::ClusterChain) {
        // The chain ends at any link that leads nowhere: past the disk, to a free or reserved cluster, or back into
        // the chain.
        std::vector<bool> seen(std::size_t{fat.MaxCluster()} + 1, false);
        // The range tests run before `seen` is indexed, and the first repeat stops the walk: links
        // 5, 6, 5 yield two clusters.
        for (std::uint32_t cluster = start_; cluster >= 2 && cluster <= fat.MaxCluster() && !seen[cluster];) {
            seen[cluster] = true;
            chain_.push_back(cluster);
            cluster = disk_->GetFatEntry(cluster);
        }
        count_ = static_cast<std::uint32_t>(chain_.size());
    }
    Reset();
    SetSize(std::int64_t{count_} * blockSize_);
    Seek(0);
}

// In a chain area at() throws when the position lies past the last cluster; the other kinds do not
// check.
std::uint32_t TDiskStream::BlockAt(std::int64_t position) const {
    const auto index = static_cast<std::uint32_t>(position / blockSize_);
    return kind_ == AreaKind::ClusterChain ? chain_.at(index) : start_ + index;
}

bool TDiskStream::ReadBlock(std::uint32_t block, std::span<std::uint8_t> buffer) {
    if (kind_ == AreaKind::Sectors) {
        core::AbsDiskRead(disk_->drive, buffer, block, 1);
    } else {
        disk_->ReadCluster(buffer, block);
    }
    if (!FatAccess().diskErrorFlag) return true;
    Error(core::StreamStatus::ReadError, static_cast<int>(FatAccess().lastError));
    return false;
}

bool TDiskStream::WriteBlock(std::uint32_t block, std::span<const std::uint8_t> bytes) {
    if (kind_ == AreaKind::Sectors) {
        core::AbsDiskWrite(disk_->drive, bytes, block, 1);
    } else {
        disk_->WriteCluster(bytes, block);
    }
    if (!FatAccess().diskErrorFlag) return true;
    Error(core::StreamStatus::WriteError, static_cast<int>(FatAccess().lastError));
    return false;
}

// Each pass takes its piece of one block: with 512-byte blocks, 1000 bytes from position 700 come
// as 324 from offset 188 of block 1, then 512, then 164.
void TDiskStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    std::vector<std::uint8_t> block(blockSize_);
    for (std::size_t done = 0; done < buffer.size();) {
        const std::int64_t at = position + static_cast<std::int64_t>(done);
        const auto offset = static_cast<std::size_t>(at % blockSize_);
        if (!ReadBlock(BlockAt(at), block)) return;
        const std::size_t piece = std::min(blockSize_ - offset, buffer.size() - done);
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(offset), piece, buffer.begin() + done);
        done += piece;
    }
}

void TDiskStream::WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) {
    // Checked before the first block is touched, so a write that would pass the end changes
    // nothing.
    if (position + std::ssize(bytes) > GetSize()) return Error(core::StreamStatus::WriteError);
    std::vector<std::uint8_t> block(blockSize_);
    for (std::size_t done = 0; done < bytes.size();) {
        const std::int64_t at = position + static_cast<std::int64_t>(done);
        const auto offset = static_cast<std::size_t>(at % blockSize_);
        // Only what came from the disk goes back to it.
        if (!ReadBlock(BlockAt(at), block)) return;
        const std::size_t piece = std::min(blockSize_ - offset, bytes.size() - done);
        std::copy_n(bytes.begin() + done, piece, block.begin() + static_cast<std::ptrdiff_t>(offset));
        if (!WriteBlock(BlockAt(at), block)) return;
        done += piece;
    }
}

}  // namespace disktools
