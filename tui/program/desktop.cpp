/*
 * Draws the backdrop, cycles through the windows and lays them out. Commands reach `HandleEvent`
 * after the subviews have had their turn, and become steps through the window order. Tiling and
 * cascading both take the views from `TileableViews`, check that there is room, and relocate them
 * under one draw lock. The free functions at the end fit saved bounds to the present desktop and
 * switch the command line.
 */
#include "tui/program/desktop.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "core/screen/screen.h"
#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "resources/tui/windows.h"
#include "tui/program/program.h"
#include "tui/settings.h"
#include "tui/views/glyphs.h"
#include "tui/views/window.h"

namespace tui {

using namespace core;

namespace {

constexpr std::uint8_t kBackgroundPalette[] = {1};

// The larger of the two most nearly equal factors of `count`, or of a number a little below it.
int LargerFactor(int count) {
    int factor = 1;
    while ((factor + 1) * (factor + 1) <= count) ++factor;
    if (count % factor != 0 && count % (factor + 1) == 0) ++factor;
    // With 7 windows the loop stops at 2, as 3 * 3 is more than 7; 7 / 2 gives 3, so the result is
    // 3 and one window is left over for `TileBounds`.
    return std::max(factor, count / factor);
}

// The end of one part and the start of the next come from the same formula, so rounding leaves
// neither gap nor overlap: 80 columns in 3 parts are divided at 0, 26, 53 and 80.
int Divider(int from, int to, int parts, int part) { return from + (to - from) * part / parts; }

TRect GridCell(const TRect& area, TPoint grid, TPoint cell) {
    return {Divider(area.a.x, area.b.x, grid.x, cell.x), Divider(area.a.y, area.b.y, grid.y, cell.y),
            Divider(area.a.x, area.b.x, grid.x, cell.x + 1), Divider(area.a.y, area.b.y, grid.y, cell.y + 1)};
}

// The columns on the right take one more window each, as far as there are windows left over.
TRect TileBounds(const TRect& area, TPoint grid, int count, int position) {
    // With 7 windows in a grid of 2 by 3, one window is left over, so one column is short.
    // Positions 0 to 2 fill it, and positions 3 to 6 go to the second column, which is divided
    // into 4 rows.
    const int shortColumns = grid.x - count % grid.x;
    const int inShortColumns = shortColumns * grid.y;
    if (position < inShortColumns) return GridCell(area, grid, {position / grid.y, position % grid.y});
    const int rows = grid.y + 1;
    const int rest = position - inShortColumns;
    return GridCell(area, {grid.x, rows}, {shortColumns + rest / rows, rest % rows});
}

// Column 40 of a desktop 80 wide becomes 60 on one 120 wide. A saved size of 0 leaves the
// coordinate as it is. The clamp comes before the rounding, so that the result fits an int and
// widths can be computed from it without overflow.
int Rescale(int coordinate, int size, int savedSize) {
    constexpr double kFarOutside = 0x7FFF;
    const double scaled = savedSize > 0 ? static_cast<double>(coordinate) * size / savedSize : coordinate;
    return static_cast<int>(std::lround(std::clamp(scaled, -kFarOutside, kFarOutside)));
}

}  // namespace

TBackground::TBackground(const TRect& bounds, char fill) : TView(bounds), pattern(fill) { growMode = kGrowWithOwner; }

TBackground::TBackground(TStream& stream) : TView(stream), pattern(stream.Read<char>()) {}

void TBackground::Store(TStream& stream) const {
    // The order of the writes must match the reads in the stream constructor.
    TView::Store(stream);
    stream.Write<char>(pattern);
}

Palette TBackground::GetPalette() const { return kBackgroundPalette; }

void TBackground::Draw() {
    // Clears the whole view first, because the saved screen may have fewer rows than the view.
    WriteLine(0, 0, size.x, size.y, TDrawBuffer());
    const std::optional<ScreenImage>& saved = Screen().startupScreen;
    if (!saved) return;

    const bool belowMenuBar =
        !UiSettings().Has(InterfaceOption::HideMenuBar) && Application() && size.y < Application()->size.y;
    // Below a menu bar, row 0 of the view lies on the second row of the screen, so it takes saved
    // row 1. The loop limit shrinks by the same amount: of 25 saved rows, y ends at 23 and reads
    // row 24.
    const int skipped = belowMenuBar ? 1 : 0;
    for (int y = 0; y < std::min(size.y, saved->size.height - skipped); ++y) {
        WriteBuf(0, y, size.x, 1, saved->Row(y + skipped));
    }
}

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    growMode = kGrowWithOwner;
    helpCtx = Help::Desktop;
    background = Insert(std::make_unique<TBackground>(GetExtent(), glyph::kLightShade));
}

