/*
 * Gives random access to a packed file by unpacking one block at a time. Open reads the trailer at
 * the end of the file, then the offset table before it, and checks both, so later code can divide
 * by the block size and index the offsets freely. ReadAt maps a position to blocks, and Unpack
 * keeps the latest one for the reads that follow.
 */
#include "core/streams/packed_file.h"

#include <algorithm>
#include <string_view>

#include "core/streams/lzw.h"
#include "core/streams/memory_stream.h"

namespace core {
namespace {

constexpr std::string_view kSignature = "Packed file\x1A";
// A length byte, 12 signature characters and four 16-bit numbers: 1 + 12 + 8 = 21.
constexpr std::int64_t kTrailerSize = 21;
constexpr std::uint16_t kVersion = 1;
constexpr std::uint8_t kLzwBlock = 0;

// Empty unless all of it is there.
std::vector<std::uint8_t> ReadRange(host::File& file, std::int64_t position, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // A failed read counts as 0 bytes. A negative position comes from a file too short for the
    // range.
    if (position < 0 || file.ReadAt(position, bytes).ValueOr(0) != size) bytes.clear();
    return bytes;
}

}  // namespace

host::Result<std::unique_ptr<TPackedFile>> TPackedFile::Open(host::File& file, std::int64_t fileSize) {
    std::unique_ptr<TPackedFile> packed(new TPackedFile(file));
    switch (packed->ReadLayout(fileSize)) {
        case Layout::Plain: return std::unique_ptr<TPackedFile>();
        case Layout::Packed: return packed;
        case Layout::Unsound: break;
    }
    return host::DosError::InvalidFunction;
}

TPackedFile::Layout TPackedFile::ReadLayout(std::int64_t fileSize) {
    TMemoryStream trailer(ReadRange(file_, fileSize - kTrailerSize, kTrailerSize));
    // A file under 21 bytes gives an empty trailer, which reads as an empty string and so as
    // plain.
    if (trailer.ReadStr() != kSignature) return Layout::Plain;
    if (trailer.Read<std::uint16_t>() != kVersion) return Layout::Unsound;
    const std::int64_t blockCount = trailer.Read<std::uint16_t>();
    blockSize_ = trailer.Read<std::uint16_t>();
    lastSize_ = trailer.Read<std::uint16_t>();
    if (blockCount == 0 || blockSize_ == 0 || lastSize_ > blockSize_) return Layout::Unsound;

    // Three blocks have four offsets, 16 bytes.
    const std::int64_t tableSize = (blockCount + 1) * 4;
    TMemoryStream table(ReadRange(file_, fileSize - kTrailerSize - tableSize, tableSize));
    while (!table.Eof()) offsets_.push_back(table.Read<std::uint32_t>());

    const auto unsound = [this](std::uint32_t start, std::uint32_t end) {
        // The order is tested first because the unsigned difference would wrap.
        return end < start || end - start > blockSize_;
    };
    const bool sound = !offsets_.empty() && std::ranges::adjacent_find(offsets_, unsound) == offsets_.end();
    return sound ? Layout::Packed : Layout::Unsound;
}

std::int64_t TPackedFile::Size() const {
    // Three blocks of 4096 with 100 in the last make 2 * 4096 + 100 = 8292.
    return static_cast<std::int64_t>((BlockCount() - 1) * blockSize_ + lastSize_);
}

bool TPackedFile::Unpack(std::size_t index) {
    if (blockIndex_ == index) return true;
    // `block_` is about to be overwritten, so a failure below must not leave it marked as a good
    // block.
    blockIndex_.reset();
    block_.resize(index + 1 == BlockCount() ? lastSize_ : blockSize_);

    const std::vector<std::uint8_t> stored = ReadRange(file_, offsets_[index], offsets_[index + 1] - offsets_[index]);
    if (stored.empty()) return false;
    const auto data = std::span(stored).subspan(1);
    if (stored.front() == kLzwBlock) {
        if (!DecodeLzw(data, block_)) return false;
    } else {
        if (data.size() != block_.size()) return false;
        std::ranges::copy(data, block_.begin());
    }
    blockIndex_ = index;
    return true;
}

host::Status TPackedFile::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    // Subtracting the position, rather than adding the length to it, cannot overflow.
    if (position < 0 || std::ssize(buffer) > Size() - position) return host::DosError::ReadFault;
    for (auto at = static_cast<std::size_t>(position); !buffer.empty();) {
        if (!Unpack(at / blockSize_)) return host::DosError::ReadFault;
        // With blocks of 4096, 100 bytes at 4090 take 6 from block 0 and then 94 from the start of
        // block 1.
        const auto rest = std::span(block_).subspan(at % blockSize_);
        const std::size_t count = std::min(rest.size(), buffer.size());
        std::copy_n(rest.begin(), count, buffer.begin());
        buffer = buffer.subspan(count);
        at += count;
    }
    return {};
}

}  // namespace core
