/*
 * Draws the border of a window row by row and turns mouse presses on it into commands and drags.
 * For each row, `FrameLine` collects the directions in which lines leave every cell, merges in the
 * outlines of framed views of the same owner, and has `FrameChar` pick the box characters. `Draw`
 * then lays the title and icons over the top row. Drawing and click handling share the same column
 * constants, so a changed icon position moves both. Both parts need an owner that is a `TWindow`.
 */
#include "tui/views/frame.h"

#include <algorithm>
#include <vector>

#include "resources/tui/commands.h"
#include "tui/settings.h"
#include "tui/views/glyphs.h"
#include "tui/views/window.h"

namespace tui {

using core::TPoint;
using core::TRect;

namespace {

enum Color { kPassiveFrame = 1, kPassiveTitle, kActiveFrame, kActiveTitle, kIcons };
// Entries stand in the order of `Color`, which counts from 1, so a frame and its title share an
// entry in either state.
constexpr std::uint8_t kPalette[] = {1, 1, 2, 2, 3};

// The lines that leave a cell.
enum Arm : std::uint8_t { kUp = 1, kRight = 2, kDown = 4, kLeft = 8 };

constexpr int kIconWidth = 3;
constexpr int kIconInset = 2;
constexpr int kTitleMargins = 10;
constexpr int kGripWidth = 2;

char FrameChar(int arms, bool doubled) {
    const glyph::Lines& lines = doubled ? glyph::kDouble : glyph::kSingle;
    // With `poorFrames` set, a doubled border runs straight past an inner line instead of showing
    // a tee.
    const bool joins = !doubled || !UiSettings().poorFrames;
    switch (arms) {
        case kLeft | kRight: return lines.horizontal;
        case kUp | kDown: return lines.vertical;
        case kDown | kRight: return lines.topLeft;
        case kDown | kLeft: return lines.topRight;
        case kUp | kRight: return lines.bottomLeft;
        case kUp | kLeft: return lines.bottomRight;
        case kUp | kDown | kRight: return joins ? lines.leftTee : lines.vertical;
        case kUp | kDown | kLeft: return joins ? lines.rightTee : lines.vertical;
        case kLeft | kRight | kDown: return joins ? lines.topTee : lines.horizontal;
        case kLeft | kRight | kUp: return joins ? lines.bottomTee : lines.horizontal;
        case kUp | kDown | kLeft | kRight: return doubled ? ' ' : glyph::kCross;
        default: return ' ';
    }
}

// Adds what a line around `inside` contributes to line `y`.
void AddOutline(std::vector<int>& arms, const TRect& inside, int y) {
    // `inside` excludes its end, and the line runs one cell outside it, from row `a.y - 1` to row
    // `b.y`.
    if (y < inside.a.y - 1 || y > inside.b.y) return;
    const bool top = y == inside.a.y - 1;
    const bool bottom = y == inside.b.y;
    const int upright = (top ? 0 : kUp) | (bottom ? 0 : kDown);
    // `inside.a.x` must be at least 1, or the index would be negative. On the right, cells past
    // the row are cut off.
    for (int x = inside.a.x - 1; x <= inside.b.x && std::cmp_less(x, arms.size()); ++x) {
        int& cell = arms[static_cast<std::size_t>(x)];
        if (x < inside.a.x || x == inside.b.x) cell |= upright;
        // For `inside` from 1 to 4 on the top row, cell 0 gets down and right, cells 1 to 3 left
        // and right, and cell 4 down and left.
        if (top || bottom) cell |= (x < inside.b.x ? kRight : 0) | (x >= inside.a.x ? kLeft : 0);
    }
}

void DrawIcon(TDrawBuffer& line, int x, char symbol, ColorPair colors) {
    line.MoveCStr(x, std::string{'[', '~', symbol, '~', ']'}, colors);
}

bool OnIcon(int x, int iconStart) { return x >= iconStart && x < iconStart + kIconWidth; }

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = kGrowWithOwner;
    eventMask.Set(EventKind::Broadcast);
}

Palette TFrame::GetPalette() const { return kPalette; }

TWindow* TFrame::Window() const { return dynamic_cast<TWindow*>(owner); }

// Needs an owner and a width that isn't negative; `Draw` checks both first.
TDrawBuffer TFrame::FrameLine(int y, bool doubled, Attr attr) const {
    const auto width = static_cast<std::size_t>(size.x);
    std::vector<int> own(width);
    AddOutline(own, {1, 1, size.x - 1, size.y - 1}, y);

    std::vector<int> arms = own;
    for (int index = 1; index <= owner->Count(); ++index) {
        const TView& view = *owner->At(index);
        if (!view.options.Has(Option::Framed) || !view.GetState(State::Visible)) continue;
        // Keeps the outline's left side at column 0 or later, as `AddOutline` requires.
        const int left = std::max(view.origin.x, 1);
        const int right = std::min(left + view.size.x, size.x);
        if (left < right) AddOutline(arms, {left, view.origin.y, right, view.origin.y + view.size.y}, y);
    }

    // Only the window's own border is doubled.
    TDrawBuffer line;
    // Where a framed view's top line meets the left border, `own` holds up and down and `arms`
    // adds right, which gives a left tee.
    for (std::size_t x = 0; x < width; ++x)
        line[static_cast<int>(x)] = {FrameChar(arms[x], doubled && own[x] != 0), attr};
    return line;
}

void TFrame::Draw() {
    const TWindow* window = Window();
    if (!window || size.x <= 0) return;

    const bool active = GetState(State::Active);
    const bool dragging = GetState(State::Dragging);
    const bool doubled = active && !dragging;
    const ColorPair colors = dragging ? GetColors(kIcons, kIcons)
                             : active ? GetColors(kActiveFrame, kIcons)
                                      : GetColors(kPassiveFrame, kPassiveFrame);

    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line = FrameLine(y, doubled, colors.normal);
        // The icons come after the title and so win where the two overlap.
        if (y == 0) {
            DrawTitle(line, *window, GetColor(dragging ? kIcons : active ? kActiveTitle : kPassiveTitle));
            DrawIcons(line, *window, colors);
        } else if (y == size.y - 1 && active && window->flags.Has(WindowFlag::Grow)) {
            line.MoveStr(size.x - kGripWidth, std::string{glyph::kSingle.horizontal, glyph::kSingle.bottomRight},
                         colors.highlighted);
        }
        WriteLine(y, line);
    }
}

