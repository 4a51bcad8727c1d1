/*
 * Shows progress as a number or as a bar, both worked out by `Percentage` from a count and a
 * total. Broadcasts set the count, add to it, or give a new total and start again from 0.
 */
#include "tui/progress/gauges.h"

#include <algorithm>

#include "resources/tui/controls.h"
#include "tui/text/format.h"
#include "tui/views/glyphs.h"

namespace tui {
namespace {

constexpr long double kLargestShown = 999;

}  // namespace

TPercentGauge::TPercentGauge(const core::TRect& bounds, std::int64_t whole) : TView(bounds), total(whole) {
    eventMask.Set(EventKind::Broadcast);
}

void TPercentGauge::SetValue(std::int64_t value) {
    current = value;
    DrawView();
}

void TPercentGauge::SetTotal(std::int64_t whole) {
    total = whole;
    SetValue(0);
}

// The long double keeps 100 * `current` from overflowing: 50 of 200 gives 25. A negative share
// shows as 0, and a large one stops at 999 to fit three digits.
int TPercentGauge::Percentage() const {
    return total == 0 ? 0 : static_cast<int>(std::clamp(100.0L * current / total, 0.0L, kLargestShown));
}

void TPercentGauge::Draw() {
    TDrawBuffer line(GetColor(1));
    line.MoveStr(0, FormatStr("%-3d%%", {Percentage()}), GetColor(1));
    WriteLine(0, 0, size.x, size.y, line);
}

void TPercentGauge::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.IsBroadcast(Cmd::SetGauge)) SetValue(event.info.Number());
    if (event.IsBroadcast(Cmd::ResetGauge)) SetTotal(event.info.Number());
    if (event.IsBroadcast(Cmd::AddToGauge)) AddValue(event.info.Number());
}

void TBarGauge::Draw() {
    TDrawBuffer line;
    line.MoveChar(0, glyph::kLightShade, GetColor(1), size.x);
    // At 25 % a bar of 40 cells has 10 dark ones; the `min` keeps an overfull gauge within its
    // width.
    line.MoveChar(0, glyph::kDarkShade, GetColor(1), size.x * std::min(Percentage(), 100) / 100);
    WriteLine(0, 0, size.x, size.y, line);
}

}  // namespace tui
