#include "host/realmode/descriptor_table.h"

#include <algorithm>

namespace host {
namespace {

// A selector is the index above three bits that say "local table, least privilege".
constexpr int kIndexShift = 3;
constexpr std::size_t kLocalUserBits = 7;
constexpr std::size_t kTableSize = 8192;

// A descriptor has 20 bits for its limit, which count bytes or else pages.
constexpr std::uint32_t kLargestByteLimit = 0xFFFFF;
constexpr std::uint32_t kPageMask = 0xFFF;

std::size_t IndexOf(Selector selector) { return static_cast<std::size_t>(selector) >> kIndexShift; }

}  // namespace

std::optional<Selector> DescriptorTable::Allocate(SegmentDescriptor descriptor) {
    if (descriptor.limit > kLargestByteLimit && (descriptor.limit & kPageMask) != kPageMask) return std::nullopt;

    const std::size_t index = std::find(entries_.begin(), entries_.end(), std::nullopt) - entries_.begin();
    if (index == kTableSize) return std::nullopt;
    if (index == entries_.size()) entries_.emplace_back();
    entries_[index] = descriptor;
    return static_cast<Selector>(index << kIndexShift | kLocalUserBits);
}

void DescriptorTable::Free(Selector selector) {
    if (Find(selector)) entries_[IndexOf(selector)].reset();
}

std::optional<SegmentDescriptor> DescriptorTable::Find(Selector selector) const {
    return IndexOf(selector) < entries_.size() ? entries_[IndexOf(selector)] : std::nullopt;
}

}  // namespace host
