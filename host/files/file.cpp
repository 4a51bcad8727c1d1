/*
 * Builds copying and whole-file reading and writing on the File interface alone, with an offset
 * given to each call.
 */
#include "host/files/file.h"

#include <algorithm>

namespace host {
namespace {

constexpr std::int64_t kCopyBufferSize = 256 * 1024;

}  // namespace

CopyStep File::CopyFrom(File& source, std::int64_t from, std::int64_t to, std::int64_t limit) {
    // The limit must be above 0, since a step that reads nothing reports the end of the source.
    const auto size = static_cast<std::size_t>(std::min(limit, kCopyBufferSize));
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);

    const auto count = source.ReadAt(from, {buffer.get(), size});
    if (!count || *count == 0) return {.readError = count.Error()};
    if (Status written = WriteAt(to, {buffer.get(), *count}); !written) return {.writeError = written.Error()};
    return {.copied = static_cast<std::int64_t>(*count)};
}

Result<std::string> ReadAll(File& file) {
    constexpr std::size_t kFirstPiece = 4096;
    std::string contents;
    // Each further read is as long as all before it, so the buffer doubles: 4096 bytes, then 8192,
    // then 16384.
    for (std::size_t piece = kFirstPiece;; piece = contents.size()) {
        const std::size_t start = contents.size();
        contents.resize(start + piece);
        const auto count = file.ReadAt(start, {reinterpret_cast<std::uint8_t*>(contents.data()) + start, piece});
        if (!count) return count.Error();
        contents.resize(start + *count);
        // A short read marks the end. A file of exactly 4096 bytes takes a second read, which
        // returns 0.
        if (*count < piece) return contents;
    }
}

Status WriteAllAndClose(File& file, std::string_view contents) {
    const Status written = file.WriteAt(0, {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
    // After a failed write the file is not closed here, so dropping it abandons a Replace instead
    // of completing it.
    return written ? file.Close() : written;
}

}  // namespace host
