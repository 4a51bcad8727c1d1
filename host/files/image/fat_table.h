#pragma once

#include <cstdint>
#include <vector>

#include "host/files/image/fat_layout.h"
#include "host/files/image/image_device.h"
#include "host/result.h"

namespace host::fat {

using Chain = std::vector<std::uint32_t>;

// The file allocation table of an image, held whole in memory, as its first copy has it. Changes go to every copy in
// `Flush`.
class FatTable {
public:
    Status Load(const ImageDevice& device, const FatLayout& layout);
    Status Flush(ImageDevice& device);
    // Whether it holds changes that `Flush` has not yet written.
    bool Dirty() const { return dirty_; }

    std::uint32_t Get(std::uint32_t cluster) const;
    void Set(std::uint32_t cluster, std::uint32_t value);

    // The clusters of the chain that begins at `first`, none for 0. A link that leads outside the disk, to a free or
    // reserved cluster, or back into the chain is damage: `GeneralFailure`.
    Result<Chain> Follow(std::uint32_t first) const;
    // Lengthens a chain, or starts one, by `count` free clusters; `DiskFull`, with nothing changed, when there are
    // too few.
    Status Extend(Chain& chain, std::uint32_t count);
    // Frees the clusters of a chain from `keep` on, and ends it there.
    void Cut(Chain& chain, std::size_t keep);

    std::uint32_t FreeClusters() const { return free_; }

private:
    FatLayout layout_;
    std::vector<std::uint8_t> bytes_;
    std::vector<bool> dirtySectors_;
    bool dirty_ = false;
    std::uint32_t free_ = 0;
    std::uint32_t nextFree_ = 2;  // where the search for a free cluster goes on
};

}  // namespace host::fat
