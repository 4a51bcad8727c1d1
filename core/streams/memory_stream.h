#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/streams/stream.h"

namespace core {

// A stream that owns its bytes and grows as it is written. It starts at position 0.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : TStream(std::ssize(bytes)), bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override;
    void TruncateAt(std::int64_t size) override;

    std::vector<std::uint8_t> bytes_;
};

// A read-only stream over bytes that somebody else keeps alive: the way to take a header or a sector apart.
class TSpanStream : public TStream {
public:
    explicit TSpanStream(std::span<const std::uint8_t> bytes) : TStream(std::ssize(bytes)), bytes_(bytes) {}
    explicit TSpanStream(std::vector<std::uint8_t>&&) = delete;

private:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t, std::span<const std::uint8_t>) override { Error(StreamStatus::WriteError); }
    void TruncateAt(std::int64_t) override { Error(StreamStatus::Failure); }

    std::span<const std::uint8_t> bytes_;
};

}  // namespace core
