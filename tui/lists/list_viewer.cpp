/*
 * Shows numbered items in columns and turns clicks, keys and scroll bar broadcasts into moves of
 * the focus. The handlers work out a 64-bit item number that may lie outside the list;
 * `FocusItemNum` clamps it and hands it to the virtual `FocusItem`, which updates `focused`, the
 * vertical bar and `topItem`, then redraws. The vertical bar's value stands for the focused item,
 * not for the top line, while the horizontal bar shifts the texts sideways.
 */
#include "tui/lists/list_viewer.h"

#include <algorithm>

#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/control.h"
#include "tui/views/glyphs.h"
#include "tui/views/group.h"
#include "tui/views/scroll_bar.h"

using namespace core;

namespace tui {
namespace {

enum Color { kActive = 1, kInactive, kFocused, kSelected, kDivider };
constexpr std::uint8_t kPalette[] = {26, 26, 27, 28, 29};

// While the button is held outside the list, it scrolls once for so many repeats.
constexpr int kRepeatsPerStep = 4;

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int columns, TScrollBar* horizontalBar, TScrollBar* verticalBar)
    : TView(bounds), hScrollBar(horizontalBar), vScrollBar(verticalBar), numCols(std::max(columns, 1)) {
    options.Set({Option::Selectable, Option::FirstClick});
    eventMask.Set(EventKind::Broadcast);
    SetSteps();
}

TListViewer::TListViewer(TStream& stream) : TView(stream) {
    GetPeerViewPtr(stream, hScrollBar);
    GetPeerViewPtr(stream, vScrollBar);
    for (int* field : {&numCols, &topItem, &focused, &range}) *field = stream.Read<std::int32_t>();
    // A column count of 0 would be divided by, and one above `kWidth` is more than a draw buffer
    // is wide. After the rejection the list goes on as one empty column.
    if (numCols < 1 || numCols > TDrawBuffer::kWidth || range < 0) {
        stream.Reject();
        numCols = 1;
        range = 0;
    }
    // Stored numbers are brought back into the list: with a `range` of 5, a `focused` of 9 becomes
    // 4. `topItem` may not pass `focused`, or `Draw` would place the cursor at a negative offset.
    focused = std::clamp(focused, 0, std::max(range - 1, 0));
    topItem = std::clamp(topItem, 0, focused);
}

void TListViewer::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, hScrollBar);
    PutPeerViewPtr(stream, vScrollBar);
    for (const int field : {numCols, topItem, focused, range}) stream.Write<std::int32_t>(field);
}

void TListViewer::SetSteps() {
    if (hScrollBar) hScrollBar->SetStep(size.x / numCols, 1);
    // A page of one column keeps a line of the page before: 10 rows give a step of 9. Three
    // columns of 10 rows step by 30, and their arrows by a whole column of 10.
    if (vScrollBar && numCols == 1) vScrollBar->SetStep(std::max(Rows() - 1, 1), 1);
    if (vScrollBar && numCols > 1) vScrollBar->SetStep(Rows() * numCols, Rows());
}

void TListViewer::SelectItem(int) { Broadcast(owner, Cmd::ListItemSelected, this); }

void TListViewer::FocusItem(int item) {
    // `focused` is set before the bar, so a `ScrollBarChanged` that comes back finds both equal
    // and `HandleBroadcast` does not focus again.
    focused = std::clamp(item, 0, std::max(range - 1, 0));
    if (vScrollBar) vScrollBar->SetValue(focused);
    ScrollToFocused();
    DrawView();
}

void TListViewer::FocusItemNum(std::int64_t item) {
    if (range > 0) FocusItem(static_cast<int>(std::clamp<std::int64_t>(item, 0, range - 1)));
}

void TListViewer::SetRange(int count) {
    range = std::max(count, 0);
    const bool lostFocus = focused >= range;
    if (lostFocus) focused = std::max(range - 1, 0);
    // A shortened list pulls the top back, so that no rows stay empty while items are hidden
    // above: 20 items in 10 rows turn a `topItem` of 15 into 10.
    if (numCols == 1) topItem = std::min(topItem, std::max(range - Rows(), 0));
    ScrollToFocused();
    if (vScrollBar) vScrollBar->SetParams(focused, 0, range - 1, vScrollBar->pgStep, vScrollBar->arStep);
    // A focus that had to move goes through the virtual `FocusItem` as well, once the bar has its
    // new limits. In an empty list this does nothing.
    if (lostFocus) FocusItemNum(focused);
    DrawView();
}

// One column scrolls by lines, several by whole columns.
void TListViewer::ScrollToFocused() {
    const int columnTop = focused - focused % Rows();
    if (focused < topItem) {
        topItem = numCols == 1 ? focused : columnTop;
    } else if (focused >= topItem + PageSize()) {
        // Puts the focused item in the last line or column. One column of 10 rows with 12 focused
        // starts at 3; three such columns with 34 focused start at 30 - 20 = 10.
        topItem = numCols == 1 ? focused - Rows() + 1 : std::max(columnTop - Rows() * (numCols - 1), 0);
    }
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    SetSteps();
    ScrollToFocused();
    DrawView();
}

void TListViewer::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit != State::Visible && bit != State::Active && bit != State::Selected) return;
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (bar) GetState({State::Active, State::Visible}) ? bar->Show() : bar->Hide();
    }
    DrawView();
}

Palette TListViewer::GetPalette() const { return kPalette; }

void TListViewer::Draw() {
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line;
        for (int column = 0; column < numCols; ++column) {
            // Items run down a column before going on to the next: with 10 rows and a `topItem` of
            // 20, `y` 2 in the third column shows item 42.
            DrawItem(line, column * ColumnWidth(), std::int64_t{topItem} + column * Rows() + y);
        }
        WriteLine(y, line);
    }
    const int place = focused - topItem;
    SetCursor(place / Rows() * ColumnWidth() + std::min(1 + cursorIndent, ColumnWidth() - 2), place % Rows());
}

