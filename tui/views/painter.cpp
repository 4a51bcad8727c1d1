/*
 * Takes a horizontal run of a view's cells to the nearest group above it that holds an image. At
 * each level the run is shifted into the owner's coordinates, clipped, split around the siblings
 * in front, and then copied or handed one owner further up. Runs travel by value so that the
 * pieces can go separate ways, while the painter keeps just the source cells and whether a piece
 * has arrived.
 */
#include "tui/views/painter.h"

#include <algorithm>

namespace tui {

using core::TRect;

namespace {

bool CrossesLine(const TRect& rect, int y) { return y >= rect.a.y && y < rect.b.y; }

}  // namespace

Painter::Run Painter::Run::Within(int from, int to) const {
    // The result may have `left` beyond `right`, which `Empty` treats as nothing to draw.
    return {y, std::max(left, from), std::min(right, to), base, shaded};
}

void Painter::Write(const TView& view, int x, int y, std::span<const Cell> cells) {
    Painter(cells).Start(view, {y, x, x + static_cast<int>(cells.size()), x});
}

bool Painter::LineShows(const TView& view, int y) {
    Painter painter({});
    painter.Start(view, {y, 0, view.size.x, 0});
    return painter.reachedScreen_;
}

void Painter::Start(const TView& view, const Run& run) {
    if (CrossesLine(view.GetExtent(), run.y)) EnterOwner(view, run.Within(0, view.size.x));
}

void Painter::EnterOwner(const TView& view, Run run) {
    if (!view.owner || !view.state.Has(State::Visible)) return;
    run.y += view.origin.y;
    run.left += view.origin.x;
    run.right += view.origin.x;
    run.base += view.origin.x;
    const TRect clip = view.owner->Clip();
    if (CrossesLine(clip, run.y)) PassSiblings(view, 0, run.Within(clip.a.x, clip.b.x));
}

// The pieces that a sibling cuts off on the left go on by themselves, and the loop keeps the piece on its right.
void Painter::PassSiblings(const TView& view, std::size_t sibling, Run run) {
    while (!run.Empty()) {
        const TView& front = *view.owner->subviews_[sibling++].view;
        if (&front == &view) return Arrive(*view.owner, run);
        if (!front.state.Has(State::Visible)) continue;

        TRect bounds = front.GetBounds();
        if (bounds.Empty()) continue;
        if (CrossesLine(bounds, run.y)) {
            PassSiblings(view, sibling, run.Within(run.left, bounds.a.x));
            run = run.Within(bounds.b.x, run.right);
        }
        bounds.Move(ShadowSize().x, ShadowSize().y);
        if (front.state.Has(State::Shadow) && CrossesLine(bounds, run.y)) {
            PassSiblings(view, sibling, run.Within(run.left, bounds.a.x));
            // With a sibling over columns 5 to 10 and a shadow offset of 2, a run from 0 to 20 on
            // a line that crosses both sends off 0 to 5, then 10 to 12 shaded, and goes on with 12
            // to 20.
            Run shadow = run.Within(bounds.a.x, bounds.b.x);
            shadow.shaded = true;
            PassSiblings(view, sibling, shadow);
            run = run.Within(bounds.b.x, run.right);
        }
    }
}

void Painter::Arrive(TGroup& group, const Run& run) {
    const std::span<Cell> image = group.Image();
    if (image.empty()) {
        // A locked group without an image drops the run.
        if (group.lockCount_ == 0) EnterOwner(group, run);
        return;
    }
    reachedScreen_ = true;
    if (cells_.empty()) return;

    // A run with base -3 that was clipped to start at column 0 begins with `cells_[3]`.
    const auto source =
        cells_.subspan(static_cast<std::size_t>(run.left - run.base), static_cast<std::size_t>(run.right - run.left));
    const auto target = image.subspan(static_cast<std::size_t>(run.y * group.size.x + run.left), source.size());
    std::copy(source.begin(), source.end(), target.begin());
    if (run.shaded) {
        for (Cell& cell : target) cell.attr = kShadowAttr;
    }
}

}  // namespace tui
