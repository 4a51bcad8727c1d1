/*
 * Turns the bytes of a file into a list of lines and such a list back into bytes. Loading runs
 * twice over the file, once to count line ends and once to feed TLineSplitter, which holds an
 * unfinished line and a possible half of a line end from one chunk to the next; Finish has to come
 * last to flush both. Saving goes through TextLinesToBytes, which undoes the cutting of long lines
 * and may put tabs in. Results come back as status values, and running out of memory while loading
 * becomes one of them.
 */
#include "editor/text/text_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "core/streams/bytes.h"

namespace editor {
namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr char kTab = '\t';
constexpr std::size_t kChunkSize = 256 * 1024;

// Blanks alone go; a tab at the end stays. A text of nothing but blanks becomes empty.
void TrimBlanks(std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

std::string_view LineEndText(LineEndStyle style) {
    switch (style) {
        case LineEndStyle::Cr: return "\r";
        case LineEndStyle::Lf: return "\n";
        case LineEndStyle::LfCr: return "\n\r";
        default: return "\r\n";
    }
}

// Called before a character is added, not after, so that a line of exactly 254 characters stays
// whole and leaves no empty piece behind. A line of 300 ordinary characters becomes pieces of 254
// and 46.
void TLineSplitter::CutIfFull() {
    if (static_cast<int>(line_.size()) < kLoadedLineLength) return;
    // Without joining on saving, each piece is a line of its own.
    if (!options_.keepCutPieces) TrimBlanks(line_);
    // The flag marks the piece as running on into the next line of the list; TextLinesToBytes
    // reads it to join them again.
    lines_.Append({std::move(line_), options_.keepCutPieces});
    line_.clear();
}

void TLineSplitter::EndLine() {
    TrimBlanks(line_);
    lines_.Append({std::string(line_), false});  // of its own size; the buffer keeps its room for the next line
    line_.clear();
}

void TLineSplitter::Feed(std::span<const std::uint8_t> bytes) {
    const auto isSpecial = [this](std::uint8_t byte) {
        return byte == kCr || byte == kLf || (byte == static_cast<std::uint8_t>(kTab) && options_.tabSize > 0);
    };
    std::size_t index = 0;
    while (index < bytes.size()) {
        const std::uint8_t byte = bytes[index];
        // The byte after a CR or LF decides what that was. CR CR LF makes two line ends: the
        // second CR completes no pair, so the first ends a line alone, and the second then waits
        // and pairs with the LF.
        if (pending_) {
            const std::uint8_t first = pending_;
            pending_ = 0;
            if ((first == kCr && byte == kLf) || (first == kLf && byte == kCr)) {
                CountLineEnd(first == kCr ? LineEndStyle::CrLf : LineEndStyle::LfCr);
                EndLine();
                ++index;
                continue;
            }
            // The current byte is not used up here; it goes on to the tests below as the start of
            // the next line.
            CountLineEnd(first == kCr ? LineEndStyle::Cr : LineEndStyle::Lf);
            EndLine();
        }
        if (byte == kCr || byte == kLf) {
            pending_ = byte;
            ++index;
        } else if (byte == static_cast<std::uint8_t>(kTab) && options_.tabSize > 0) {
            // A stop at every multiple of the size, counted from 1. What does not fit before the cut is dropped.
            CutIfFull();
            const int length = static_cast<int>(line_.size());
            // At length 5 with a size of 8 this gives 3 blanks, at length 8 a full 8. At length
            // 250 it gives 6, of which 4 fit before the cut. After a cut the length starts from 0
            // again, and so do the stops.
            const int blanks = options_.tabSize - length % options_.tabSize;
            line_.append(static_cast<std::size_t>(std::min(blanks, kLoadedLineLength - length)), ' ');
            ++index;
        } else {
            // A run of ordinary characters, up to the cut.
            CutIfFull();
            // The byte at `index` is known to be ordinary, and after CutIfFull there is room for
            // at least one, so each round moves on.
            std::size_t end = index + 1;
            const std::size_t room = static_cast<std::size_t>(kLoadedLineLength) - line_.size();
            const std::size_t limit = std::min(bytes.size(), index + room);
            while (end < limit && !isSpecial(bytes[end])) ++end;
            line_.append(reinterpret_cast<const char*>(bytes.data() + index), end - index);
            index = end;
        }
    }
}

TLineList TLineSplitter::Finish() {
    if (pending_) {
        CountLineEnd(pending_ == kCr ? LineEndStyle::Cr : LineEndStyle::Lf);
        pending_ = 0;
        EndLine();
    }
    // Runs even when nothing follows the last line end: "a" with a line end gives the lines "a"
    // and "", and an empty file gives one empty line. Saving relies on this to write the last line
    // end back.
    EndLine();
    return std::move(lines_);
}

// A kind has to beat the best so far, not just equal it, so on a tie the earlier one in `kOrder`
// stays.
LineEndStyle TLineSplitter::MostCommonLineEnd() const {
    constexpr std::array kOrder{LineEndStyle::CrLf, LineEndStyle::Cr, LineEndStyle::Lf, LineEndStyle::LfCr};
    LineEndStyle best = LineEndStyle::Undecided;
    std::int64_t most = 0;
    for (const LineEndStyle style : kOrder) {
        if (counts_[static_cast<int>(style)] > most) most = counts_[static_cast<int>(style)], best = style;
    }
    return best;
}

namespace {

TLoadResult ReadTextFile(std::string_view path, const TextLoadOptions& options, CodePageChoice codePage,
                         const LoadProgress& progress) {
    TLoadResult result;
    auto opened = core::OpenFile(path, core::OpenMode::Read);
    if (!opened) {
        result.error = opened.Error();
        result.end = result.error == host::DosError::FileNotFound ? LoadEnd::NewFile : LoadEnd::Failed;
        return result;
    }
    const host::FilePtr file = *std::move(opened);
    const auto info = file->Info();
    if (!info) {
        // `end` keeps its initial value, Failed, on this and the later error returns.
        result.error = info.Error();
        return result;
    }

    std::vector<std::uint8_t> buffer(kChunkSize);
    // A first pass counts the line ends, so that the list is made once at its size.
    std::size_t lineEnds = 0;
    for (std::int64_t position = 0;;) {
        const auto count = file->ReadAt(position, buffer);
        if (!count) {
            result.error = count.Error();
            return result;
        }
        if (*count == 0) break;
        const auto chunk = std::span(buffer).first(*count);
        // CR and LF are counted apart, so a CR LF pair counts as two. The sum is at least the
        // number of line ends; pieces cut from long lines are not in it.
        lineEnds += static_cast<std::size_t>(std::count(chunk.begin(), chunk.end(), kLf)) +
                    static_cast<std::size_t>(std::count(chunk.begin(), chunk.end(), kCr));
        position += static_cast<std::int64_t>(*count);
    }

    TLineSplitter splitter(options);
    splitter.Reserve(lineEnds + 1);
    std::int64_t position = 0;
    for (;;) {
        const auto count = file->ReadAt(position, buffer);
        if (!count) {
            result.error = count.Error();
            return result;
        }
        if (*count == 0) break;
        splitter.Feed(std::span(buffer).first(*count));
        position += static_cast<std::int64_t>(*count);
        // Asked after the chunk is fed, and in this second pass alone. On a cancel the lines stay
        // behind in the splitter, so the result carries no text and no error.
        if (progress && !progress(position, info->size)) {
            result.end = LoadEnd::Cancelled;
            return result;
        }
    }
    result.text.lines = splitter.Finish();
    result.text.lineEnd = splitter.MostCommonLineEnd();
    if (codePage == CodePageChoice::Guess) {
        core::TCodePageStats stats;
        for (std::int32_t index = 0; index < result.text.lines.Count(); ++index) {
            stats.AddLine(result.text.lines.At(index).text);
        }
        result.text.codePage = stats.Guess();
    } else {
        // The cast needs Dos, Windows and Koi8 to have the same numbers in both enums.
        result.text.codePage = static_cast<core::CodePage>(codePage);
    }
    result.end = LoadEnd::Loaded;
    return result;
}

}  // namespace

// A file too large for the memory that is left fails to load like one that cannot be read, and what was read of it
// is given back.
TLoadResult LoadTextFile(std::string_view path, const TextLoadOptions& options, CodePageChoice codePage,
                         const LoadProgress& progress) {
    try {
        return ReadTextFile(path, options, codePage, progress);
    } catch (const std::bad_alloc&) {
        return {.end = LoadEnd::Failed, .error = host::DosError::OutOfMemory};
    }
}

std::string CompressLineTabs(std::string_view text, int tabSize) {
    if (tabSize <= 1) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // Groups count from the start of the text, so each ends at a tab stop. With a size of 4, "ab
    // cd e" becomes "ab", a tab and "cd e"; "abc " keeps its blank, since a tab would save
    // nothing. What is left after the last full group is copied as it is.
    for (; start + static_cast<std::size_t>(tabSize) <= text.size(); start += static_cast<std::size_t>(tabSize)) {
        const std::string_view group = text.substr(start, static_cast<std::size_t>(tabSize));
        const std::size_t last = group.find_last_not_of(' ');
        const std::size_t kept = last == std::string_view::npos ? 0 : last + 1;
        if (group.size() - kept >= 2) {
            out += group.substr(0, kept);
            out += kTab;
        } else {
            out += group;
        }
    }
    out += text.substr(start);
    return out;
}

std::string TextLinesToBytes(const TLineList& lines, const TextSaveOptions& options) {
    const std::string_view lineEnd = LineEndText(options.lineEnd);
    std::string out;
    std::size_t total = 0;
    // Two bytes are the most that a line end takes, and compressing never makes a line longer, so
    // the room is enough for the whole text.
    for (std::int32_t index = 0; index < lines.Count(); ++index) total += lines.At(index).text.size() + 2;
    out.reserve(total);
    std::string joined;
    for (std::int32_t index = 0; index < lines.Count(); ++index) {
        const TTextLine& line = lines.At(index);
        joined += line.text;
        const bool last = index == lines.Count() - 1;
        // The last line is written out even when it is marked as continuing; otherwise the text
        // gathered in `joined` would be lost.
        if (!last && options.recombineLongLines && line.continues) continue;
        if (!last) joined += lineEnd;
        // Tabs are set on the joined line, not on each piece, because the stops count from its
        // start: a second piece begins at column 254, which is no multiple of 8.
        out += options.compressTabs ? CompressLineTabs(joined, options.tabSize) : joined;
        joined.clear();
    }
    return out;
}

host::Status WriteTextFile(std::string_view path, const TLineList& lines, const TextSaveOptions& options,
                           core::OpenMode mode) {
    // The file's bytes are made before it is opened, so that a text too large for the memory left fails the save
    // like a file that cannot be written, and leaves the file as it was.
    std::string bytes;
    try {
        bytes = TextLinesToBytes(lines, options);
    } catch (const std::bad_alloc&) {
        return host::DosError::OutOfMemory;
    }
    auto opened = core::OpenFile(path, mode);
    if (!opened) return opened.Error();
    const host::FilePtr file = *std::move(opened);
    if (const host::Status written = file->WriteAt(0, core::AsBytes(bytes)); !written) return written;
    // Closing can fail as well, so its status decides whether the save succeeded.
    return file->Close();
}

// The old contents are copied to the same offsets of the replacement, then the new bytes follow
// directly after the last old one, with no line end put between. A file that does not exist is an
// error here and is not made.
host::Status AppendTextFile(std::string_view path, const TLineList& lines, const TextSaveOptions& options) {
    auto old = core::OpenFile(path, core::OpenMode::Read);
    if (!old) return old.Error();
    auto opened = core::OpenFile(path, core::OpenMode::Replace);
    if (!opened) return opened.Error();
    const host::FilePtr file = *std::move(opened);
    std::int64_t end = 0;
    for (;;) {
        const host::CopyStep step = file->CopyFrom(**old, end, end, kChunkSize);
        if (step.readError != host::DosError::None) return step.readError;
        if (step.writeError != host::DosError::None) return step.writeError;
        // A step that copies nothing without an error means the end of the old file; `end` is then
        // its length and the place for the new lines.
        if (step.copied == 0) break;
        end += step.copied;
    }
    const std::string bytes = TextLinesToBytes(lines, options);
    if (const host::Status written = file->WriteAt(end, core::AsBytes(bytes)); !written) return written;
    return file->Close();
}

}  // namespace editor
