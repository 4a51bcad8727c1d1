#pragma once

#include <cstdint>
#include <span>
#include <vector>

// How the viewer cuts the bytes of a file into the lines of its screen. It knows nothing of the screen itself.

namespace editor {

enum class WrapMode : std::uint8_t { None = 0, Width = 1, Words = 2 };

struct LineRules {
    int width = 255;    // bytes that fit a line: the view's width when wrapping, else 255
    int tabWeight = 8;  // the columns that a tab takes from a line, whether or not tabs are expanded
    WrapMode wrap = WrapMode::None;
};

struct ScreenLine {
    int start = 0;   // offset of the first byte
    int length = 0;  // bytes shown, without the line end
    int next = 0;    // where the next screen line begins: past the line end, if there is one
};

// The screen line that begins at `start`, which must lie inside `bytes`. CR LF and LF CR end one line; two equal line
// ends are two.
ScreenLine MeasureScreenLine(std::span<const std::uint8_t> bytes, int start, const LineRules& rules);

// The starts of the screen lines above the one that begins at `top`, from the start of their physical line down to the
// nearest; empty when there is none.
std::vector<int> ScreenLinesAbove(std::span<const std::uint8_t> bytes, int top, const LineRules& rules);

// Where the screen line above the one that begins at `top` begins; 0 when there is none.
int ScreenLineAbove(std::span<const std::uint8_t> bytes, int top, const LineRules& rules);

}  // namespace editor
