#include "editor/text/line_list.h"

#include <algorithm>

namespace editor {

void TLineList::Replace(std::int32_t index, std::int32_t count, std::span<const TTextLine> with) {
    const auto first = lines_.begin() + index;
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

}  // namespace editor
