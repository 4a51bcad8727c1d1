#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/files.h"

namespace core {

// Reads a text file line by line. CR, LF and a zero byte each end a line, and so does a pair of two different ones.
class TTextReader {
public:
    static host::Result<TTextReader> Open(std::string_view path);

    // The next line, whole and without its end; false, and empty, when there is none.
    bool ReadLn(std::string& line);
    // The bytes that ended the line read last.
    const std::string& LineEnd() const { return lineEnd_; }

    bool AtEof() const { return next_ == filled_; }
    // A read that fails ends the file early. Whoever rewrites the file from its lines asks this first.
    DosError Error() const { return error_; }
    const std::string& FileName() const { return fileName_; }

private:
    TTextReader(FilePtr file, std::string_view fileName);

    void Advance(std::size_t count);
    // Where the line that begins at the next byte ends in the buffer, or the buffer's end.
    std::size_t LineEndAt();

    FilePtr file_;
    std::string fileName_;
    std::vector<std::uint8_t> buffer_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    std::int64_t position_ = 0;
    std::array<std::size_t, 3> nextEnds_{};  // for each kind of line end, where it comes next in the buffer
    std::string lineEnd_;
    DosError error_ = DosError::None;
};

}  // namespace core
