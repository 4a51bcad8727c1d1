/*
 * Draws or erases one cell of a frame and moves the cursor a step. A cell is treated as a mask of
 * four arms: those that the neighbours point at it, the side by which the cursor came in and the
 * direction in which it leaves. The mask picks the character from a table. Erasing blanks the cell
 * and takes the matching arm from the tees and crosses around it. BoxDrawing::entered carries the
 * side of entry from one call to the next, so a run of steps must share one BoxDrawing.
 */
#include "editor/text/box_lines.h"

#include <array>
#include <string_view>

namespace editor {

using core::TPoint;

namespace {

// These values equal 1 shifted by the number of the BoxDirection, which Bit relies on: Right is 1
// and gives 2, Left is 3 and gives 8.
constexpr int kUp = 1;
constexpr int kRight = 2;
constexpr int kDown = 4;
constexpr int kLeft = 8;

// Characters for the arm masks 1 to 15.
using JoinTable = std::array<std::uint8_t, 15>;
// A character stands at its mask minus 1, as mask 0, no arm at all, has no entry. In the names of
// the mixed tables the first word is the style of the vertical lines, the second that of the
// horizontal ones.
constexpr JoinTable kSingle{0xB3, 0xC4, 0xC0, 0xB3, 0xB3, 0xDA, 0xC3, 0xC4, 0xD9, 0xC4, 0xC1, 0xBF, 0xB4, 0xC2, 0xC5};
constexpr JoinTable kSingleDouble{0xB3, 0xCD, 0xD4, 0xB3, 0xB3, 0xD5, 0xC6, 0xCD,
                                  0xBE, 0xCD, 0xCF, 0xB8, 0xB5, 0xD1, 0xD8};
constexpr JoinTable kDoubleSingle{0xBA, 0xC4, 0xD3, 0xBA, 0xBA, 0xD6, 0xC7, 0xC4,
                                  0xBD, 0xC4, 0xD0, 0xB7, 0xB6, 0xD2, 0xD7};
constexpr JoinTable kDouble{0xBA, 0xCD, 0xC8, 0xBA, 0xBA, 0xC9, 0xCC, 0xCD, 0xBC, 0xCD, 0xCA, 0xBB, 0xB9, 0xCB, 0xCE};
constexpr std::array<const JoinTable*, 4> kTables{&kSingle, &kSingleDouble, &kDoubleSingle, &kDouble};

// Neighbours whose arm points at the cell.
constexpr std::string_view kSingleRightArm = "\xC4\xC3\xC5\xDA\xC0\xC2\xC1\xC7\xD7\xD6\xD3\xD2\xD0";
constexpr std::string_view kSingleLeftArm = "\xC4\xB4\xC5\xBF\xD9\xC2\xC1\xB6\xD7\xB7\xBD\xD2\xD0";
constexpr std::string_view kDoubleRightArm = "\xCD\xCC\xCE\xC9\xC8\xCB\xCA\xC6\xD8\xD5\xD4\xD1\xCF";
constexpr std::string_view kDoubleLeftArm = "\xCD\xB9\xCE\xBB\xBC\xCB\xCA\xB5\xD8\xB8\xBE\xD1\xCF";
constexpr std::string_view kSingleDownArm = "\xB3\xC3\xC5\xB4\xDA\xC2\xBF\xC6\xD8\xB5\xD5\xD1\xB8";
constexpr std::string_view kSingleUpArm = "\xB3\xC3\xC5\xB4\xC0\xC1\xD9\xC6\xD8\xB5\xD4\xCF\xBE";
constexpr std::string_view kDoubleDownArm = "\xBA\xCC\xCE\xB9\xC9\xCB\xBB\xC7\xD7\xB6\xD6\xD2\xB7";
constexpr std::string_view kDoubleUpArm = "\xBA\xCC\xCE\xB9\xC8\xCA\xBC\xC7\xD7\xB6\xD3\xD0\xBD";

// BoxDirection::None is -1 and must not get here, as it would be a negative shift.
int Bit(BoxDirection direction) { return 1 << static_cast<int>(direction); }
BoxDirection Opposite(BoxDirection direction) {
    return static_cast<BoxDirection>((static_cast<int>(direction) + 2) % 4);
}

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// The line padded so that the cell right of the cursor can be read; index 0 stands left of column 0.
struct Neighbourhood {
    std::string above, here, below;

