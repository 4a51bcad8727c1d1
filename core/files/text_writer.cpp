/*
 * Collects text in memory and writes it to a file in large pieces at a position it tracks itself.
 * `Rewrite` starts at 0 and `Append` at the end of the existing text; after that `Write` fills the
 * buffer, `Flush` empties it and `Close` finishes the file.
 */
#include "core/files/text_writer.h"

#include <algorithm>
#include <array>

#include "core/streams/bytes.h"

namespace core {
namespace {

constexpr std::size_t kBufferSize = 32 * 1024;
constexpr std::int64_t kTailLength = 128;
constexpr std::uint8_t kEndOfText = 0x1A;

}  // namespace

host::Result<TTextWriter> TTextWriter::Rewrite(std::string_view path, OpenMode mode) {
    auto file = OpenFile(path, mode);
    if (!file) return file.Error();
    return TTextWriter(*std::move(file), 0);
}

host::Result<TTextWriter> TTextWriter::Append(std::string_view path) {
    auto opened = OpenFile(path, OpenMode::ReadWrite);
    if (!opened) return opened.Error();
    FilePtr file = *std::move(opened);
    const auto info = file->Info();
    if (!info) return info.Error();

    const std::int64_t tailStart = std::max<std::int64_t>(info->size - kTailLength, 0);
    std::array<std::uint8_t, kTailLength> tail;
    const auto count = file->ReadAt(tailStart, tail);
    if (!count) return count.Error();

    // Without the mark this equals `*count`, the end of the file. For 1000 bytes the tail starts
    // at 872, and a mark at offset 100 cuts the file to 972.
    const std::size_t textLength = std::find(tail.begin(), tail.begin() + *count, kEndOfText) - tail.begin();
    if (textLength < *count) {
        if (const host::Status cut = file->Truncate(tailStart + textLength); !cut) return cut.Error();
    }
    return TTextWriter(std::move(file), tailStart + textLength);
}

void TTextWriter::Write(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kBufferSize) status_ = Flush();
}

void TTextWriter::WriteLn(std::string_view line) {
    Write(line);
    Write(lineEnd_);
}

host::Status TTextWriter::Flush() {
    // After a failure nothing more is written, but the buffer is still emptied below, so it cannot
    // grow without limit.
    if (status_ && !buffer_.empty()) {
        status_ = file_ ? file_->WriteAt(position_, AsBytes(buffer_)) : DosError::NotOpen;
    }
    position_ += buffer_.size();
    buffer_.clear();
    return status_;
}

host::Status TTextWriter::Close() {
    // The file's own `Close` is called only when all text was written. A second call finds no file
    // and repeats the status.
    if (Flush() && file_) status_ = file_->Close();
    file_.reset();
    return status_;
}

}  // namespace core
