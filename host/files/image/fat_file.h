#pragma once

#include <memory>
#include <string>

#include "host/files/file.h"
#include "host/files/image/fat_image.h"

namespace host::fat {

// An open file of a FAT image. Its entry and its table are brought up to date in `Sync` and `Close`, and, without a
// word, when it is destroyed; a `Replace` takes the old contents' place only in a `Close` that succeeds.
class FatFile final : public File {
public:
    struct Opening {
        Entry entry{};
        std::int64_t entryOffset = -1;  // none yet, for a replacement that will make its entry when closed
        std::size_t slot = 0;           // of the entry in its directory
        Chain chain;
        bool writable = false;
        bool replacing = false;
        Chain replaced;                   // the old contents of a replaced file, freed when the new ones take over
        std::uint32_t parentCluster = 0;  // where a replacement makes its entry
        std::string name;
    };

    // The image is locked by the caller, and the entry claimed.
    FatFile(std::shared_ptr<FatImage> image, Opening opening);
    ~FatFile() override;

    Result<std::size_t> ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override;
    Status Truncate(std::int64_t size) override;
    Result<FileInfo> Info() override;
    Status SetMetadata(const FileInfo& original) override;
    Status SetModified(FileTime time) override;
    Status Sync() override;
    Status Close() override;

private:
    // The clusters for `size` bytes, at least allocated; `DiskFull` with nothing changed.
    Status Reserve(std::int64_t size);
    Status Fill(std::int64_t position, std::span<const std::uint8_t> bytes);
    Status Flush();
    Status MakeEntry();
    void Abandon();

    std::shared_ptr<FatImage> image_;
    Opening file_;
    std::int64_t size_;
    bool open_ = true;
    bool written_ = false;    // the data changed since the entry was last written
    bool timeGiven_ = false;  // a time was set, which writing must not replace
    bool entryDirty_ = false;
};

}  // namespace host::fat
