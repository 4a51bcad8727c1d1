#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/video.h"

namespace host {

enum class ColorDepth { Ansi16, Indexed256, TrueColor };

// What a terminal can show, going by the values of TERM and COLORTERM.
ColorDepth GuessColorDepth(std::string_view term, std::string_view colorTerm);

// Remembers what a terminal shows, and composes the bytes that make it show something else.
class Painter {
public:
    explicit Painter(ColorDepth depth) : depth_(depth) {}

    // The bytes that turn the last picture into this one, clipped to the terminal's size. None when they are alike.
    std::string Paint(const Video& video, ScreenSize visible);

    // The terminal's contents are no longer known: the next picture is sent whole.
    void Forget() { shown_.reset(); }

    // The first rows as lines of coloured text, for a terminal that scrolls.
    std::string PaintAsLines(const Video& video, int rows, int visibleWidth);

private:
    struct Place {
        int x, y;
        bool operator==(const Place&) const = default;
    };

    void ChooseColors(const Video& video);
    void PaintRow(const Video& video, int y, int width, bool whole);
    void PaintCell(Cell cell);
    void PaintCursor(const Cursor& cursor);
    void SetCursorShape(CursorShape shape);
    void SetAttribute(std::uint8_t attr);
    void MoveTo(Place place);

    ColorDepth depth_;
    std::array<std::string, 16> foregrounds_;
    std::array<std::string, 16> backgrounds_;
    bool blinking_ = false;

    std::string out_;
    std::optional<Video> shown_;
    ScreenSize visible_;
    std::optional<std::uint8_t> attr_;
    std::optional<Place> place_;
    std::optional<CursorShape> shape_;
};

}  // namespace host
