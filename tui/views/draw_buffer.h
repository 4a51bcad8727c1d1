#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/terminal/video.h"

namespace tui {

using host::Cell;

// The background colour in the high four bits and the foreground in the low ones.
using Attr = std::uint8_t;

struct ColorPair {
    Attr normal = 0;
    Attr highlighted = 0;
};

inline constexpr Attr kErrorAttr = 0xCF;
inline constexpr Attr kShadowAttr = 0x08;

// One line of a view while it is composed. What falls outside the line, on either side, is dropped.
class TDrawBuffer {
public:
    static constexpr int kWidth = 320;

    TDrawBuffer() = default;
    // A line of blanks.
    explicit TDrawBuffer(Attr attr) { cells_.fill({' ', attr}); }

    // Each returns the column after what it wrote. `MoveChar` with character 0 sets only the attributes.
    int MoveChar(int x, char ch, Attr attr, int count = 1);
    int MoveAttr(int x, Attr attr, int count = 1);
    int MoveStr(int x, std::string_view text, Attr attr);
    int MoveBuf(int x, std::span<const std::uint8_t> bytes, Attr attr);
    // A caption with highlight marks; see hot_text.h.
    int MoveCStr(int x, std::string_view text, ColorPair colors);

    // A column outside the line gives a cell that shows nowhere.
    Cell& operator[](int x) { return x >= 0 && x < kWidth ? cells_[static_cast<std::size_t>(x)] : outside_; }
    operator std::span<const Cell>() const { return cells_; }

private:
    std::array<Cell, kWidth> cells_;
    Cell outside_;
};

}  // namespace tui
