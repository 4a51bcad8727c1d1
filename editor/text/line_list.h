#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace editor {

// One line of a text, in the code page of its file. A line of the file that is too long for the editor is held as
// pieces, each of which but the last `continues` into the next: saving joins them again, and the editor counts them as
// one line of the file.
struct TTextLine {
    std::string text;
    bool continues = false;

    bool operator==(const TTextLine&) const = default;
};

// The lines of one text. It is never empty once a text is loaded: an empty text holds one empty line.
class TLineList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(lines_.size()); }
    bool Contains(std::int32_t index) const { return index >= 0 && index < Count(); }

    const TTextLine& At(std::int32_t index) const { return lines_[static_cast<std::size_t>(index)]; }
    void Set(std::int32_t index, TTextLine line);

    void Append(TTextLine line);
    void Reserve(std::size_t count) { lines_.reserve(count); }
    // What the list itself would take from the heap to hold `added` more lines: nothing while its room lasts, else a
    // new list beside the old one, twice as long or more (as `Replace` grows it).
    std::size_t GrowthBytes(std::size_t added) const {
        const std::size_t needed = lines_.size() + added;
        if (needed <= lines_.capacity()) return 0;
        return std::max(needed, 2 * lines_.size()) * sizeof(TTextLine);
    }

    // Replaces `count` lines from `index` on by others, which it takes, in one move of the lines behind them. When the
    // memory runs out it throws before anything has changed, `with` included.
    void Replace(std::int32_t index, std::int32_t count, std::vector<TTextLine>&& with);
    void Insert(std::int32_t index, std::span<const TTextLine> with) {
        Replace(index, 0, std::vector<TTextLine>(with.begin(), with.end()));
    }
    void Erase(std::int32_t index, std::int32_t count) { Replace(index, count, std::vector<TTextLine>()); }
    std::vector<TTextLine> Copy(std::int32_t index, std::int32_t count) const;

    void Swap(std::int32_t first, std::int32_t second);

    // Counted from 1: the line of the file that line `index` is a piece of.
    std::int64_t FileLineOf(std::int32_t index) const;
    // The first line of the file's line `fileLine` (from 1), or the last line when the text has fewer.
    std::int32_t IndexOfFileLine(std::int64_t fileLine) const;

private:
    void Forget() const { starts_.clear(); }
    // Keeps the beginnings of the file's lines known through a replacement, before it is made. It takes the memory
    // that it needs before it changes them.
    void FollowStarts(std::int32_t index, std::int32_t count, std::span<const TTextLine> with);
    void Count(const TTextLine& line, int by) { continuing_ += line.continues ? by : 0; }
    const std::vector<std::int32_t>& Starts() const;

    std::vector<TTextLine> lines_;
    std::int32_t continuing_ = 0;  // lines that continue into the next
    // Where each line of the file begins, made when first asked while pieces exist.
    mutable std::vector<std::int32_t> starts_;
};

}  // namespace editor
