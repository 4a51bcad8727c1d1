#pragma once

#include <string>

#include "host/descriptor.h"
#include "host/files/file.h"

namespace host {

// A regular file of the host.
class NativeFile : public File {
public:
    explicit NativeFile(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}

    // Any mode but `Replace`, which is `OpenReplacement`, and `CreateWhole` and `ReplaceWhole`, which are `OpenWhole`.
    static Result<FilePtr> Open(const std::string& hostPath, OpenMode mode);

    Result<std::size_t> ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override;
    Status Truncate(std::int64_t size) override;
    CopyStep CopyFrom(File& source, std::int64_t from, std::int64_t to, std::int64_t limit) override;
    Result<FileInfo> Info() override;
    std::optional<std::int64_t> SizeWhenOpened() const override { return sizeAtOpen_; }
    Status SetMetadata(const FileInfo& original) override;
    Status SetModified(FileTime time) override;
    Status Lock() override;
    Status Sync() override;
    Status Close() override;

protected:
    int Number() const { return descriptor_.Get(); }

private:
    // A run of data, or a hole.
    struct Extent {
        std::int64_t length;
        bool isHole;
    };

    Extent ExtentAt(std::int64_t position) const;
    DosError Failure(DosError otherwise) const;

    Descriptor descriptor_;
    // As the file was when opened. They only choose the way to copy it, which reads on to the real end.
    std::int64_t sizeAtOpen_ = 0;
    bool isSparse_ = false;
    bool kernelCopies_ = true;
};

}  // namespace host
