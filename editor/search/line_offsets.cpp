/*
 * Translates between byte offsets and line numbers by reading a stream from its start in blocks
 * and counting LF bytes; both directions share one scan, which has a line limit and an offset
 * limit, and each direction sets the limit it does not need to the greatest number.
 */
#include "editor/search/line_offsets.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/streams/file_stream.h"

using namespace core;

namespace editor {
namespace {

constexpr std::int64_t kBlockSize = 64 * 1024;
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

struct LineStart {
    std::int64_t line = 1;
    std::int64_t offset = 0;
};

// Passes line ends until either limit is reached.
LineStart Advance(TStream& stream, std::int64_t lastLine, std::int64_t lastOffset) {
    LineStart reached;
    std::string buffer(kBlockSize, '\0');
    stream.Seek(0);
    for (std::int64_t at = 0; at < lastOffset && !stream.Eof(); at += kBlockSize) {
        const auto room = AsWritableBytes(buffer).first(std::min(kBlockSize, lastOffset - at));
        const std::string_view block(buffer.data(), stream.ReadSome(room));
        for (std::size_t end = block.find('\n'); end != block.npos; end = block.find('\n', end + 1)) {
            if (reached.line >= lastLine) return reached;
            reached = {reached.line + 1, at + static_cast<std::int64_t>(end) + 1};
        }
    }
    return reached;
}

}  // namespace

std::int64_t LineNumberAt(TStream& stream, std::int64_t offset) { return Advance(stream, kNoLimit, offset).line; }

std::optional<std::int64_t> FindLineOffset(TStream& stream, std::int64_t line) {
    const LineStart reached = Advance(stream, line, kNoLimit);
    return reached.line >= line ? std::optional(reached.offset) : std::nullopt;
}

std::optional<std::int64_t> FindLineOffset(std::string_view fileName, std::int64_t line) {
    TDosStream stream(fileName, StreamMode::Read);
    return FindLineOffset(stream, line);
}

}  // namespace editor
