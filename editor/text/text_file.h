#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/files.h"
#include "core/text/code_pages.h"
#include "editor/text/line_list.h"

// Turning a file's bytes into the lines of an editor and back. Only what the user edits changes: the lines keep their
// bytes, the file its line ends, and a line that was too long to edit is joined again when it is written.

namespace editor {

// The stored values of `LineEndStyle`: 0 leaves the choice to the setting.
enum class LineEndStyle : std::uint8_t { Undecided = 0, CrLf = 1, Cr = 2, Lf = 3, LfCr = 4 };

std::string_view LineEndText(LineEndStyle style);

inline constexpr int kMaxLineLength = 255;
inline constexpr int kLoadedLineLength = 254;  // longer lines of a file are cut into pieces of this size

struct TextLoadOptions {
    int tabSize = 0;  // 0 keeps the tab characters; else they become blanks up to the next stop
    // The pieces cut from a long line keep their blanks and continue into each other, to be joined unchanged; else
    // each is a line of its own.
    bool keepCutPieces = false;
};

// Splits a stream of bytes into lines, whatever its chunks. CR LF, LF CR, a lone CR and a lone LF each end a line,
// also when a pair is split between two chunks.
class TLineSplitter {
public:
    explicit TLineSplitter(TextLoadOptions options) : options_(options) {}

    void Reserve(std::size_t lines) { lines_.Reserve(lines); }
    void Feed(std::span<const std::uint8_t> bytes);
    // The last line, which has no line end. The list then holds the number of line ends + 1 lines.
    TLineList Finish();
    // After `Finish`: the kind of line end that the text has most of; CR LF breaks ties, and a text without any gets
    // none.
    LineEndStyle MostCommonLineEnd() const;

private:
    void EndLine();
    void CutIfFull();
    void CountLineEnd(LineEndStyle style) { ++counts_[static_cast<int>(style)]; }

    TextLoadOptions options_;
    TLineList lines_;
    std::string line_;
    std::uint8_t pending_ = 0;  // a CR or LF that may begin a pair
    std::int64_t counts_[5] = {};
};

struct TLoadedText {
    TLineList lines;
    LineEndStyle lineEnd = LineEndStyle::Undecided;  // undecided: the file has no line end
    core::CodePage codePage = core::CodePage::Dos;
};

// Between chunks: whether to go on. It sees the bytes read so far and the size of the file.
using LoadProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

enum class CodePageChoice : std::uint8_t { Dos = 1, Windows = 2, Koi8 = 3, Guess = 4 };

// Only a file that does not exist is a new text; any other error is one.
enum class LoadEnd : std::uint8_t { Loaded, NewFile, Cancelled, Failed };

struct TLoadResult {
    LoadEnd end = LoadEnd::Failed;
    host::DosError error = host::DosError::None;
    TLoadedText text;
};

TLoadResult LoadTextFile(std::string_view path, const TextLoadOptions& options, CodePageChoice codePage,
                         const LoadProgress& progress = {});

struct TextSaveOptions {
    LineEndStyle lineEnd = LineEndStyle::CrLf;  // never undecided here
    bool compressTabs = false;
    int tabSize = 8;
    bool recombineLongLines = true;
};

// Each stored line with its line end, but for the last; a piece cut at load runs on into the next one when
// recombining.
std::string TextLinesToBytes(const TLineList& lines, const TextSaveOptions& options);

// Writes lines to a file through the host's replacement of its contents, so that a failed save leaves the old file
// whole. Flushing and closing are tested.
host::Status WriteTextFile(std::string_view path, const TLineList& lines, const TextSaveOptions& options,
                           core::OpenMode mode = core::OpenMode::Replace);

// Adds lines to the end of a file, also through a replacement: the file has either its old contents or all of the new
// ones, whatever happens while it is written.
host::Status AppendTextFile(std::string_view path, const TLineList& lines, const TextSaveOptions& options);

// Groups of `tabSize` characters whose last two or more characters are blanks end in one tab character instead.
std::string CompressLineTabs(std::string_view text, int tabSize);

}  // namespace editor