    char At(const std::string& line, std::int32_t position) const {
        // Positions are columns plus 1: x is the cell left of the cursor, x + 1 its own column and
        // x + 2 the cell to the right. Places outside the line read as blank, so the borders need
        // no test of their own.
        return position <= 0 || position > static_cast<std::int32_t>(line.size())
                   ? ' '
                   : line[static_cast<std::size_t>(position - 1)];
    }
};

int HorizontalJoins(const Neighbourhood& n, std::int32_t x, bool isDouble) {
    int mask = 0;
    if (In(isDouble ? kDoubleRightArm : kSingleRightArm, n.At(n.here, x))) mask |= kLeft;
    if (In(isDouble ? kDoubleLeftArm : kSingleLeftArm, n.At(n.here, x + 2))) mask |= kRight;
    return mask;
}

int VerticalJoins(const Neighbourhood& n, std::int32_t x, bool isDouble) {
    int mask = 0;
    if (In(isDouble ? kDoubleDownArm : kSingleDownArm, n.At(n.above, x + 1))) mask |= kUp;
    if (In(isDouble ? kDoubleUpArm : kSingleUpArm, n.At(n.below, x + 1))) mask |= kDown;
    return mask;
}

// A tee or cross loses one arm; other characters stay.
void TrimJoin(char& c, int bit) {
    for (const JoinTable* table : kTables) {
        for (int mask = 1; mask <= 15; ++mask) {
            if ((*table)[static_cast<std::size_t>(mask - 1)] != static_cast<std::uint8_t>(c)) continue;
            // These are the masks with three or four arms. A cross, 15, that loses kDown, 4,
            // becomes 11, the tee without a lower arm. Lines and corners stay as they are, and so
            // does a tee that lacks the arm in question.
            const bool junction = mask == 7 || mask == 11 || mask == 13 || mask == 14 || mask == 15;
            if (junction && (mask & bit)) {
                const int reduced = mask & ~bit;
                c = reduced == 0 ? ' ' : static_cast<char>((*table)[static_cast<std::size_t>(reduced - 1)]);
            }
            return;
        }
    }
}

void SetCell(std::string& line, std::int32_t x, char c) {
    if (static_cast<std::int32_t>(line.size()) <= x) line.resize(static_cast<std::size_t>(x + 1), ' ');
    line[static_cast<std::size_t>(x)] = c;
}

}  // namespace

void DrawBoxLine(TEditorText& text, BoxDrawing& drawing, BoxDirection direction, BoxAction action) {
    const TPoint at = text.Cursor();
    const std::int32_t x = at.x;
    const std::int32_t y = at.y;
    const bool vertical = direction == BoxDirection::Up || direction == BoxDirection::Down;
    const bool isDouble = drawing.mode == LineDrawMode::Double;
    // A step back out through the side of entry leaves the cell alone, so retracing a line does
    // not change it.
    if (action != BoxAction::Move && direction != drawing.entered && x < kMaxLineLength) {
        Neighbourhood n{y > 0 ? text.GetLine(y - 1) : std::string(), text.GetLine(y),
                        y + 1 < text.LineCount() ? text.GetLine(y + 1) : std::string()};
        int v = VerticalJoins(n, x, isDouble);
        int h = HorizontalJoins(n, x, isDouble);
        const JoinTable* table = isDouble ? &kDouble : &kSingle;
        // A table has one style for each axis. Lines across the direction of drawing are looked
        // for in the current style first; the other style, with its mixed table, is tried when
        // none was found.
        if (!vertical && v == 0 && (v = VerticalJoins(n, x, !isDouble)) != 0)
            table = isDouble ? &kSingleDouble : &kDoubleSingle;
        if (vertical && h == 0 && (h = HorizontalJoins(n, x, !isDouble)) != 0)
            table = isDouble ? &kDoubleSingle : &kSingleDouble;
        const std::int32_t first = std::max(0, y - 1);
        std::vector<std::string> lines;
        for (std::int32_t line = first; line <= std::min(y + 1, text.LineCount() - 1); ++line) {
            lines.push_back(text.GetLine(line));
        }
        std::string& here = lines[static_cast<std::size_t>(y - first)];
        if (action == BoxAction::Draw) {
            if (drawing.entered != BoxDirection::None) v |= Bit(drawing.entered);
            // The bit of the direction keeps the mask from being 0, so the index below is in
            // range. Coming in from the left and going down gives 8 | 4 = 12.
            const int mask = v | h | Bit(direction);
            SetCell(here, x, static_cast<char>((*table)[static_cast<std::size_t>(mask - 1)]));
        } else {
            if (drawing.entered == BoxDirection::None) drawing.entered = Opposite(direction);
            if (y > first && x < static_cast<std::int32_t>(lines[0].size()))
                TrimJoin(lines[0][static_cast<std::size_t>(x)], kDown);
            if (y + 1 - first < static_cast<std::int32_t>(lines.size())) {
                std::string& below = lines[static_cast<std::size_t>(y + 1 - first)];
                if (x < static_cast<std::int32_t>(below.size())) TrimJoin(below[static_cast<std::size_t>(x)], kUp);
            }
            if (x > 0 && x - 1 < static_cast<std::int32_t>(here.size()))
                TrimJoin(here[static_cast<std::size_t>(x - 1)], kRight);
            SetCell(here, x, ' ');
            if (x + 1 < static_cast<std::int32_t>(here.size())) TrimJoin(here[static_cast<std::size_t>(x + 1)], kLeft);
        }
        text.ReplaceLines(first, static_cast<std::int32_t>(lines.size()), lines);
        text.SetCursor(at);
    }
    switch (direction) {
        case BoxDirection::Up: text.SetCursor({x, y - 1}); break;
        case BoxDirection::Down:
            if (y == text.LineCount() - 1) {
                // SetCursor holds the cursor inside the text, so the line below must exist before
                // the step.
                text.ReplaceLines(y + 1, 0, {std::string()});
                text.SetCursor(at);
            }
            text.SetCursor({x, y + 1});
            break;
        case BoxDirection::Right: text.SetCursor({x + 1, y}); break;
        default: text.SetCursor({x - 1, y});
    }
    // Moving right enters the next cell by its left side. After a plain move no side is kept, so
    // the next character gets no arm for it.
    drawing.entered = action == BoxAction::Move ? BoxDirection::None : Opposite(direction);
}

}  // namespace editor
