/*
 * Composes the escape sequences that turn what a terminal shows into a given picture. Paint
 * compares the new picture with `shown_` and sends the changed cells; each goes through MoveTo and
 * SetAttribute, which add bytes where the remembered place or attribute differs from the one
 * needed. Everything gathers in `out_`, which is handed over and emptied at the end. Nothing is
 * written to the terminal here, so the caller must send all the bytes in order, or the remembered
 * state no longer matches the screen.
 */
#include "host/terminal/painter.h"

#include <algorithm>
#include <utility>

#include "host/terminal/terminal_text.h"

namespace host {
namespace {

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr int kForeground = 30;
constexpr int kBackground = 40;

struct Rgb {
    int red, green, blue;
};

Rgb ToRgb(Color color) {
    // The clamp comes first, so a level above full intensity still gives 255.
    const auto widen = [](std::uint8_t level) { return std::min(level, kFullIntensity) * 255 / kFullIntensity; };
    return {widen(color.red), widen(color.green), widen(color.blue)};
}

// The number from `first` to `last` whose colour is nearest to the one wanted.
int Nearest(Rgb wanted, int first, int last, Rgb (*colorOf)(int)) {
    const auto distance = [&](int number) {
        const Rgb other = colorOf(number);
        const int red = other.red - wanted.red, green = other.green - wanted.green, blue = other.blue - wanted.blue;
        return red * red + green * green + blue * blue;
    };
    int best = first;
    for (int number = first + 1; number <= last; ++number) {
        // The strict comparison gives a tie to the lowest number.
        if (distance(number) < distance(best)) best = number;
    }
    return best;
}

// Terminals number their 16 colours with the PC's red and blue bits exchanged.
Rgb AnsiColor(int number) { return ToRgb(kStandardPalette[(number & 0b1010) | (number & 1) << 2 | (number >> 2 & 1)]); }

// The colours from 16 on are a cube of six levels and, from 232, a ramp of greys. No theme changes them.
Rgb IndexedColor(int number) {
    if (number >= 232) {
        // Gives 8 for 232 and 238 for 255, so black and white come from the cube.
        const int grey = 8 + 10 * (number - 232);
        return {grey, grey, grey};
    }
    const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    const int cube = number - 16;
    // Number 208 is 192 in the cube, which gives steps 5, 2 and 0 and so the colour 255, 135, 0.
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

std::string ColorParameters(Color color, int plane, ColorDepth depth) {
    using std::to_string;
    constexpr int kExtended = 8, kBright = 60;
    const Rgb rgb = ToRgb(color);
    if (depth == ColorDepth::Ansi16) {
        const int number = Nearest(rgb, 0, 15, AnsiColor);
        // Number 12 gives 30 + 4 + 60 = 94 as a foreground and 104 as a background.
        return to_string(plane + number % 8 + (number >= 8 ? kBright : 0));
    }
    const std::string extended = to_string(plane + kExtended);
    if (depth == ColorDepth::Indexed256) return extended + ";5;" + to_string(Nearest(rgb, 16, 255, IndexedColor));
    return extended + ";2;" + to_string(rgb.red) + ';' + to_string(rgb.green) + ';' + to_string(rgb.blue);
}

// Some terminals draw the faces, suits and arrows of the control codes two cells wide.
bool MayBeWide(char code) { return code > 0 && code < ' '; }

}  // namespace

ColorDepth GuessColorDepth(std::string_view term, std::string_view colorTerm) {
    // Tested before the names below, so that an xterm that announces true colour is not taken for
    // one of 256 colours.
    if (colorTerm == "truecolor" || colorTerm == "24bit" || term.ends_with("-direct")) return ColorDepth::TrueColor;
    if (term.ends_with("256color") || term.starts_with("xterm") || term.starts_with("tmux")) {
        return ColorDepth::Indexed256;
    }
    return ColorDepth::Ansi16;
}

std::string Painter::Paint(const Video& video, ScreenSize visible) {
    const bool unknown = !shown_ || shown_->size != video.size || visible_ != visible;
    // A new palette or blink mode resends every cell but clears nothing, as each cell is
    // overwritten in its place.
    const bool whole = unknown || shown_->palette != video.palette || shown_->blinking != video.blinking;
    if (unknown) {
        out_ += "\x1b[0m\x1b[2J";
        // The sequences above leave the cursor where it was, so the next move must be absolute.
        place_.reset();
        shape_.reset();
        visible_ = visible;
    }
    if (whole) {
        ChooseColors(video);
        // PaintRow needs `shown_` to hold a picture of this size, so it is set before the rows;
        // `whole` then keeps the comparison from skipping cells.
        shown_ = video;
    }
    for (int y = 0; y < std::min(video.size.height, visible.height); ++y) {
        PaintRow(video, y, std::min(video.size.width, visible.width), whole);
    }
    // Last, since painting a cell hides the cursor and moves it.
    PaintCursor(video.cursor);
    return std::exchange(out_, {});
}

std::string Painter::PaintAsLines(const Video& video, int rows, int visibleWidth) {
    Forget();
    ChooseColors(video);
    for (int y = 0; y < std::min(rows, video.size.height); ++y) {
        for (Cell cell : video.Row(y).first(std::min(video.size.width, visibleWidth))) PaintCell(cell);
        // The colours end before the line does, so that they do not spill into the line that
        // scrolls in. The reset also makes `attr_` unknown.
        out_ += "\x1b[0m\r\n";
        attr_.reset();
    }
    return std::exchange(out_, {});
}

void Painter::ChooseColors(const Video& video) {
    for (std::size_t i = 0; i < video.palette.size(); ++i) {
        foregrounds_[i] = ColorParameters(video.palette[i], kForeground, depth_);
        backgrounds_[i] = ColorParameters(video.palette[i], kBackground, depth_);
    }
    blinking_ = video.blinking;
    // The same attribute may now stand for other colours, so the next cell must state its own in
    // full.
    attr_.reset();
}

void Painter::PaintRow(const Video& video, int y, int width, bool whole) {
    const std::span<const Cell> wanted = video.Row(y);
    const std::span<Cell> shown = shown_->Row(y);
    for (int x = 0; x < width; ++x) {
        if (!whole && wanted[x] == shown[x]) continue;
        // Hidden from the first changed cell on, so that an unchanged picture yields no bytes.
        SetCursorShape(CursorShape::Hidden);
        MoveTo({x, y});
        PaintCell(wanted[x]);
        shown[x] = wanted[x];
        place_ = Place{x + 1, y};
        // The real column is uncertain after such a character, so the next move is absolute.
        if (MayBeWide(wanted[x].ch)) place_.reset();
    }
}

void Painter::PaintCell(Cell cell) {
    SetAttribute(cell.attr);
    out_ += Glyph(cell.ch);
}

void Painter::PaintCursor(const Cursor& cursor) {
    const bool inside = cursor.x >= 0 && cursor.x < visible_.width && cursor.y >= 0 && cursor.y < visible_.height;
    const CursorShape shape = inside ? cursor.shape : CursorShape::Hidden;
    if (shape != CursorShape::Hidden) MoveTo({cursor.x, cursor.y});
    SetCursorShape(shape);
}

void Painter::SetCursorShape(CursorShape shape) {
    if (shape_ == shape) return;
    shape_ = shape;
    switch (shape) {
        case CursorShape::Hidden: out_ += "\x1b[?25l"; break;
        case CursorShape::Underline: out_ += "\x1b[3 q\x1b[?25h"; break;
        case CursorShape::Block: out_ += "\x1b[1 q\x1b[?25h"; break;
    }
}

// Sends the parts that changed. From 0x07 to 0x1F without blinking, both colours are sent; from
// 0x07 to 0x87 with blinking, just "5". Differing attributes always differ in at least one part,
// so there is a last ';' to turn into the final 'm'.
void Painter::SetAttribute(std::uint8_t attr) {
    if (attr_ == attr) return;
    const auto blinks = [&](std::uint8_t a) { return blinking_ && (a & kBlinkBit) != 0; };
    const auto background = [&](std::uint8_t a) { return (blinking_ ? a & ~kBlinkBit : a) >> 4; };
    const auto foreground = [](std::uint8_t a) { return a & 0x0F; };

    out_ += "\x1b[";
    if (!attr_) out_ += "0;";
    // With no known attribute the "0;" has already stopped any blinking, so "25;" is not needed.
    if (blinks(attr) != (attr_ && blinks(*attr_))) out_ += blinks(attr) ? "5;" : "25;";
    if (!attr_ || foreground(attr) != foreground(*attr_)) out_.append(foregrounds_[foreground(attr)]) += ';';
    if (!attr_ || background(attr) != background(*attr_)) out_.append(backgrounds_[background(attr)]) += ';';
    out_.back() = 'm';
    attr_ = attr;
}

// From column 3 to 10 in one row this sends "\x1b[7C". Otherwise the position is absolute, row
// first and counted from 1: x 4, y 2 gives "\x1b[3;5H".
void Painter::MoveTo(Place place) {
    if (place_ == place) return;
    if (place_ && place_->y == place.y && place_->x < place.x) {
        out_ += "\x1b[" + std::to_string(place.x - place_->x) + 'C';
    } else {
        out_ += "\x1b[" + std::to_string(place.y + 1) + ';' + std::to_string(place.x + 1) + 'H';
    }
    place_ = place;
}

}  // namespace host
