/*
 * Keeps the lines of a text in one vector and translates between indexes in it and line numbers of
 * the file, where a run of continuing pieces counts as one line. Two values follow the lines:
 * continuing_, the number of pieces that go on, and starts_, the sorted indexes where lines of the
 * file begin. While continuing_ is 0 the translations are plain arithmetic; otherwise they search
 * starts_, which is built on demand. Replace carries starts_ along, while Swap drops it when the
 * flags differ. Only the two translations bring their argument into range; elsewhere the caller
 * must pass valid indexes.
 */
#include "editor/text/line_list.h"

#include <algorithm>
#include <iterator>

namespace editor {

void TLineList::Set(std::int32_t index, TTextLine line) {
    TTextLine& stored = lines_[static_cast<std::size_t>(index)];
    // A changed flag alters continuing_ and may move the beginnings of file lines, so it goes
    // through Replace, which updates both. With equal flags only the text differs and nothing has
    // to follow.
    if (stored.continues != line.continues) {
        std::vector<TTextLine> with;
        with.push_back(std::move(line));
        Replace(index, 1, std::move(with));
        return;
    }
    stored = std::move(line);
}

namespace {

// Room for `needed` elements, doubling at least, so that adding one at a time stays linear.
template <class T>
void MakeRoom(std::vector<T>& items, std::size_t needed) {
    if (needed > items.capacity()) items.reserve(std::max(needed, 2 * items.size()));
}

}  // namespace

void TLineList::FollowStarts(std::int32_t index, std::int32_t count, std::span<const TTextLine> with) {
    // Empty means not built: Starts() will make the list from the lines as they then are.
    if (starts_.empty()) return;
    // The lines from `index` to the one after the replaced ones may begin a line of the file or stop doing so.
    const auto from = std::lower_bound(starts_.begin(), starts_.end(), index) - starts_.begin();
    const auto to = std::upper_bound(starts_.begin() + from, starts_.end(), index + count) - starts_.begin();
    std::vector<std::int32_t> fresh;
    bool starts = index == 0 || !lines_[static_cast<std::size_t>(index - 1)].continues;
    for (std::size_t line = 0; line < with.size(); ++line) {
        if (starts) fresh.push_back(index + static_cast<std::int32_t>(line));
        starts = !with[line].continues;
    }
    if (index + count < Count() && starts) fresh.push_back(index + static_cast<std::int32_t>(with.size()));
    // The last step here that may allocate: the insert below then fits into the capacity.
    MakeRoom(starts_, starts_.size() - static_cast<std::size_t>(to - from) + fresh.size());

    const std::int32_t delta = static_cast<std::int32_t>(with.size()) - count;
    std::for_each(starts_.begin() + to, starts_.end(), [delta](std::int32_t& start) { start += delta; });
    const auto at = starts_.erase(starts_.begin() + from, starts_.begin() + to);
    starts_.insert(at, fresh.begin(), fresh.end());
}

void TLineList::Append(TTextLine line) {
    if (continuing_ > 0 || line.continues) Forget();
    Count(line, 1);
    lines_.push_back(std::move(line));
}

void TLineList::Replace(std::int32_t index, std::int32_t count, std::vector<TTextLine>&& with) {
    // What takes memory comes first, so that a shortage leaves the list as it was; moving the lines takes none.
    const auto first = static_cast<std::size_t>(index);
    MakeRoom(lines_, lines_.size() - static_cast<std::size_t>(count) + with.size());
    const bool sameShape =
        static_cast<std::size_t>(count) == with.size() &&
        std::equal(with.begin(), with.end(), lines_.begin() + index,
                   [](const TTextLine& a, const TTextLine& b) { return a.continues == b.continues; });
    // Must run before lines_ changes, as it reads the flag of the line before `index` and the old
    // Count(). With as many lines and the same flags no beginning can move.
    if (!sameShape) FollowStarts(index, count, with);

    // Counted off while the old flags are still there; the moves below overwrite them.
    std::for_each(lines_.begin() + index, lines_.begin() + index + count,
                  [this](const TTextLine& line) { Count(line, -1); });
    for (const TTextLine& line : with) Count(line, 1);
    // Places present on both sides are assigned in place, so the tail moves once at most: 3 lines
    // replaced by 5 means three assignments and one insertion of two.
    const std::size_t common = std::min(static_cast<std::size_t>(count), with.size());
    std::move(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(common), lines_.begin() + index);
    if (static_cast<std::size_t>(count) > common) {
        lines_.erase(lines_.begin() + index + static_cast<std::ptrdiff_t>(common), lines_.begin() + index + count);
    } else {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(first + common),
                      std::make_move_iterator(with.begin() + static_cast<std::ptrdiff_t>(common)),
                      std::make_move_iterator(with.end()));
    }
}

std::vector<TTextLine> TLineList::Copy(std::int32_t index, std::int32_t count) const {
    const auto first = lines_.begin() + index;
    return {first, first + count};
}

void TLineList::Swap(std::int32_t first, std::int32_t second) {
    TTextLine& a = lines_[static_cast<std::size_t>(first)];
    TTextLine& b = lines_[static_cast<std::size_t>(second)];
    // The total in continuing_ is unaffected by a swap, but the beginnings after either place are
    // not.
    if (a.continues != b.continues) Forget();
    std::swap(a, b);
}

const std::vector<std::int32_t>& TLineList::Starts() const {
    if (starts_.empty()) {
        // A line that does not continue ends a line of the file, so 5 lines with 2 continuing make
        // 3 beginnings.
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
    // The number of beginnings at or before `index` is the line number from 1: with starts {0, 3,
    // 4}, index 2 gives 1 and index 3 gives 2.
    return std::upper_bound(starts.begin(), starts.end(), index) - starts.begin();
}

std::int32_t TLineList::IndexOfFileLine(std::int64_t fileLine) const {
    const std::int32_t last = std::max(0, Count() - 1);
    if (fileLine < 1) return 0;
    // The minimum is taken in 64 bits, so a huge line number is not cut off by the narrowing.
    if (continuing_ == 0) return static_cast<std::int32_t>(std::min<std::int64_t>(fileLine - 1, last));
    const std::vector<std::int32_t>& starts = Starts();
    if (fileLine > static_cast<std::int64_t>(starts.size())) return last;
    return starts[static_cast<std::size_t>(fileLine - 1)];
}

}  // namespace editor
