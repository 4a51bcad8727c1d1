#pragma once

#include "host/files/volume.h"

namespace host {

// A host directory as a drive. Links may lead out of it: it is a convenience, not a fence.
class DirectoryVolume : public Volume {
public:
    // An absolute host path.
    explicit DirectoryVolume(std::string_view root);

    Result<FilePtr> Open(std::string_view path, OpenMode mode) override;
    Result<FileInfo> Info(std::string_view path, Links links) override;
    Result<Listing> List(std::string_view directory, ListDetail detail) override;
    bool CanList(std::string_view directory) override;
    Status Erase(std::string_view path, EraseMode mode) override;
    Status Rename(std::string_view path, Volume& target, std::string_view newPath, RenameMode mode) override;
    Status MakeDirectory(std::string_view path) override;
    Status RemoveDirectory(std::string_view path) override;
    Status SetAttributes(std::string_view path, FileAttrs attr) override;
    Status SetModified(std::string_view path, FileTime time) override;
    Status SetMetadata(std::string_view path, const FileInfo& original) override;
    Result<VolumeInfo> Describe(std::string_view path) override;
    Result<std::vector<FileId>> Ancestry(std::string_view directory) override;
    Result<std::string> ReadLink(std::string_view path) override;
    Status MakeLink(std::string_view path, std::string_view contents) override;
    std::optional<std::string> HostPath(std::string_view path) const override { return Locate(path); }

private:
    std::string Locate(std::string_view path) const;

    std::string root_;  // without a final "/", so empty for the host's own root
};

}  // namespace host
