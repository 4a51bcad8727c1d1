#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/fat_disk.h"
#include "core/streams/stream.h"

namespace disktools {

enum class AreaKind : std::uint8_t { Sectors = 0, ClusterRange = 1, ClusterChain = 2 };

// An area of a FAT drive as a stream of bytes, so that the sector editor can show and change it as the viewer does a
// file: a run of sectors, a run of clusters, or the cluster chain of a file or directory. The area never passes the
// end of the disk, and a write never changes bytes of a sector or cluster outside the range written.
//
// A block that cannot be read fails the stream at once, and is never written back.
class TDiskStream : public core::TStream {
public:
    // `drive` 0 is the current drive, 1 is A:. The area is the drive's current directory. Null where the drive allows
    // no direct access or holds no sound FAT.
    static std::unique_ptr<TDiskStream> Init(int drive);

    // Clipped to what lies on the disk; a chain is sized by its length, whatever `count` says.
    void SetArea(AreaKind kind, std::uint32_t start, std::uint32_t count);

    core::TFatDisk& Disk() { return *disk_; }
    AreaKind Kind() const { return kind_; }
    std::uint32_t Start() const { return start_; }
    std::uint32_t Count() const { return count_; }
    std::uint32_t BlockSize() const { return blockSize_; }
    // The sector of a kind 0 area, else the cluster, that holds a byte of the area.
    std::uint32_t BlockAt(std::int64_t position) const;

protected:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override;
    void TruncateAt(std::int64_t) override { Error(core::StreamStatus::Failure); }

private:
    explicit TDiskStream(std::unique_ptr<core::TFatDisk> disk) : disk_(std::move(disk)) {}

    bool ReadBlock(std::uint32_t block, std::span<std::uint8_t> buffer);
    bool WriteBlock(std::uint32_t block, std::span<const std::uint8_t> bytes);

    std::unique_ptr<core::TFatDisk> disk_;
    AreaKind kind_ = AreaKind::Sectors;
    std::uint32_t start_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t blockSize_ = core::kDiskSectorSize;
    std::vector<std::uint32_t> chain_;  // the clusters of a chain area, found once
};

}  // namespace disktools
