#pragma once

#include <cstdint>
#include <vector>

#include "core/files/fat_disk.h"
#include "core/streams/stream.h"

namespace disktools {

// The former clusters of an erased file, read as one stream of its size, for a look before it is brought back.
class TClusterStream final : public core::TStream {
public:
    // The size is cut to what the clusters hold.
    TClusterStream(core::TFatDisk& disk, std::vector<std::uint32_t> clusters, std::int64_t size);

protected:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t, std::span<const std::uint8_t>) override { Error(core::StreamStatus::WriteError); }
    void TruncateAt(std::int64_t) override { Error(core::StreamStatus::Failure); }

private:
    core::TFatDisk& disk_;
    std::vector<std::uint32_t> clusters_;
    std::uint32_t clusterBytes_;
};

}  // namespace disktools
