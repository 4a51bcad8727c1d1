#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/file.h"
#include "host/files/listing.h"
#include "host/files/sector_device.h"
#include "host/result.h"

namespace host {

enum class ListDetail : std::uint8_t {
    Full,
    Names,  // far quicker: only names, kinds and the `Directory` and `Hidden` bits are sure to be filled in
};

enum class EraseMode : std::uint8_t { SpareReadOnly, EvenReadOnly };
enum class RenameMode : std::uint8_t { NeverReplace, Replace };
enum class NameForm : std::uint8_t { Short, Long };

enum class VolumeKind : std::uint8_t { Directory, Network, CdRom, DisketteImage, DiskImage };

// The file system that holds a path.
struct VolumeInfo {
    VolumeKind kind = VolumeKind::Directory;
    std::int64_t totalBytes = 0;  // 0 where it cannot be told, as on an image that cannot be read
    std::int64_t freeBytes = 0;   // what this user may still fill
    std::int64_t clusterSize = 0;
    std::uint32_t serial = 0;
    std::string fileSystem;
    std::string label;

    // Whether `bytes` may fit: a volume whose size cannot be told is left to say what is wrong when it is written.
    bool MayHold(std::int64_t bytes) const { return totalBytes == 0 || freeBytes >= bytes; }
};

// Why an image drive refuses to be read, or stopped reading at a place.
enum class DiskDamage : std::uint8_t {
    None,
    Layout,            // the boot sector describes no FAT12 or FAT16 disk that fits the image
    ChainOffDisk,      // a cluster chain leads off the disk
    ChainBroken,       // a chain leads to a free or bad cluster
    ChainShared,       // two chains share a cluster
    ChainLoop,         // a chain comes back on itself
    DirectoryOffDisk,  // a directory starts off the disk or on a free cluster
    DirectoryLoop,     // a directory leads to itself or to one above it
    FileOffDisk,       // a file's entry starts off the disk or on a free cluster
};

// The image behind a drive, and what is wrong with it.
struct ImageDamage {
    std::string image;  // the host's path
    DiskDamage damage = DiskDamage::None;
};

// What stands behind a drive letter.
//
// Its paths are program text as `Drives::Resolve` leaves it: valid names joined by "\", from the root, without a
// separator at either end; the root is the empty path. Whatever does not say otherwise acts on a link itself.
class Volume {
public:
    Volume() = default;
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;
    virtual ~Volume() = default;

    virtual Result<FilePtr> Open(std::string_view path, OpenMode mode) = 0;
    virtual Result<FileInfo> Info(std::string_view path, Links links) = 0;
    // ".." comes first, except at the root; there is no ".". The rest is in no particular order.
    virtual Result<Listing> List(std::string_view directory, ListDetail detail) = 0;
    // Whether the directory can be entered and read.
    virtual bool CanList(std::string_view directory) { return static_cast<bool>(List(directory, ListDetail::Names)); }

    virtual Status Erase(std::string_view path, EraseMode mode) = 0;
    virtual Status Rename(std::string_view path, Volume& target, std::string_view newPath, RenameMode mode) = 0;
    virtual Status MakeDirectory(std::string_view path) = 0;
    virtual Status RemoveDirectory(std::string_view path) = 0;

    // These two follow a link.
    virtual Status SetAttributes(std::string_view path, FileAttrs attr) = 0;
    virtual Status SetModified(std::string_view path, FileTime time) = 0;
    // `File::SetMetadata` for directories and links.
    virtual Status SetMetadata(std::string_view path, const FileInfo& original) = 0;

    virtual Result<VolumeInfo> Describe(std::string_view path) = 0;
    // The identities of a directory and of all that really contain it, whatever links the path goes through.
    virtual Result<std::vector<FileId>> Ancestry(std::string_view directory) = 0;

    // A link's contents are host bytes, to be handed on unchanged.
    virtual Result<std::string> ReadLink(std::string_view /*path*/) { return DosError::InvalidFunction; }
    virtual Status MakeLink(std::string_view /*path*/, std::string_view /*contents*/) {
        return DosError::InvalidFunction;
    }

    // The path in its 8.3 or its long names; none where each file has only one name.
    virtual std::optional<std::string> Spell(std::string_view /*path*/, NameForm /*form*/) { return std::nullopt; }
    // Where other programs find the file; none when they cannot.
    virtual std::optional<std::string> HostPath(std::string_view /*path*/) const { return std::nullopt; }
    // The disk below the files, on a volume that lets tools reach it; null on any other.
    virtual SectorDevice* Sectors() { return nullptr; }
    // For an image found damaged, on mounting it or later, what is wrong.
    virtual std::optional<ImageDamage> Damage() { return std::nullopt; }
};

}  // namespace host
