#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/descriptor.h"
#include "host/files/file_info.h"
#include "host/result.h"

namespace host {

// The bytes of an image file, locked against other programs while it is open. It never grows: whatever would pass
// its end is refused.
class ImageDevice {
public:
    // Read-only where the image is: then every write is `WriteProtected`. `SharingViolation` while another program
    // holds the image.
    static Result<ImageDevice> Open(const std::string& hostPath);

    std::int64_t Size() const { return size_; }
    bool ReadOnly() const { return readOnly_; }
    // What tells this image from every other file.
    FileId Id() const { return id_; }

    Status ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) const;
    Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes);
    Status Sync();

private:
    ImageDevice(Descriptor descriptor, std::int64_t size, bool readOnly, FileId id)
        : descriptor_(std::move(descriptor)), size_(size), readOnly_(readOnly), id_(id) {}

    Descriptor descriptor_;
    std::int64_t size_;
    bool readOnly_;
    FileId id_;
};

}  // namespace host
