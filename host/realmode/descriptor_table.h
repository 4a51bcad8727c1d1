#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace host {

enum class Selector : std::uint16_t {};

// A window on memory. Its limit is the offset of its last byte.
struct SegmentDescriptor {
    std::uint32_t base = 0;
    std::uint32_t limit = 0;
};

// The local descriptor table of a protected-mode program.
class DescriptorTable {
public:
    // None when the table is full, or when the limit is a megabyte or more and does not end a page.
    std::optional<Selector> Allocate(SegmentDescriptor descriptor);
    void Free(Selector selector);
    std::optional<SegmentDescriptor> Find(Selector selector) const;

private:
    std::vector<std::optional<SegmentDescriptor>> entries_;
};

}  // namespace host
