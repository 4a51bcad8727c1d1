#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace host {

// One place on the screen: a cp866 code, and an attribute with the background in its high four bits.
struct Cell {
    char ch = ' ';
    std::uint8_t attr = 0x07;

    bool operator==(const Cell&) const = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;

    bool operator==(const ScreenSize&) const = default;
};

inline constexpr ScreenSize kSmallestScreen{40, 12};
inline constexpr ScreenSize kLargestScreen{255, 200};

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

struct Cursor {
    int x = 0;
    int y = 0;
    CursorShape shape = CursorShape::Hidden;

    bool operator==(const Cursor&) const = default;
};

inline constexpr std::uint8_t kFullIntensity = 63;

// A colour with components of 0 to kFullIntensity.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Color&) const = default;
};

// What the 16 attribute colours look like.
using Palette16 = std::array<Color, 16>;

// clang-format off
inline constexpr Palette16 kStandardPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
}};
// clang-format on

// A screenful of cells, row by row, and its cursor.
struct ScreenImage {
    ScreenSize size;
    std::vector<Cell> cells;
    Cursor cursor;

    // Makes it a blank screen of that size.
    void Reset(ScreenSize newSize) {
        size = newSize;
        cells.assign(Offset(size.height), Cell{});
    }

    std::span<Cell> Row(int y) { return {cells.data() + Offset(y), Offset(1)}; }
    std::span<const Cell> Row(int y) const { return {cells.data() + Offset(y), Offset(1)}; }

private:
    std::size_t Offset(int row) const { return static_cast<std::size_t>(row * size.width); }
};

// Everything that the program wants the terminal to show. It stands for the video adapter, and is written directly.
struct Video : ScreenImage {
    Palette16 palette = kStandardPalette;
    bool blinking = false;  // An attribute's top bit blinks, rather than brightens the background.
};

}  // namespace host
