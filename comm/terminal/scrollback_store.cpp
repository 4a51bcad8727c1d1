/*
 * Holds copies of the rows, cut to 256 cells, so the caller may reuse its own buffer at once.
 */
#include "comm/terminal/scrollback_store.h"

#include <algorithm>

namespace comm {

void ScrollbackStore::Add(std::span<const TermCell> row) {
    // With 1025 rows stored the oldest 25 go, and the new row makes 1001.
    if (rows_.size() >= kMaxRows) rows_.erase(rows_.begin(), rows_.begin() + kDropped);
    rows_.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(row.size(), kMaxCells)));
}

std::size_t ScrollbackStore::Widest() const {
    std::size_t widest = 0;
    for (const auto& row : rows_) widest = std::max(widest, row.size());
    return widest;
}

ScrollbackStore& TheScrollback() {
    static ScrollbackStore& store = *new ScrollbackStore;
    return store;
}

}  // namespace comm
