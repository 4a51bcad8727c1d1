/*
 * Asks `statfs` about the file system under a path and turns the answer into a `VolumeInfo`. Sizes
 * are counted in blocks and scaled to bytes, and the type number is looked up in a table for a
 * name and a drive kind.
 */
#include "host/files/native/file_system_info.h"

#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>

#include "host/errno_map.h"

namespace host {
namespace {

struct FileSystemType {
    std::uint32_t magic;
    std::string_view name;
    VolumeKind kind = VolumeKind::Directory;
};

// An entry without a kind counts as a plain directory.
constexpr FileSystemType kTypes[] = {
    {0x0000EF53, "EXT"},
    {0x9123683E, "BTRFS"},
    {0x58465342, "XFS"},
    {0x2FC12FC1, "ZFS"},
    {0xF2F52010, "F2FS"},
    {0x01021994, "TMPFS"},
    {0x794C7630, "OVERLAY"},
    {0x73717368, "SQUASHFS"},
    {0x00004D44, "FAT"},
    {0x2011BAB0, "EXFAT"},
    {0x7366746E, "NTFS"},
    {0x65735546, "FUSE"},
    {0x00009FA0, "PROC"},
    {0x62656572, "SYSFS"},
    {0x00009660, "ISO9660", VolumeKind::CdRom},
    {0x15013346, "UDF", VolumeKind::CdRom},
    {0x00006969, "NFS", VolumeKind::Network},
    {0xFF534D42, "CIFS", VolumeKind::Network},
    {0xFE534D42, "SMB", VolumeKind::Network},
    {0x00C36400, "CEPH", VolumeKind::Network},
    {0x5346414F, "AFS", VolumeKind::Network},
    {0x01021997, "9P", VolumeKind::Network},
};

}  // namespace

Result<VolumeInfo> DescribeFileSystem(const std::string& hostPath) {
    struct statfs status;
    if (TEMP_FAILURE_RETRY(statfs(hostPath.c_str(), &status)) != 0) return LastError();

    // Block counts are in fragments where the file system states a fragment size: 1000 blocks of
    // 4096 make 4096000 bytes.
    const std::int64_t unit = status.f_frsize != 0 ? status.f_frsize : status.f_bsize;
    VolumeInfo info{.totalBytes = static_cast<std::int64_t>(status.f_blocks * unit),
                    .freeBytes = static_cast<std::int64_t>(status.f_bavail * unit),
                    .clusterSize = unit,
                    .serial = static_cast<std::uint32_t>(status.f_fsid.__val[0])};
    for (const FileSystemType& type : kTypes) {
        // Compared as 32 unsigned bits, since a number with its top bit set may arrive
        // sign-extended. When nothing matches, `info` keeps its default kind and name.
        if (type.magic != static_cast<std::uint32_t>(status.f_type)) continue;
        info.kind = type.kind;
        info.fileSystem = type.name;
    }
    return info;
}

}  // namespace host
