#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/image/fat_volume.h"

namespace test {

// The sectors of a FAT image, and nothing else of it, whose reads and writes fail on demand. Tools that work on sectors
// are mounted on it; every file operation answers "invalid function".
class FaultySectorsVolume final : public host::Volume {
public:
    explicit FaultySectorsVolume(std::string image) : image_(std::move(image)) {}

    struct Sectors final : host::SectorDevice {
        host::SectorDevice* inner = nullptr;
        bool failReads = false;                 // every read fails
        std::optional<std::int64_t> badSector;  // a read that covers it fails
        int failingWrites = 0;                  // how many of the next writes fail
        int writes = 0;

        std::size_t SectorSize() const override { return inner->SectorSize(); }
        std::int64_t SectorCount() const override { return inner->SectorCount(); }
        host::Status Read(std::int64_t first, std::span<std::uint8_t> buffer) override;
        host::Status Write(std::int64_t first, std::span<const std::uint8_t> bytes) override;
    } sectors;

    host::SectorDevice* Sectors() override {
        sectors.inner = image_.Sectors();
        return &sectors;
    }

    host::Result<host::FilePtr> Open(std::string_view, host::OpenMode) override { return kNo; }
    host::Result<host::FileInfo> Info(std::string_view, host::Links) override { return kNo; }
    host::Result<host::Listing> List(std::string_view, host::ListDetail) override { return kNo; }
    host::Status Erase(std::string_view, host::EraseMode) override { return kNo; }
    host::Status Rename(std::string_view, Volume&, std::string_view, host::RenameMode) override { return kNo; }
    host::Status MakeDirectory(std::string_view) override { return kNo; }
    host::Status RemoveDirectory(std::string_view) override { return kNo; }
    host::Status SetAttributes(std::string_view, host::FileAttrs) override { return kNo; }
    host::Status SetModified(std::string_view, host::FileTime) override { return kNo; }
    host::Status SetMetadata(std::string_view, const host::FileInfo&) override { return kNo; }
    host::Result<host::VolumeInfo> Describe(std::string_view) override { return kNo; }
    host::Result<std::vector<host::FileId>> Ancestry(std::string_view) override { return kNo; }

private:
    static constexpr host::DosError kNo = host::DosError::InvalidFunction;
    host::FatVolume image_;
};

}  // namespace test
