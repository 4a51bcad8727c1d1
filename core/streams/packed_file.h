#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/files/file.h"
#include "host/result.h"

namespace core {

// Reads a packed file by unpacked position.
//
// The file holds its N blocks, N + 1 offsets of 32 bits that bound them, and a trailer: the string "Packed file" 1Ah
// with its length byte, then 16 bits each for the version, N, the unpacked size of a block and that of the last one.
// A block is a kind byte and LZW codes (kind 0) or the bytes themselves, and is never longer than a block unpacked.
class TPackedFile {
public:
    // Null for a plain file, whose last bytes do not begin with the signature; `InvalidFunction` for a file that has
    // the signature but an unsound trailer or table, which is no plain file either. The file must outlive the result.
    static host::Result<std::unique_ptr<TPackedFile>> Open(host::File& file, std::int64_t fileSize);

    std::int64_t Size() const;
    // Fills the buffer; `ReadFault` for a damaged block and beyond the end.
    host::Status ReadAt(std::int64_t position, std::span<std::uint8_t> buffer);

private:
    explicit TPackedFile(host::File& file) : file_(file) {}

    enum class Layout { Plain, Packed, Unsound };
    Layout ReadLayout(std::int64_t fileSize);
    std::size_t BlockCount() const { return offsets_.size() - 1; }
    bool Unpack(std::size_t index);

    host::File& file_;
    std::vector<std::uint32_t> offsets_;
    std::size_t blockSize_ = 0;
    std::size_t lastSize_ = 0;
    std::vector<std::uint8_t> block_;
    std::optional<std::size_t> blockIndex_;
};

}  // namespace core
