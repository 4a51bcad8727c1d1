/*
 * Serves stream calls from bytes in memory; TStream has already checked that a read lies within
 * the size, so the copies need no test.
 */
#include "core/streams/memory_stream.h"

#include <algorithm>
#include <new>

namespace core {

void TMemoryStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    std::copy_n(bytes_.data() + position, buffer.size(), buffer.data());
}

void TMemoryStream::WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) {
    try {
        // An overwrite must not shorten the stream: 4 bytes written at 2 into 10 leave 10, at 8
        // they make 12.
        bytes_.resize(std::max(bytes_.size(), static_cast<std::size_t>(position) + bytes.size()));
    } catch (const std::bad_alloc&) {
        return Error(StreamStatus::WriteError);
    }
    std::copy_n(bytes.data(), bytes.size(), bytes_.data() + position);
}

void TMemoryStream::TruncateAt(std::int64_t size) { bytes_.resize(static_cast<std::size_t>(size)); }

void TSpanStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    std::copy_n(bytes_.data() + position, buffer.size(), buffer.data());
}

}  // namespace core
