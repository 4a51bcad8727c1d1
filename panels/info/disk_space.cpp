#include "panels/info/disk_space.h"

#include <vector>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/time/tick_timer.h"
#include "panels/drives/drive.h"

namespace panels {

using namespace core;

namespace {

// How often a long count looks for Esc.
constexpr int kEscCheckTicks = 3;

std::int64_t ClusterSizeOf(std::string_view path) {
    const host::Result<host::VolumeInfo> volume = GetVolumeInfo(path);
    return volume ? volume->clusterSize : 0;
}

std::int64_t RoundUp(std::int64_t size, std::int64_t cluster) {
    return cluster > 0 ? (size + cluster - 1) / cluster * cluster : size;
}

}  // namespace

std::int64_t GetDiskFreeSpace(std::string_view path) {
    const host::Result<host::VolumeInfo> volume = GetVolumeInfo(path);
    return volume ? volume->freeBytes : 0;
}

std::optional<DirectorySize> CountDirectorySize(std::string_view path, bool recursive) {
    const std::int64_t cluster = ClusterSizeOf(path);
    DirectorySize total;
    std::vector<std::string> pending{std::string(path)};
    TTickTimer escCheck = NewTimer(1);
    bool first = true;
    while (!pending.empty()) {
        const std::string dir = std::move(pending.back());
        pending.pop_back();
        if (TimerExpired(escCheck)) {
            escCheck = NewTimer(kEscCheckTicks);
            if (EscPressed()) return std::nullopt;
        }
        const host::Result<host::Listing> listing = ListDirectory(dir);
        if (!listing) {
            // The top one must be read; those below that cannot be are passed over.
            if (first) return std::nullopt;
            continue;
        }
        first = false;
        for (const host::DirEntry entry : *listing) {
            if (entry.name.starts_with('.') && IsDotName(entry.name)) continue;
            ++total.count;
            if (entry.kind == host::FileKind::Directory) {
                // No walk descends through a link or into another file system.
                if (recursive && entry.IsSubdirectory() && !entry.mountPoint)
                    pending.push_back(MakePath(dir, entry.name));
                continue;
            }
            // A link, a FIFO or a device holds no bytes of its own.
            if (entry.kind != host::FileKind::Regular) continue;
            total.bytes += entry.size;
            total.allocated += RoundUp(entry.size, cluster);
        }
    }
    return total;
}

}  // namespace panels
