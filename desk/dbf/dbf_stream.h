#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/streams/file_stream.h"
#include "desk/dbf/dbf_format.h"

namespace desk {

// Writes a new DBF table: the header at once, then each record, then the end. What does not fit fails the stream, and
// an old file of that name stays until `Close` succeeds.
class TDbfStream : public core::TBufStream {
public:
    TDbfStream(std::string_view path, std::vector<TDbfFieldItem> fields, int recordCount);

    // One text for each field. Numbers are aligned to the right.
    void AppendRecord(std::span<const std::string> texts);
    void WriteEof() { Write<std::uint8_t>(kDbfEndOfData); }

private:
    void WriteHeader(int recordCount);
    void WriteDescriptor(const TDbfFieldItem& field);

    std::vector<TDbfFieldItem> fields_;
};

}  // namespace desk