void TFrame::DrawTitle(TDrawBuffer& line, const TWindow& window, Attr attr) const {
    const int room = std::max(size.x - kTitleMargins, 0);
    const bool hasIcons = window.flags.HasAny({WindowFlag::Close, WindowFlag::Zoom});
    // At width 40 `room` is 30, and a window with icons is asked for 24 characters. The cut to
    // `room` also holds for a longer answer.
    const std::string title =
        window.GetTitle(std::max(room - (hasIcons ? 2 * kIconWidth : 0), 0)).substr(0, static_cast<std::size_t>(room));
    // A title of 12 characters at width 40 starts with its space in column 13, leaving 14 cells on
    // either side of the text.
    if (!title.empty()) line.MoveStr((size.x - static_cast<int>(title.size())) / 2 - 1, " " + title + " ", attr);
}

void TFrame::DrawIcons(TDrawBuffer& line, const TWindow& window, ColorPair colors) const {
    const bool active = GetState(State::Active);
    if (active && window.flags.Has(WindowFlag::Close)) DrawIcon(line, kIconInset, glyph::kSquare, colors);
    if (active && window.flags.Has(WindowFlag::Zoom)) {
        const bool zoomed = window.size == window.SizeLimits().max;
        DrawIcon(line, size.x - kIconInset - kIconWidth, zoomed ? glyph::kUpDownArrow : glyph::kUpArrow, colors);
    }
    // Column 3 is also the middle of the close icon, so the digit takes the place of the square
    // there and keeps the cell's colour.
    if (window.number >= 1 && window.number <= 9) line[kIconInset + 1].ch = static_cast<char>('0' + window.number);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == EventKind::MouseDown && Window()) HandleClick(event, *Window());
}

void TFrame::HandleClick(TEvent& event, TWindow& window) {
    const TPoint at = MakeLocal(event.where);
    const auto offers = [&](WindowFlag flag) { return GetState(State::Active) && window.flags.Has(flag); };
    const auto drag = [&](Drag how) {
        // A window without an owner has no area to move in and stays put, though the click still
        // counts as handled.
        if (window.owner) window.DragView(event, window.dragMode | how, window.owner->GetExtent(), window.SizeLimits());
    };

    // The icons are tested before moving because they lie on the same row. A double click zooms
    // anywhere on that row except on an offered close icon.
    if (at.y == 0 && offers(WindowFlag::Close) && OnIcon(at.x, kIconInset)) {
        PutCommand(Cmd::Close, &window);
    } else if (at.y == 0 && offers(WindowFlag::Zoom) &&
               (event.doubleClick || OnIcon(at.x, size.x - kIconInset - kIconWidth))) {
        PutCommand(Cmd::Zoom, &window);
    } else if (at.y == 0 && window.flags.Has(WindowFlag::Move)) {
        drag(Drag::Move);
    } else if (at.y == size.y - 1 && at.x >= size.x - kGripWidth && offers(WindowFlag::Grow)) {
        drag(Drag::Grow);
    } else {
        // The event stays uncleared, so a click on a plain part of the border remains available to
        // the caller.
        return;
    }
    ClearEvent(event);
}

void TFrame::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    // Colours and line style depend on these two states, which the owning group passes on to its
    // subviews.
    if (bit == State::Active || bit == State::Dragging) DrawView();
}

}  // namespace tui
