/*
 * Loads, stores and extends a list of 16-bit values whose count stays within its limit.
 */
#include "tui/events/word_list.h"

#include <algorithm>

#include "core/streams/stream.h"

namespace tui {

TWordList::TWordList(core::TStream& stream) : limit_(stream.Read<std::uint16_t>()) {
    const int count = stream.Read<std::uint16_t>();
    // A count above the room marks the stream as bad, so the loop below reads no values.
    if (count > limit_) stream.Reject();
    while (stream.Ok() && Count() < count) items_.push_back(stream.Read<std::uint16_t>());
}

void TWordList::Store(core::TStream& stream) const {
    stream.WriteChecked<std::uint16_t>(limit_);
    stream.WriteChecked<std::uint16_t>(Count());
    for (const std::uint16_t value : items_) stream.Write<std::uint16_t>(value);
}

bool TWordList::Add(std::uint16_t value) {
    if (Count() == UINT16_MAX) return false;
    // The last step is shorter: from 65530 to 65535.
    if (Count() == limit_) limit_ = std::min(limit_ + kGrowth, UINT16_MAX);
    items_.push_back(value);
    return true;
}

}  // namespace tui
