#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <vector>

#include "comm/terminal/emulation.h"

namespace comm {

// The rows that scrolled off the terminal's screen, the oldest first. It lives for the whole run, apart from any
// window; when it is full, the next row first drops the oldest `kDropped`.
class ScrollbackStore {
public:
    static constexpr std::size_t kMaxRows = 1025;
    static constexpr std::size_t kDropped = 25;
    static constexpr std::size_t kMaxCells = 256;

    void Add(std::span<const TermCell> row);
    void Clear() { rows_.clear(); }
    std::size_t Count() const { return rows_.size(); }
    std::span<const TermCell> Row(std::size_t index) const { return rows_[index]; }
    std::size_t Widest() const;

private:
    std::deque<std::vector<TermCell>> rows_;
};

ScrollbackStore& TheScrollback();

}  // namespace comm
