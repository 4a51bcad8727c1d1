#include "tui/colors/color_selectors.h"

#include <algorithm>
#include <optional>

#include "core/streams/stream.h"
#include "resources/tui/colours.h"
#include "tui/views/group.h"

namespace tui {
namespace {

constexpr int kSide = 4;
constexpr int kColors = kSide * kSide;
constexpr int kSwatchWidth = 3;
constexpr char kFullBlock = '\xDB';
constexpr char kSelectedMark = '\x08';
constexpr Attr kBlackOnGray = 0x70;

Attr Nibble(Attr attr, ColorPart part) { return part == ColorPart::Foreground ? attr & 0x0F : attr >> 4; }

void Announce(const TView& view, ColorPart part, int color) {
    Broadcast(view.owner, part == ColorPart::Foreground ? Cmd::ForegroundChanged : Cmd::BackgroundChanged, color);
}

// Up and Down run through the columns, as Left and Right do through the rows.
std::optional<int> ColorAfterKey(int color, Key key) {
    constexpr int kLast = kColors - 1;
    switch (key) {
        case Key::Left: return (color + kLast) % kColors;
        case Key::Right: return (color + 1) % kColors;
        case Key::Up: return color == 0 ? kLast : color >= kSide ? color - kSide : color + kLast - kSide;
        case Key::Down: return color == kLast ? 0 : color + kSide <= kLast ? color + kSide : color + kSide - kLast;
        default: return std::nullopt;
    }
}

}  // namespace

TColorSelector::TColorSelector(const core::TRect& bounds, ColorPart part) : TView(bounds), selType(part) {
    options.Set({Option::Selectable, Option::FirstClick});
    eventMask.Set(EventKind::Broadcast);
}

TColorSelector::TColorSelector(core::TStream& stream)
    : TView(stream), selColor(stream.Read<std::uint8_t>()), selType(stream.Read<ColorPart>()) {
    if (selColor >= kColors) stream.Reject();
}

void TColorSelector::Store(core::TStream& stream) const {
    TView::Store(stream);
    stream.Write<std::uint8_t>(selColor);
    stream.Write(selType);
}

void TColorSelector::Draw() {
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer line(kBlackOnGray);
        for (int column = 0; row < kSide && column < kSide; ++column) {
            const auto color = static_cast<Attr>(row * kSide + column);
            const auto attr = static_cast<Attr>(selType == ColorPart::Background ? color << 4 | color : color);
            line.MoveChar(column * kSwatchWidth, kFullBlock, attr, kSwatchWidth);
            if (color == selColor) line[column * kSwatchWidth + 1] = {kSelectedMark, color == 0 ? kBlackOnGray : color};
        }
        WriteLine(row, line);
    }
}

void TColorSelector::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == EventKind::MouseDown) {
        Track(event);
        ClearEvent(event);
    } else if (event.what == EventKind::KeyDown) {
        const auto color = ColorAfterKey(selColor, event.keyCode);
        if (!color) return;
        Choose(*color);
        ClearEvent(event);
    } else if (event.IsBroadcast(Cmd::ColorSet)) {
        selColor = Nibble(static_cast<Attr>(event.info.Number()), selType);
        DrawView();
    }
}

void TColorSelector::Track(TEvent& event) {
    constexpr core::TRect kGrid{0, 0, kSide * kSwatchWidth, kSide};
    const int before = selColor;
    do {
        const core::TPoint cell = MakeLocal(event.where);
        Choose(kGrid.Contains(cell) ? cell.y * kSide + cell.x / kSwatchWidth : before);
    } while (WaitMouseEvent(event, EventKind::MouseMove));
}

void TColorSelector::Choose(int color) {
    selColor = static_cast<std::uint8_t>(color);
    DrawView();
    Announce(*this, selType, color);
}

TMonoSelector::MonoColors TMonoSelector::Choices() const { return {0x07, 0x0F, 0x01, 0x70}; }

void TMonoSelector::Draw() { DrawMultiBox(" ( ) ", " \x07"); }

void TMonoSelector::HandleEvent(TEvent& event) {
    // A hidden selector belongs to another kind of screen, and must not answer to its hot keys.
    if (!GetState(State::Visible)) return;
    TCluster::HandleEvent(event);
    if (!event.IsBroadcast(Cmd::ColorSet)) return;

    value = PartOf(static_cast<Attr>(event.info.Number()));
    for (int item = 0; item < Count(); ++item) {
        if (Mark(item)) sel = item;
    }
    DrawView();
}

bool TMonoSelector::Mark(int item) const { return item < std::ssize(Choices()) && Choices()[item] == value; }

void TMonoSelector::Press(int item) {
    if (item >= std::ssize(Choices())) return;
    value = Choices()[item];
    NewColor();
}

void TMonoSelector::NewColor() {
    for (const ColorPart each : {ColorPart::Foreground, ColorPart::Background}) {
        Announce(*this, each, Nibble(static_cast<Attr>(value), each));
    }
}

TColorPartSelector::TColorPartSelector(core::TStream& stream) : TMonoSelector(stream), part(stream.Read<ColorPart>()) {}

void TColorPartSelector::Store(core::TStream& stream) const {
    TMonoSelector::Store(stream);
    stream.Write(part);
}

TMonoSelector::MonoColors TColorPartSelector::Choices() const { return {0x00, 0x08, 0x07, 0x0F}; }

Attr TColorPartSelector::PartOf(Attr attr) const { return Nibble(attr, part); }

void TColorPartSelector::NewColor() { Announce(*this, part, static_cast<int>(value)); }

TColorDisplay::TColorDisplay(core::TStream& stream) : TView(stream), sampleText_(stream.ReadStr()) {}

void TColorDisplay::Store(core::TStream& stream) const {
    TView::Store(stream);
    stream.WriteStr(sampleText_);
}

void TColorDisplay::SetColor(Attr* color) {
    color_ = color;
    if (color_) Broadcast(owner, Cmd::ColorSet, *color_);
    DrawView();
}

void TColorDisplay::Draw() {
    const Attr attr = color_ ? *color_ : kErrorAttr;
    TDrawBuffer line(attr);
    for (int x = 0; x < size.x && !sampleText_.empty();) x = line.MoveStr(x, sampleText_, attr);
    WriteLine(0, 0, size.x, size.y, line);
}

void TColorDisplay::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const bool foreground = event.IsBroadcast(Cmd::ForegroundChanged);
    if (!color_ || (!foreground && !event.IsBroadcast(Cmd::BackgroundChanged))) return;

    const auto nibble = event.info.Number() & 0x0F;
    *color_ = static_cast<Attr>(foreground ? (*color_ & 0xF0) | nibble : (*color_ & 0x0F) | nibble << 4);
    DrawView();
}

}  // namespace tui
