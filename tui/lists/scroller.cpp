/*
 * Shows a part of larger contents and keeps `delta` in step with two scroll bars. `ScrollTo` and
 * `SetLimit` work on the bars, whose `ScrollBarChanged` broadcasts come back through `HandleEvent`
 * to `ScrollDraw`, which copies their values into `delta`. Meanwhile `drawLock` holds the drawing
 * back and `drawFlag` remembers that it is due, so that moving both bars costs one redraw.
 */
#include "tui/lists/scroller.h"

#include <utility>

#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "tui/views/scroll_bar.h"

using namespace core;

namespace tui {
namespace {

constexpr std::uint8_t kPalette[] = {6, 7};

void FitBar(TScrollBar* bar, int contents, int shown) {
    // 100 lines in 20 rows can scroll as far as 80, by pages of 19 that keep one line in sight.
    if (bar) bar->SetParams(bar->value, 0, contents - shown, shown - 1, bar->arStep);
}

}  // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* horizontalBar, TScrollBar* verticalBar)
    : TView(bounds), hScrollBar(horizontalBar), vScrollBar(verticalBar) {
    options.Set(Option::Selectable);
    eventMask.Set(EventKind::Broadcast);
}

TScroller::TScroller(TStream& stream) : TView(stream) {
    GetPeerViewPtr(stream, hScrollBar);
    GetPeerViewPtr(stream, vScrollBar);
    delta = stream.ReadPoint();
    limit = stream.ReadPoint();
    if (std::min({delta.x, delta.y, limit.x, limit.y}) < 0) stream.Reject();
}

void TScroller::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, hScrollBar);
    PutPeerViewPtr(stream, vScrollBar);
    stream.WritePoint(delta);
    stream.WritePoint(limit);
}

void TScroller::ScrollTo(int x, int y) {
    ++drawLock;
    if (hScrollBar) hScrollBar->SetValue(x);
    if (vScrollBar) vScrollBar->SetValue(y);
    --drawLock;
    CheckDraw();
}

void TScroller::SetLimit(int x, int y) {
    limit = {x, y};
    ++drawLock;
    FitBar(hScrollBar, x, size.x);
    FitBar(vScrollBar, y, size.y);
    --drawLock;
    CheckDraw();
}

void TScroller::ScrollDraw() {
    const TPoint offset{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    if (offset == delta) return;
    // The cursor stays on the same spot of the contents: when `delta.x` goes from 10 to 12, a
    // cursor in column 5 moves to 3.
    const TPoint newCursor = cursor + delta - offset;
    SetCursor(newCursor.x, newCursor.y);
    delta = offset;
    DrawWhenUnlocked();
}

void TScroller::DrawWhenUnlocked() {
    drawFlag = true;
    CheckDraw();
}

void TScroller::CheckDraw() {
    // While the lock is held the flag is not touched, so the redraw is still due when the last
    // holder lets go.
    if (drawLock == 0 && std::exchange(drawFlag, false)) DrawView();
}

void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    // Set here because a new size needs a redraw even when `delta` stays the same and `ScrollDraw`
    // returns early.
    drawFlag = true;
    SetLimit(limit.x, limit.y);
}

Palette TScroller::GetPalette() const { return kPalette; }

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const TView* sender = event.IsBroadcast(Cmd::ScrollBarChanged) ? event.info.View() : nullptr;
    if (sender && (sender == hScrollBar || sender == vScrollBar)) ScrollDraw();
}

void TScroller::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit != State::Active && bit != State::Selected) return;
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (bar) GetState({State::Active, State::Selected}) ? bar->Show() : bar->Hide();
    }
}

}  // namespace tui
