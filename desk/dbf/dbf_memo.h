#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/streams/stream.h"

namespace desk {

// One memo of a memo file, as a stream of its own that can only be read.
class TMemoStream : public core::TStream {
public:
    TMemoStream(std::unique_ptr<core::TStream> base, std::int64_t start, std::int64_t length)
        : TStream(length), base_(std::move(base)), start_(start) {}

private:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;
    void WriteAt(std::int64_t, std::span<const std::uint8_t>) override { Error(core::StreamStatus::WriteError); }
    void TruncateAt(std::int64_t) override { Error(core::StreamStatus::Failure); }

    std::unique_ptr<core::TStream> base_;
    std::int64_t start_;
};

// Finds the memo whose block number a field holds, in the table's FPT file or else in its DBT file. Null when there is
// no memo file, when it is damaged, and when it lacks that memo.
std::unique_ptr<TMemoStream> OpenDbfMemo(std::string_view tablePath, std::string_view blockText);

}  // namespace desk
