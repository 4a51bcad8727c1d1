#include "disktools/undelete/cluster_stream.h"

#include <algorithm>

namespace disktools {

TClusterStream::TClusterStream(core::TFatDisk& disk, std::vector<std::uint32_t> clusters, std::int64_t size)
    : TStream(std::min<std::int64_t>(size, std::ssize(clusters) * disk.DirBytes(true))),
      disk_(disk),
      clusters_(std::move(clusters)),
      clusterBytes_(disk.DirBytes(true)) {}

void TClusterStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    std::vector<std::uint8_t> cluster(clusterBytes_);
    for (std::size_t done = 0; done < buffer.size();) {
        const std::int64_t at = position + static_cast<std::int64_t>(done);
        const auto offset = static_cast<std::size_t>(at % clusterBytes_);
        core::FatAccess().diskErrorFlag = false;
        disk_.ReadCluster(cluster, clusters_[static_cast<std::size_t>(at / clusterBytes_)]);
        if (core::FatAccess().diskErrorFlag) {
            return Error(core::StreamStatus::ReadError, static_cast<int>(core::FatAccess().lastError));
        }
        const std::size_t piece = std::min(clusterBytes_ - offset, buffer.size() - done);
        std::copy_n(cluster.begin() + static_cast<std::ptrdiff_t>(offset), piece, buffer.begin() + done);
        done += piece;
    }
}

}  // namespace disktools
