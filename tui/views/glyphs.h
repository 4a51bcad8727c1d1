#pragma once

// The drawing characters of code page 866.

namespace tui::glyph {

inline constexpr char kRight = '\x10';
inline constexpr char kLeft = '\x11';
inline constexpr char kUpDownArrow = '\x12';
inline constexpr char kUpArrow = '\x18';
inline constexpr char kUp = '\x1E';
inline constexpr char kDown = '\x1F';
inline constexpr char kLightShade = '\xB0';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kDarkShade = '\xB2';
inline constexpr char kSquare = '\xFE';

// The pieces of a box. A tee is named for the side on which it stands, and its stem is a single line.
struct Lines {
    char horizontal, vertical;
    char topLeft, topRight, bottomLeft, bottomRight;
    char leftTee, rightTee, topTee, bottomTee;
};

inline constexpr Lines kSingle{'\xC4', '\xB3', '\xDA', '\xBF', '\xC0', '\xD9', '\xC3', '\xB4', '\xC2', '\xC1'};
inline constexpr Lines kDouble{'\xCD', '\xBA', '\xC9', '\xBB', '\xC8', '\xBC', '\xC7', '\xB6', '\xD1', '\xCF'};
inline constexpr char kCross = '\xC5';

}  // namespace tui::glyph
