#include "editor/text/line_list.h"

#include <algorithm>

namespace editor {

void TLineList::Set(std::int32_t index, TTextLine line) {
    TTextLine& stored = lines_[static_cast<std::size_t>(index)];
    if (stored.continues != line.continues) {
        Replace(index, 1, std::span(&line, 1));
        return;
    }
    stored = std::move(line);
}

void TLineList::FollowStarts(std::int32_t index, std::int32_t count, std::span<const TTextLine> with) {
    if (starts_.empty()) return;
    // The lines from `index` to the one after the replaced ones may begin a line of the file or stop doing so.
    const auto from = std::lower_bound(starts_.begin(), starts_.end(), index);
    const auto to = std::upper_bound(from, starts_.end(), index + count);
    std::vector<std::int32_t> fresh;
    bool starts = index == 0 || !lines_[static_cast<std::size_t>(index - 1)].continues;
    for (std::size_t line = 0; line < with.size(); ++line) {
        if (starts) fresh.push_back(index + static_cast<std::int32_t>(line));
        starts = !with[line].continues;
    }
    if (index + count < Count() && starts) fresh.push_back(index + static_cast<std::int32_t>(with.size()));
    const std::int32_t delta = static_cast<std::int32_t>(with.size()) - count;
    std::for_each(to, starts_.end(), [delta](std::int32_t& start) { start += delta; });
    const auto at = starts_.erase(from, to);
    starts_.insert(at, fresh.begin(), fresh.end());
}

void TLineList::Append(TTextLine line) {
    if (continuing_ > 0 || line.continues) Forget();
    Count(line, 1);
    lines_.push_back(std::move(line));
}

void TLineList::Replace(std::int32_t index, std::int32_t count, std::span<const TTextLine> with) {
    const auto first = lines_.begin() + index;
    const bool sameShape = static_cast<std::size_t>(count) == with.size() &&
                           std::equal(with.begin(), with.end(), first, [](const TTextLine& a, const TTextLine& b) {
                               return a.continues == b.continues;
                           });
    if (!sameShape) FollowStarts(index, count, with);
    std::for_each(first, first + count, [this](const TTextLine& line) { Count(line, -1); });
    for (const TTextLine& line : with) Count(line, 1);
    const std::int32_t common = std::min<std::int32_t>(count, static_cast<std::int32_t>(with.size()));
    std::copy(with.begin(), with.begin() + common, first);
    if (count > common) {
        lines_.erase(first + common, first + count);
    } else {
        lines_.insert(first + common, with.begin() + common, with.end());
    }
}

std::vector<TTextLine> TLineList::Copy(std::int32_t index, std::int32_t count) const {
    const auto first = lines_.begin() + index;
    return {first, first + count};
}

void TLineList::Swap(std::int32_t first, std::int32_t second) {
    TTextLine& a = lines_[static_cast<std::size_t>(first)];
    TTextLine& b = lines_[static_cast<std::size_t>(second)];
    if (a.continues != b.continues) Forget();
    std::swap(a, b);
}

const std::vector<std::int32_t>& TLineList::Starts() const {
    if (starts_.empty()) {
        starts_.reserve(lines_.size() - static_cast<std::size_t>(continuing_));
        bool starts = true;
        for (std::int32_t index = 0; index < Count(); ++index) {
            if (starts) starts_.push_back(index);
            starts = !lines_[static_cast<std::size_t>(index)].continues;
        }
    }
    return starts_;
}

std::int64_t TLineList::FileLineOf(std::int32_t index) const {
    index = std::clamp(index, 0, std::max(0, Count() - 1));
    if (continuing_ == 0) return std::int64_t{index} + 1;
    const std::vector<std::int32_t>& starts = Starts();
    return std::upper_bound(starts.begin(), starts.end(), index) - starts.begin();
}

std::int32_t TLineList::IndexOfFileLine(std::int64_t fileLine) const {
    const std::int32_t last = std::max(0, Count() - 1);
    if (fileLine < 1) return 0;
    if (continuing_ == 0) return static_cast<std::int32_t>(std::min<std::int64_t>(fileLine - 1, last));
    const std::vector<std::int32_t>& starts = Starts();
    if (fileLine > static_cast<std::int64_t>(starts.size())) return last;
    return starts[static_cast<std::size_t>(fileLine - 1)];
}

}  // namespace editor
