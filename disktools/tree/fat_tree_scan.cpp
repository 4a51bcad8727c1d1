#include "disktools/tree/fat_tree_scan.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/files/fat_disk.h"
#include "core/files/file_utils.h"
#include "core/streams/bytes.h"
#include "core/text/letter_case.h"
#include "host/files/image/fat_check.h"
#include "host/files/image/fat_image.h"
#include "panels/tree/tree_builder.h"

namespace disktools {

using core::GetLittleEndian;
using panels::TDirTreeItems;
using panels::TFoundDir;

namespace {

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

// Whether a piece of a directory holds its end mark, after which no more of it is read.
bool HoldsEnd(std::span<const std::uint8_t> piece) {
    for (std::size_t at = 0; at + host::fat::kEntrySize <= piece.size(); at += host::fat::kEntrySize) {
        if (piece[at] == host::fat::kEndOfDirectory) return true;
    }
    return false;
}

// The slots of a directory, as far as its clusters could be read.
std::vector<std::uint8_t> DirectoryBytes(core::TFatDisk& disk, std::uint32_t first) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> buffer(std::max(disk.DirBytes(true), disk.DirBytes(false)));
    for (const std::uint32_t piece : DirectoryClusters(disk, first)) {
        core::FatAccess().diskErrorFlag = false;
        disk.ReadCluster(buffer, piece);
        if (core::FatAccess().diskErrorFlag) break;
        const std::size_t size = piece == 0 ? disk.DirBytes(false) : disk.DirBytes(true);
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
        if (HoldsEnd(std::span(bytes).last(size))) break;
    }
    return bytes;
}

// What the scan knows of the directories that it has met, by their first clusters.
struct Met {
    std::vector<bool> visited;
    std::vector<std::uint32_t> parent;
    bool shortNamesOnly = false;  // Long names are switched off for the drive, which then shows only its 8.3 names.
};

std::vector<TFoundDir> ReadDirectory(core::TFatDisk& disk, TFoundDir& dir, Met& met) {
    std::vector<TFoundDir> found;
    const std::uint32_t self = dir.item.cluster;
    const std::vector<std::uint8_t> bytes = DirectoryBytes(disk, self);
    // One whose "." and ".." entries are not its own leads elsewhere, often back up: it is listed, and not read.
    if (self != 0 && !host::fat::HoldsDotEntries(bytes, self, met.parent[self])) {
        dir.item.size = -1;
        return found;
    }
    for (const host::fat::Node& node : host::fat::DecodeDirectory(bytes)) {
        if (!node.IsDirectory()) {
            dir.item.size += node.Size();
            ++dir.item.fileCount;
            continue;
        }
        TFoundDir& child = found.emplace_back();
        child.item.shortName = node.shortName;
        child.item.longName = met.shortNamesOnly ? node.shortName : node.name;
        const std::uint32_t cluster = node.Cluster();
        child.item.cluster = static_cast<std::uint16_t>(cluster);
        child.item.dosTime = std::uint32_t{GetLittleEndian<std::uint16_t>(node.entry, host::fat::kEntryWriteDate)}
                                 << 16 |
                             GetLittleEndian<std::uint16_t>(node.entry, host::fat::kEntryWriteTime);
        // A directory that points off the disk, at the root, or at one already read, is not read again.
        child.damaged = cluster < 2 || cluster > disk.MaxCluster() || met.visited[cluster];
        if (child.damaged) continue;
        met.visited[cluster] = true;
        met.parent[cluster] = self;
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
    const std::size_t clusters = std::size_t{disk->MaxCluster()} + 1;
    Met met{.visited = std::vector<bool>(clusters, false),
            .parent = std::vector<std::uint32_t>(clusters, 0),
            .shortNamesOnly = core::ShortNamesOnly(root.item.longName)};
    tree = panels::BuildDirTree(
        std::move(root), [&](TFoundDir& dir) { return ReadDirectory(*disk, dir, met); }, stop);
    return true;
}

}  // namespace disktools
