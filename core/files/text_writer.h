#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/files.h"

namespace core {

// Writes a text file through a buffer. The first failure sticks, and `Close`, which must be called, reports it.
class TTextWriter {
public:
    // `OpenMode::Replace` keeps the old text until `Close` succeeds.
    static host::Result<TTextWriter> Rewrite(std::string_view path, OpenMode mode = OpenMode::Replace);
    // Continues an existing file at its end, or at a Ctrl+Z within its last 128 bytes, where it is cut.
    static host::Result<TTextWriter> Append(std::string_view path);

    void Write(std::string_view text);
    void WriteLn(std::string_view line = {});
    // CR LF at first.
    void SetLineEnd(std::string_view lineEnd) { lineEnd_ = lineEnd; }

    host::Status Flush();
    host::Status Close();

private:
    TTextWriter(FilePtr file, std::int64_t position) : file_(std::move(file)), position_(position) {}

    FilePtr file_;
    std::int64_t position_;
    std::string buffer_;
    std::string lineEnd_ = "\r\n";
    host::Status status_;
};

}  // namespace core
