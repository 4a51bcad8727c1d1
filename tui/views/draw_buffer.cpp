/*
 * Writes characters, attributes and captions into a line of cells, clipping at both ends. The
 * returned column is not clipped, so calls can be chained even when part of the text falls
 * outside.
 */
#include "tui/views/draw_buffer.h"

#include <algorithm>

#include "tui/text/hot_text.h"

namespace tui {

int TDrawBuffer::MoveChar(int x, char ch, Attr attr, int count) {
    // A negative count writes nothing and returns `x`.
    const int end = x + std::max(count, 0);
    for (int column = std::max(x, 0); column < std::min(end, kWidth); ++column) {
        Cell& cell = (*this)[column];
        cell = {ch != 0 ? ch : cell.ch, attr};
    }
    return end;
}

int TDrawBuffer::MoveAttr(int x, Attr attr, int count) { return MoveChar(x, 0, attr, count); }

int TDrawBuffer::MoveStr(int x, std::string_view text, Attr attr) {
    const int end = x + static_cast<int>(text.size());
    // Text that starts left of the line loses its head: at x = -3 the fourth character lands in
    // column 0.
    for (int column = std::max(x, 0); column < std::min(end, kWidth); ++column) {
        (*this)[column] = {text[static_cast<std::size_t>(column - x)], attr};
    }
    return end;
}

int TDrawBuffer::MoveBuf(int x, std::span<const std::uint8_t> bytes, Attr attr) {
    return MoveStr(x, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, attr);
}

int TDrawBuffer::MoveCStr(int x, std::string_view text, ColorPair colors) {
    // Columns outside the line go to the spare cell, so `x` still advances for each character
    // shown.
    ForEachShownChar(text, [&](char c, bool highlighted) {
        (*this)[x++] = {c, highlighted ? colors.highlighted : colors.normal};
    });
    return x;
}

}  // namespace tui
