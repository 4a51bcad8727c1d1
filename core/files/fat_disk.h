#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "host/result.h"

// Direct access to the sectors of a FAT12 or FAT16 drive, for the tools that work below its files: the fast erase, the
// label writer, the tree scan, undelete and the sector editor.

namespace core {

inline constexpr std::uint32_t kDiskSectorSize = 512;

struct FatAccessState {
    // Set by a failed or cancelled access, and by a FAT copy that could not be written.
    bool diskErrorFlag = false;
    host::DosError lastError = host::DosError::None;
    // Failures are not asked about: set while the copies of the table are written.
    bool failQuietly = false;
};

FatAccessState& FatAccess();

// Whole sectors of a drive (0 is A:), asking the user about failures for as long as they want to retry. After a
// failure `FatAccess().diskErrorFlag` is set and the buffer holds no data to trust.
void AbsDiskRead(int drive, std::span<std::uint8_t> buffer, std::uint32_t sector, std::uint32_t count);
void AbsDiskWrite(int drive, std::span<const std::uint8_t> buffer, std::uint32_t sector, std::uint32_t count);

// The system-error code of a BIOS disk error.
std::uint8_t BiosToDosError(std::uint8_t biosError);

// Whether direct FAT access is allowed on the drive and it has sectors to reach: an image drive, not a host directory.
// Safe disk access keeps the tools to diskettes while another system shares the disks.
bool IsLocalFatDrive(char letter);
// Whether safe disk access is what keeps the tools off the drive.
bool SafeAccessRefuses(char letter);

// One FAT12 or FAT16 drive as its boot sector describes it, with its table read through a window of a few sectors.
// It is made for one operation and dropped after it; the window is written back before it moves and when it goes.
class TFatDisk {
public:
    // `drive` 0 is the current drive, 1 is A:. Null unless the drive allows direct access and holds a sound FAT12 or
    // FAT16 file system of 512-byte sectors that fits the disk; with `loadFat`, also when the table cannot be read.
    static std::unique_ptr<TFatDisk> Init(int drive, bool loadFat);
    TFatDisk(const TFatDisk&) = delete;
    TFatDisk& operator=(const TFatDisk&) = delete;
    ~TFatDisk();

    void ReadFatWindow();
    void LoadFatWindow(std::uint32_t fatSector);
    void FlushFat();
    void FreeFatWindow();

    // The reserved mark plus 0Fh for a cluster that does not lie wholly on the disk, or that cannot be read.
    std::uint16_t GetFatEntry(std::uint32_t cluster);
    void SetFatEntry(std::uint32_t cluster, std::uint16_t value);

    // Clusters 0 and 1 stand for the root directory.
    std::uint32_t ClusterToSector(std::uint32_t cluster) const;
    std::uint32_t ClusterSectors(std::uint32_t cluster) const;
    std::uint32_t DirBytes(bool cluster) const;
    void ReadCluster(std::span<std::uint8_t> buffer, std::uint32_t cluster);
    void WriteCluster(std::span<const std::uint8_t> buffer, std::uint32_t cluster);
    std::uint32_t ChainLength(std::uint32_t cluster);

    // The first cluster of the directory that a path of 8.3 names leads to (0 for the root); -1 when a name is not
    // there, is not a directory, or a chain is damaged.
    std::int32_t GetDirCluster(std::string_view path);
    // Replaces the label entry of the root, else takes its first free entry, and the boot sector's copy; false, with
    // nothing written, when there is none or the root cannot be read. The caller tells the user. An empty label
    // removes the entry, and takes none when there is no label.
    bool WriteLabelEntry(std::string_view label);

    // The highest cluster that lies wholly on the disk. Every access is held to it.
    std::uint32_t MaxCluster() const;

    std::uint16_t badMark = 0;
    std::uint16_t endMark = 0;
    std::uint16_t reservedMark = 0;
    std::uint32_t fatSize = 0;
    bool fat16 = false;
    int drive = 0;  // 0 is A:

    // The BIOS parameter block.
    std::uint16_t bytesPerSector = 0;
    std::uint8_t sectorsPerCluster = 0;
    std::uint16_t reservedSectors = 0;
    std::uint8_t fatCount = 0;
    std::uint16_t rootEntries = 0;
    std::uint8_t media = 0;
    std::uint16_t sectorsPerTrack = 0;
    std::uint16_t heads = 0;

    std::uint16_t sectorsPerFat = 0;
    std::uint32_t firstDataSector = 0;
    std::uint32_t clusterCount = 0;  // as DOS counts it, which can be one more than there are
    std::uint32_t totalSectors = 0;
    std::uint32_t windowStart = 0;
    std::uint32_t windowCapacity = 0;
    std::uint32_t windowLoaded = 0;
    bool dirty = false;

private:
    TFatDisk() = default;
    bool FindDirComponent(std::uint32_t& cluster, std::string_view name);
    bool WriteBootLabel(std::string_view name);

    std::vector<std::uint8_t> window_;
    bool windowRead_ = false;  // what the window holds came from the disk, and may go back to it
};

}  // namespace core
