#pragma once

#include <cstdint>
#include <span>

#include "host/files/image/fat_layout.h"
#include "host/files/image/fat_table.h"
#include "host/files/volume.h"

// The checks that keep a damaged image from being read as if it were whole: the table's at mount, and each
// subdirectory's as it is reached.

namespace host::fat {

// Every link of the table, once: a link off the disk or to a free or bad cluster, a cluster that two chains share,
// and a chain that comes back on itself. It takes a few milliseconds for the 65,524 clusters of the largest FAT16.
DiskDamage CheckTable(const FatTable& table, const FatLayout& layout);

// The entries of the root directory, which lie outside the table: each starts on a cluster of the disk that is in
// use.
DiskDamage CheckRoot(std::span<const std::uint8_t> rootBytes, const FatTable& table, const FatLayout& layout);

// Whether a directory entry's first cluster lies on the disk and is in use, as a file's or a directory's must.
bool StartsInUse(std::uint32_t cluster, const FatTable& table, const FatLayout& layout);

// Whether the slots of a subdirectory begin with its "." and ".." entries, which name the directory itself and the
// parent that it was reached from (0 for the root). A directory entry that leads to itself or to one above it fails.
bool HoldsDotEntries(std::span<const std::uint8_t> bytes, std::uint32_t cluster, std::uint32_t parent);

}  // namespace host::fat
