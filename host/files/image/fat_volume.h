#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/files/image/fat_image.h"
#include "host/files/volume.h"

namespace host {

// The image of a FAT12 or FAT16 disk as a drive, read and written as DOS would, long names and all. Until the image
// is there and sound, every call answers why it is not.
class FatVolume final : public Volume {
public:
    // An absolute host path, which need not exist yet.
    explicit FatVolume(std::string hostPath);

    Result<FilePtr> Open(std::string_view path, OpenMode mode) override;
    Result<FileInfo> Info(std::string_view path, Links links) override;
    Result<Listing> List(std::string_view directory, ListDetail detail) override;
    Status Erase(std::string_view path, EraseMode mode) override;
    Status Rename(std::string_view path, Volume& target, std::string_view newPath, RenameMode mode) override;
    Status MakeDirectory(std::string_view path) override;
    Status RemoveDirectory(std::string_view path) override;
    Status SetAttributes(std::string_view path, FileAttrs attr) override;
    Status SetModified(std::string_view path, FileTime time) override;
    Status SetMetadata(std::string_view path, const FileInfo& original) override;
    Result<VolumeInfo> Describe(std::string_view path) override;
    Result<std::vector<FileId>> Ancestry(std::string_view directory) override;
    std::optional<std::string> Spell(std::string_view path, NameForm form) override;
    SectorDevice* Sectors() override;
    std::optional<ImageDamage> Damage() override;
    // The image file, which need not exist yet.
    const std::string& HostPath() const;
    // The size of the image file, also of one that is refused; 0 while it is missing.
    std::int64_t ImageBytes() const;

private:
    Result<FilePtr> OpenLocked(std::string_view path, OpenMode mode);
    Result<FileInfo> InfoLocked(std::string_view path);
    Result<std::vector<FileId>> AncestryLocked(std::string_view directory);
    Status ChangeEntry(std::string_view path, const std::function<void(fat::Entry&)>& change);
    Status Move(fat::Place& from, fat::Place& to, RenameMode mode);
    FileInfo InfoOf(const fat::Node& node, std::int64_t entryOffset) const;

    std::shared_ptr<fat::FatImage> image_;
};

}  // namespace host