TDesktop::TDesktop(TStream& stream) : TGroup(stream) {
    GetSubViewPtr(stream, background);
    tileColumnsFirst = stream.Read<bool>();
}

void TDesktop::Store(TStream& stream) const {
    TGroup::Store(stream);
    PutSubViewPtr(stream, background);
    stream.Write(tileColumnsFirst);
}

void TDesktop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what != EventKind::Command) return;
    switch (event.command) {
        case Cmd::Next: Cycle(false); break;
        case Cmd::Prev: Cycle(true); break;
        case Cmd::NextOfKind: CycleToKind(false, true); break;
        case Cmd::PrevOfKind: CycleToKind(true, true); break;
        case Cmd::NextOtherKind: CycleToKind(false, false); break;
        case Cmd::PrevOtherKind: CycleToKind(true, false); break;
        // Other commands leave without being cleared, so that they stay available to whoever sees
        // the event next.
        default: return;
    }
    ClearEvent(event);
}

void TDesktop::Cycle(bool backwards) {
    if (!backwards) return SelectNext(false);
    // Going back puts the current window behind all others, directly in front of the background,
    // but only if it agrees to give up the focus.
    if (current && current->Valid(Cmd::ReleasedFocus)) current->PutInFrontOf(background);
}

void TDesktop::CycleToKind(bool backwards, bool sameKind) {
    const TView* start = current;
    if (!start) return;
    const DrawLock lock(this);
    // The count ends the round when a window on the way refuses to give up the focus.
    for (int steps = Count(); steps > 0; --steps) {
        Cycle(backwards);
        // Stops at the first window whose dynamic type equals that of the start when `sameKind` is
        // set, or differs from it when it is not. Coming round to the start ends the search as
        // well.
        if (!current || current == start || (typeid(*current) == typeid(*start)) == sameKind) return;
    }
}

// From back to front.
std::vector<TView*> TDesktop::TileableViews() const {
    std::vector<TView*> views;
    // `At` counts from 1 at the front, so the loop runs downwards to begin at the back.
    for (int index = Count(); index >= 1; --index) {
        if (At(index)->options.Has(Option::Tileable) && At(index)->GetState(State::Visible)) views.push_back(At(index));
    }
    return views;
}

void TDesktop::Tile(const TRect& area) {
    const std::vector<TView*> views = TileableViews();
    const int count = static_cast<int>(views.size());
    if (count == 0) return;

    const int larger = LargerFactor(count);
    const TPoint grid = tileColumnsFirst ? TPoint{larger, count / larger} : TPoint{count / larger, larger};
    if (area.Width() < grid.x || area.Height() < grid.y) return TileError();

    const DrawLock lock(this);
    int position = 0;
    for (TView* view : views) view->Locate(TileBounds(area, grid, count, position++));
}

void TDesktop::Cascade(const TRect& area) {
    const std::vector<TView*> views = TileableViews();
    const int count = static_cast<int>(views.size());
    if (count == 0) return;

    const TPoint min = views.front()->SizeLimits().min;
    if (area.Width() - count < min.x || area.Height() - count < min.y) return TileError();

    const DrawLock lock(this);
    TRect bounds = area;
    for (TView* view : views) {
        view->Locate(bounds);
        // Only the upper left corner moves, so all windows share the lower right one. Of 3 windows
        // in an area 80 wide, the last is 78 wide.
        bounds.a += {1, 1};
    }
}

void TDesktop::CloseAllWindows() {
    // The question goes to the whole group before anything is closed, so one refusal keeps every
    // window open.
    if (Valid(Cmd::Close)) ForEach([](TView& view) { SendCommand(&view, Cmd::Close); });
}

TRect FitBoundsToDesktop(TRect bounds, TPoint savedSize) {
    if (!Desktop()) return bounds;
    const TRect whole = Desktop()->GetExtent();
    for (TPoint* corner : {&bounds.a, &bounds.b}) {
        *corner = {Rescale(corner->x, whole.b.x, savedSize.x), Rescale(corner->y, whole.b.y, savedSize.y)};
    }
    // Only the upper left corner has to lie on the desktop; the window may reach beyond its right
    // or lower edge.
    const bool usable =
        whole.Contains(bounds.a) && bounds.Width() >= kMinWindowSize.x && bounds.Height() >= kMinWindowSize.y;
    return usable ? bounds : whole;
}

void SetCommandLineVisible(bool visible) {
    const TView* line = CommandLine();
    // The command toggles, so it is sent only when the present state differs from the wanted one.
    if (line && line->GetState(State::Visible) != visible) SendCommand(Application(), Cmd::ToggleCommandLine);
}

}  // namespace tui