void TListViewer::DrawItem(TDrawBuffer& line, int x, std::int64_t item) const {
    const bool exists = item < range;
    const bool working = GetState({State::Active, State::Selected});
    auto [color, markers] = std::pair(working ? kActive : kInactive, kNoMarkers);
    // In a list that is not working, the focused item falls through to `IsSelected`, which by
    // default still marks it.
    if (exists && working && item == focused) {
        color = kFocused;
        markers = kSelectedMarkers;
    } else if (exists && IsSelected(static_cast<int>(item))) {
        color = kSelected;
        markers = kDefaultMarkers;
    }

    const Attr attr = GetColor(color);
    const int width = ColumnWidth();
    line.MoveChar(x, ' ', attr, width);
    if (exists) {
        const std::string text = GetText(static_cast<int>(item));
        const std::size_t indent = hScrollBar ? hScrollBar->value - hScrollBar->min : 0;
        // An indent beyond the end of the text would make `substr` throw. A long text runs into
        // the divider's cell, so the divider has to be drawn last.
        if (indent < text.size()) line.MoveStr(x + 1, std::string_view(text).substr(indent, width - 1), attr);
        if (ShowMarkers()) {
            line[x].ch = markers.left;
            line[x + width - 2].ch = markers.right;
        }
    }
    line.MoveChar(x + width - 1, glyph::kSingle.vertical, GetColor(kDivider));
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case EventKind::MouseDown: return HandleMouse(event);
        case EventKind::KeyDown: return HandleKey(event);
        case EventKind::Broadcast: return HandleBroadcast(event);
        default: return;
    }
}

std::int64_t TListViewer::ItemAt(TPoint local) const {
    if (!GetExtent().Contains(local)) return focused;
    return std::int64_t{topItem} + local.x / ColumnWidth() * Rows() + local.y;
}

// With several columns of 10 rows and 23 focused, a pointer above the view gives 20 and one below
// it 29; left and right go a column on, to 13 and 33.
std::int64_t TListViewer::ItemToward(TPoint outside) const {
    const std::int64_t item = focused;
    if (numCols == 1) return outside.y < 0 ? item - 1 : outside.y >= size.y ? item + 1 : item;
    if (outside.x < 0) return item - Rows();
    if (outside.x >= size.x) return item + Rows();
    const std::int64_t columnTop = item - item % Rows();
    return outside.y < 0 ? columnTop : columnTop + Rows() - 1;
}

void TListViewer::HandleMouse(TEvent& event) {
    const std::int64_t clicked = ItemAt(MakeLocal(event.where));
    // Decided on the number before clamping: `FocusItemNum` moves a click on blank space to the
    // last item, which a double click there must not choose.
    const bool chosen = event.doubleClick && clicked < range;
    FocusItemNum(clicked);
    if (chosen && options.Has(kDoubleClickPressesDefault)) {
        Broadcast(owner, Cmd::Default);
    } else {
        // The focus may be dragged on until the button is released, so the item selected is the
        // one focused then, not always the one clicked.
        TrackMouse(event);
        if (chosen) SelectItem(focused);
    }
    ClearEvent(event);
}

void TListViewer::TrackMouse(TEvent& event) {
    int repeats = 0;
    while (WaitMouseEvent(event, kMouseHeld)) {
        const TPoint local = MakeLocal(event.where);
        // The tests before `++repeats` cut the rest short, so only `MouseAuto` events outside the
        // view are counted, and the fourth, eighth and so on scroll.
        const bool steps =
            !MouseInView(event.where) && event.Is(EventKind::MouseAuto) && ++repeats % kRepeatsPerStep == 0;
        if (const std::int64_t item = steps ? ItemToward(local) : ItemAt(local); item != focused) FocusItemNum(item);
    }
}

std::optional<std::int64_t> TListViewer::KeyTarget(Key key) const {
    const std::int64_t item = focused;
    switch (key) {
        case Key::Up: return item - 1;
        case Key::Down: return item + 1;
        case Key::Left: return numCols > 1 ? std::optional(item - Rows()) : std::nullopt;
        case Key::Right: return numCols > 1 ? std::optional(item + Rows()) : std::nullopt;
        case Key::PgUp: return item - PageSize();
        case Key::PgDn: return item + PageSize();
        case Key::Home: return topItem;
        case Key::End: return topItem + PageSize() - 1;
        case Key::CtrlPgUp: return 0;
        case Key::CtrlPgDn: return range - 1;
        default: return std::nullopt;
    }
}

void TListViewer::HandleKey(TEvent& event) {
    if (event.CharCode() == ' ' && focused < range) {
        SelectItem(focused);
        DrawView();
    } else if (const auto target = KeyTarget(event.keyCode)) {
        FocusItemNum(*target);
    } else {
        // The event stays uncleared, which lets `WithTypeAhead` search with the key.
        return;
    }
    ClearEvent(event);
}

void TListViewer::HandleBroadcast(const TEvent& event) {
    const TView* bar = event.info.View();
    // A null sender is refused first, since it would equal a bar that is absent.
    if (!options.Has(Option::Selectable) || !bar || (bar != hScrollBar && bar != vScrollBar)) return;
    if (event.command == Cmd::ScrollBarClicked) Select();
    if (event.command != Cmd::ScrollBarChanged) return;
    if (bar == hScrollBar) {
        DrawView();
    } else if (vScrollBar->value != focused) {
        FocusItemNum(vScrollBar->value);
    }
}

}  // namespace tui
