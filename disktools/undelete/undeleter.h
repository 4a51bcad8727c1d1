#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/fat_disk.h"

namespace disktools {

enum class EntryStatus : std::uint8_t {
    Directory = 0,    // a live subdirectory, for walking the tree
    Recoverable = 2,  // erased, and every cluster that it needs is free
    Partly = 3,       // erased, but not every following cluster is free
    Lost = 4,         // erased, and its first cluster is in use again
};

// One entry of a directory as undelete lists it.
struct TErasedEntry {
    std::string name;  // the 8 name characters, a blank and the 3 of the extension; "?" first when erased
    std::uint8_t attr = 0;
    std::uint32_t size = 0;
    std::uint32_t packedTime = 0;
    std::uint32_t startCluster = 0;
    EntryStatus status = EntryStatus::Directory;
    std::uint32_t dirCluster = 0;  // the cluster of the directory that holds the entry, 0 for the root
    std::uint32_t entryIndex = 0;  // the entry's place in that cluster, or in the whole root
    std::bitset<256> allowedFirst;

    bool IsDirectory() const { return attr & 0x10; }
};

enum class RestoreOutcome : std::uint8_t {
    Done,
    Changed,  // the directory changed on the disk since it was read: nothing was written
    NoRoom,   // too few clusters are free for the file: nothing was written
    Failed,   // the disk could not be read or written
};

// Finds the erased entries of a FAT directory, judges them, and brings them back. Every cluster that it takes lies
// wholly on the disk, and a file gets as many as its size fills, at least one.
class TUndeleter {
public:
    explicit TUndeleter(core::TFatDisk& disk) : disk_(disk) {}

    // The live subdirectories and the erased entries of a directory (0 for the root); none when it cannot be read,
    // or its chain comes back on itself.
    std::optional<std::vector<TErasedEntry>> ReadDirectory(std::uint32_t cluster);
    // The clusters that a restore would chain, found in one pass from the first on; none when too few are free.
    std::optional<std::vector<std::uint32_t>> ClusterList(const TErasedEntry& entry);
    // Gives the entry its first character back, after its chain is in the FAT.
    RestoreOutcome Restore(const TErasedEntry& entry, char first);

    std::uint32_t FreeClusters() const { return freeClusters_; }

private:
    std::uint32_t ClustersFor(const TErasedEntry& entry) const;
    void Judge(TErasedEntry& entry);
    void CountFree();
    std::optional<std::vector<std::uint32_t>> DirectoryClusters(std::uint32_t cluster);

    core::TFatDisk& disk_;
    std::uint32_t freeClusters_ = 0;
};

}  // namespace disktools
