#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace editor {

// One line of a text, in the code page of its file. A piece of a line that was too long for the editor remembers that
// the next piece was cut from it, so that saving can join them again.
struct TTextLine {
    std::string text;
    bool cutAtLoad = false;
};

// The lines of one text. It is never empty once a text is loaded: an empty text holds one empty line.
class TLineList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(lines_.size()); }
    bool Contains(std::int32_t index) const { return index >= 0 && index < Count(); }

    const TTextLine& At(std::int32_t index) const { return lines_[static_cast<std::size_t>(index)]; }
    TTextLine& At(std::int32_t index) { return lines_[static_cast<std::size_t>(index)]; }

    void Append(TTextLine line) { lines_.push_back(std::move(line)); }
    void Reserve(std::size_t count) { lines_.reserve(count); }

    // Replaces `count` lines from `index` on by others, in one move of the lines behind them.
    void Replace(std::int32_t index, std::int32_t count, std::span<const TTextLine> with);
    void Insert(std::int32_t index, std::span<const TTextLine> with) { Replace(index, 0, with); }
    void Erase(std::int32_t index, std::int32_t count) { Replace(index, count, {}); }
    std::vector<TTextLine> Copy(std::int32_t index, std::int32_t count) const;

    void Swap(std::int32_t first, std::int32_t second) { std::swap(At(first), At(second)); }

private:
    std::vector<TTextLine> lines_;
};

}  // namespace editor
