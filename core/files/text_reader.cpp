#include "core/files/text_reader.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::size_t kBufferSize = 16 * 1024;

constexpr bool EndsLine(std::uint8_t byte) { return byte == '\r' || byte == '\n' || byte == 0; }

}  // namespace

TTextReader::TTextReader(FilePtr file, std::string_view fileName)
    : file_(std::move(file)), fileName_(fileName), buffer_(kBufferSize) {
    Advance(0);
}

host::Result<TTextReader> TTextReader::Open(std::string_view path) {
    auto file = OpenFile(path, OpenMode::Read);
    if (!file) return file.Error();
    TTextReader reader(*std::move(file), path);
    if (reader.error_ != DosError::None) return reader.error_;
    return reader;
}

// The buffer is refilled as soon as it is used up, so the next byte is always at hand until the file ends.
void TTextReader::Advance(std::size_t count) {
    next_ += count;
    if (next_ < filled_ || error_ != DosError::None) return;
    const auto read = file_->ReadAt(position_, buffer_);
    error_ = read.Error();
    next_ = 0;
    filled_ = read.ValueOr(0);
    position_ += filled_;
}

bool TTextReader::ReadLn(std::string& line) {
    line.clear();
    lineEnd_.clear();
    if (AtEof()) return false;

    while (!AtEof() && !EndsLine(buffer_[next_])) {
        const auto* begin = buffer_.data() + next_;
        const std::size_t length = std::find_if(begin, begin + (filled_ - next_), EndsLine) - begin;
        line.append(reinterpret_cast<const char*>(begin), length);
        Advance(length);
    }
    while (lineEnd_.size() < 2 && !AtEof() && EndsLine(buffer_[next_]) && !lineEnd_.starts_with(buffer_[next_])) {
        lineEnd_ += static_cast<char>(buffer_[next_]);
        Advance(1);
    }
    return true;
}

}  // namespace core
