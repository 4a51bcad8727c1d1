#include "core/files/text_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

constexpr std::size_t kBufferSize = 16 * 1024;

constexpr std::array<std::uint8_t, 3> kLineEnds{'\r', '\n', 0};
constexpr std::size_t kUnsearched = SIZE_MAX;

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
    nextEnds_.fill(kUnsearched);
}

// Each kind of line end is looked for again only once the reading has passed the one found last, so a buffer is
// searched at most once for each, however its lines end.
std::size_t TTextReader::LineEndAt() {
    std::size_t nearest = filled_;
    for (std::size_t kind = 0; kind < kLineEnds.size(); ++kind) {
        std::size_t& found = nextEnds_[kind];
        if (found == kUnsearched || found < next_) {
            const void* hit = std::memchr(buffer_.data() + next_, kLineEnds[kind], filled_ - next_);
            found = hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - buffer_.data()) : filled_;
        }
        nearest = std::min(nearest, found);
    }
    return nearest;
}

bool TTextReader::ReadLn(std::string& line) {
    line.clear();
    lineEnd_.clear();
    if (AtEof()) return false;

    while (!AtEof() && !EndsLine(buffer_[next_])) {
        // The byte at hand is known to be part of the line, so each step takes at least that one.
        const std::size_t length = std::max(LineEndAt(), next_ + 1) - next_;
        line.append(reinterpret_cast<const char*>(buffer_.data() + next_), length);
        Advance(length);
    }
    while (lineEnd_.size() < 2 && !AtEof() && EndsLine(buffer_[next_]) && !lineEnd_.starts_with(buffer_[next_])) {
        lineEnd_ += static_cast<char>(buffer_[next_]);
        Advance(1);
    }
    return true;
}

}  // namespace core
