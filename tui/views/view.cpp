/*
 * Supplies the behaviour that views share: placement, drawing, text cursor, state, focus and
 * events. A view's origin is relative to its owner, so much of the work climbs the chain of
 * owners: coordinates add up, colours are mapped through palettes, cells go up through `Painter`,
 * and events are fetched from above. State changes pass through `SetState`, which sets the bit
 * first and then brings screen, cursor and owner into line. A view without an owner is allowed,
 * and many methods then do little or nothing.
 */
#include "tui/views/view.h"

#include <algorithm>
#include <climits>

#include "core/screen/screen.h"
#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "resources/tui/windows.h"
#include "tui/events/mouse.h"
#include "tui/events/wake_up.h"
#include "tui/program/program.h"
#include "tui/views/group.h"
#include "tui/views/painter.h"

namespace tui {

using namespace core;

// Where a view was put, and in an owner of which size. Every later size is worked out from this rather than from the
// one before, so that a layout that was squeezed by a small screen comes back whole.
struct TView::Placement {
    TRect bounds;
    TPoint ownerSize;
    // The last result. When the view is no longer there, somebody has put it elsewhere.
    TRect fitted;
    // The placement is used again only if this still equals the owner's size before the next
    // change.
    TPoint fittedOwnerSize;
};

namespace {

// These depend on where a view stands in the running program, so they are neither stored nor taken
// from a stream.
constexpr States kPassingStates{State::Active, State::Selected, State::Focused, State::Exposed};
constexpr int kMaxGrownWidth = 256;
// Keeps coordinates read from a stream small enough for sums of origin and size to fit an `int`.
constexpr int kMaxCoordinate = 0x7FFF;

bool Plausible(TPoint point) {
    return TRect(-kMaxCoordinate, -kMaxCoordinate, kMaxCoordinate, kMaxCoordinate).Contains(point);
}

// The minimum wins over a smaller maximum.
int Limit(int value, int min, int max) { return std::max(min, std::min(value, max)); }

int FollowEdge(int edge, int ownerSize, int delta, bool relative) {
    if (!relative) return edge + delta;
    // `ownerSize` is already the new size. When an owner grows from 80 to 120, an edge at 20 moves
    // to 60, or in relative mode to (20 * 120 + 40) / 80 = 30. An owner that had no size gives no
    // ratio, so the edge stays.
    const int oldSize = ownerSize - delta;
    return oldSize > 0 ? (edge * ownerSize + oldSize / 2) / oldSize : edge;
}

// A view may be one cell larger than its owner on both sides, which hides its frame.
int LimitLength(int from, int to, int min, int max) {
    // With a maximum of 80, the span from -1 to 81 keeps its 82 cells, while 0 to 82 is cut to 80.
    return from == -1 && to - 1 == max ? to - from : Limit(to - from, min, max);
}

// Keeps a window of fixed size in the middle if it stood there, and else within a shrinking owner.
int KeepInSight(int start, int length, int newLength, int ownerSize, int newOwnerSize) {
    // A window of 20 cells at 30 in an owner of 80 is centred, so in an owner of 60 it goes to 20.
    // From 50 it would go to 40, the last start that still fits, and in a growing owner it would
    // stay at 50.
    const int room = std::max(newOwnerSize - newLength, 0);
    if (start == std::max(ownerSize - length, 0) / 2) return room / 2;
    return newOwnerSize < ownerSize ? std::min(start, room) : start;
}

// A window that showed before its owner shrank keeps its top left cell on the owner, where the mouse and the move keys
// can reach it; where it was, and so where it goes back to, is left alone.
TRect KeptInReach(TRect bounds, const TRect& before, TPoint ownerSize, TPoint newOwnerSize) {
    TRect shown = before;
    shown.Intersect({{}, ownerSize});
    if (shown.Empty()) return bounds;
    // Only a start beyond the far edge is pulled back: in a new width of 60, a window at 70 moves
    // to 59, and one at -5 stays.
    bounds.Move(std::min(newOwnerSize.x - 1 - bounds.a.x, 0), std::min(newOwnerSize.y - 1 - bounds.a.y, 0));
    return bounds;
}

Key TypedKey(char c, PasteMode mode) {
    // In the other modes line breaks and tabs become spaces, so they cannot confirm a dialog or
    // leave a field.
    if (mode == PasteMode::Text && c == '\n') return Key::Enter;
    if (mode == PasteMode::Text && c == '\t') return Key::Tab;
    return c == ' ' || c == '\n' || c == '\t' ? Key::Space : host::MakeKey(0, c);
}

}  // namespace

TView::TView(const TRect& bounds) { SetBounds(bounds); }

TView::TView(TStream& stream) {
    origin = stream.ReadPoint();
    size = stream.ReadPoint();
    cursor = stream.ReadPoint();
    growMode = stream.Read<GrowMode>();
    dragMode = stream.Read<DragMode>();
    helpCtx = stream.Read<HelpId>();
    // Dragging and modal execution belong to a running loop, which a loaded view does not have.
    state = stream.Read<States>().Without(kPassingStates | State::Dragging | State::Modal);
    options = stream.Read<Options>();
    eventMask = stream.Read<EventMask>();
    if (!Plausible(origin) || !Plausible(size)) {
        SetBounds({});
        stream.Reject();
    }
}

TView::~TView() {
    if (owner) owner->Delete(this);
}

void TView::Store(TStream& stream) const {
    stream.WritePoint(origin);
    stream.WritePoint(size);
    stream.WritePoint(cursor);
    stream.Write(growMode);
    stream.Write(dragMode);
    stream.Write(helpCtx);
    stream.Write(state.Without(kPassingStates));
    stream.Write(options);
    stream.Write(eventMask);
}

void TView::Retire() { life_.reset(); }

// Place and size

TRect TView::GetClipRect() const {
    TRect clip = GetBounds();
    if (owner) clip.Intersect(owner->Clip());
    // The bounds and the owner's clip are both in the owner's coordinates, so the cut has to come
    // before the shift to this view's own.
    clip.Move(-origin.x, -origin.y);
    return clip;
}

void TView::SetBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.Size();
}

SizeRange TView::SizeLimits() const { return {{}, owner ? owner->size : TPoint{INT_MAX, INT_MAX}}; }

// Expects `owner->size` to be the new size already and `delta` to be its growth. Edges without a
// grow flag stay, and the size limits then move only the right and bottom edges.
TRect TView::CalcBounds(TPoint delta) {
    TRect bounds = GetBounds();
    if (!owner) return bounds;

    const bool relative = growMode.Has(Grow::Relative);
    if (growMode.Has(Grow::Left)) bounds.a.x = FollowEdge(bounds.a.x, owner->size.x, delta.x, relative);
    if (growMode.Has(Grow::Right)) bounds.b.x = FollowEdge(bounds.b.x, owner->size.x, delta.x, relative);
    if (growMode.Has(Grow::Top)) bounds.a.y = FollowEdge(bounds.a.y, owner->size.y, delta.y, relative);
    if (growMode.Has(Grow::Bottom)) bounds.b.y = FollowEdge(bounds.b.y, owner->size.y, delta.y, relative);

    const auto [min, max] = SizeLimits();
    bounds.b = bounds.a + TPoint{Limit(std::min(bounds.Width(), kMaxGrownWidth), min.x, max.x),
                                 Limit(bounds.Height(), min.y, max.y)};
    // A view that overlaps its owner at the top left, as one with a hidden frame does, stays there
    // whatever the edges did.
    if (origin.x < 0 && origin.y < 0) bounds.a = origin;
    return bounds;
}

// Fits the view to an owner that has just changed size by `delta`. With default limits, a view
// over columns 50 to 70 whose right edge follows an owner shrinking from 80 to 40 is squeezed to
// no width; back at 80 the growth since the placement is 0, so it has its 20 columns again.
void TView::FollowOwner(TPoint delta) {
    const TRect present = GetBounds();
    const TPoint formerOwnerSize = owner->size - delta;
    // A view that was moved since, or that missed a change of its owner, starts over from where it
    // is now.
    if (!placement_ || placement_->fitted != present || placement_->fittedOwnerSize != formerOwnerSize) {
        placement_ = std::make_unique<Placement>(Placement{present, formerOwnerSize});
    }
    const Placement placed = *placement_;

    // `CalcBounds` works from the current bounds, so the view stands at its original place during
    // the calculation. The present bounds are put back before `ChangeBounds`, which thus starts
    // from what is on the screen.
    SetBounds(placed.bounds);
    TRect bounds = CalcBounds(owner->size - placed.ownerSize);
    // Applies to views that do not grow and that `CalcBounds` left at their origin.
    if (growMode.Empty() && options.HasAny(kCentered | Option::TopSelect) && bounds.a == origin) {
        bounds.Move(KeepInSight(origin.x, size.x, bounds.Width(), placed.ownerSize.x, owner->size.x) - origin.x,
                    KeepInSight(origin.y, size.y, bounds.Height(), placed.ownerSize.y, owner->size.y) - origin.y);
    }
    if (options.Has(Option::TopSelect)) bounds = KeptInReach(bounds, present, formerOwnerSize, owner->size);
    SetBounds(present);

    ChangeBounds(bounds);
    // Read back from the view, because the next call compares with the bounds it really has.
    placement_->fitted = GetBounds();
    placement_->fittedOwnerSize = owner->size;
}

// Draws the view at its new place only; the area it leaves is up to the caller, as in `Locate`.
void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::Locate(TRect bounds) {
    const auto [min, max] = SizeLimits();
    bounds.b = bounds.a + TPoint{LimitLength(bounds.a.x, bounds.b.x, min.x, max.x),
                                 LimitLength(bounds.a.y, bounds.b.y, min.y, max.y)};
    TRect touched = GetBounds();
    if (bounds == touched) return;

    ChangeBounds(bounds);
    // The old and new bounds together, with any shadow, cover all that the move uncovered.
    touched.Union(bounds);
    if (owner && GetState(State::Visible)) DrawUnderRect(WithShadow(touched));
}

void TView::MoveTo(int x, int y) { Locate({{x, y}, TPoint{x, y} + size}); }

void TView::GrowTo(int width, int height) { Locate({origin, origin + TPoint{width, height}}); }

TPoint TView::MakeGlobal(TPoint local) const {
    for (const TView* view = this; view; view = view->owner) local += view->origin;
    return local;
}

// The global position of the view's own corner is the offset between the two systems.
TPoint TView::MakeLocal(TPoint global) const { return global - MakeGlobal({}); }

bool TView::MouseInView(TPoint where) const { return GetExtent().Contains(MakeLocal(where)); }

// Drawing

void TView::Draw() { WriteLine(0, 0, size.x, size.y, TDrawBuffer(GetColor(1))); }

void TView::DrawView() {
    // An obscured view skips the work of drawing, but its cursor is still brought up to date.
    if (Exposed()) Draw();
    DrawCursor();
}

bool TView::Exposed() const {
    if (!GetState(State::Exposed)) return false;
    if (!owner) return true;
    // One line with a visible cell is enough, so the search ends at the first. A view without
    // height is not exposed.
    for (int y = 0; y < size.y; ++y) {
        if (Painter::LineShows(*this, y)) return true;
    }
    return false;
}

Attr TView::GetColor(int color) const {
    // Each palette turns the number into one for the next owner, and the last result is the
    // attribute. The thumb of a scroll bar starts as 3, becomes 5 by its own palette, and is then
    // entry 5 of the next palette above. Empty palettes pass the number on, and one out of range
    // ends as `kErrorAttr`.
    for (const TView* view = this; view && color > 0; view = view->owner) {
        const Palette palette = view->GetPalette();
        if (palette.empty()) continue;
        color = std::cmp_less_equal(color, palette.size()) ? palette[static_cast<std::size_t>(color - 1)] : 0;
    }
    return color > 0 ? static_cast<Attr>(color) : kErrorAttr;
}

// Each line takes the next `width` cells. When they run out, the last line is short and the lines
// after it are not touched.
void TView::WriteBuf(int x, int y, int width, int height, std::span<const Cell> cells) {
    for (int line = 0; line < height && width > 0 && !cells.empty(); ++line) {
        const std::size_t count = std::min(static_cast<std::size_t>(width), cells.size());
        Painter::Write(*this, x, y + line, cells.first(count));
        cells = cells.subspan(count);
    }
}

void TView::WriteLine(int x, int y, int width, int height, std::span<const Cell> cells) {
    // Starts from the same cells on every line, where `WriteBuf` would go on to the next ones.
    for (int line = 0; line < height; ++line) WriteBuf(x, y + line, width, 1, cells);
}

void TView::WriteStr(int x, int y, std::string_view text, int color) {
    TDrawBuffer line;
    const int start = std::max(x, 0);
    // For a negative `x` the text is placed at that offset in the buffer, and writing starts at
    // column 0.
    WriteBuf(start, y, line.MoveStr(x - start, text, GetColor(color)), 1, line);
}

TRect TView::WithShadow(TRect area) const {
    if (GetState(State::Shadow)) area.b += ShadowSize();
    return area;
}

// Needs an owner. Drawing starts behind this view, whose own cells are dealt with separately.
void TView::DrawUnderRect(const TRect& area) { owner->DrawArea(area, owner->IndexOf(this) + 1); }

// The text cursor

void TView::SetCursor(int x, int y) {
    cursor = {x, y};
    DrawCursor();
}

void TView::DrawCursor() {
    // The screen has one cursor, so a view without the focus must leave it alone.
    if (GetState(State::Focused)) ResetCursor();
}

bool TView::CursorCellShows() const {
    TPoint cell = cursor;
    // Follows the cursor's cell up to the top. At each level it must lie inside a visible view,
    // and that view must be the frontmost one covering it; shadows do not count as cover.
    for (const TView* view = this; view->GetState(State::Visible) && view->GetExtent().Contains(cell);) {
        if (!view->owner) return view->GetState(State::Exposed);
        cell += view->origin;
        const auto covers = [cell](TView& other) {
            return other.GetState(State::Visible) && other.GetBounds().Contains(cell);
        };
        if (view->owner->FirstThat(covers) != view) return false;
        view = view->owner;
    }
    return false;
}

void TView::ResetCursor() {
    if (!GetState({State::CursorVisible, State::Focused}) || !CursorCellShows()) {
        return SetCursorShape(CursorShape::Hidden);
    }
    const TPoint cell = MakeGlobal(cursor);
    SetCursorPos(cell.x, cell.y);
    SetCursorShape(GetState(State::BlockCursor) ? CursorShape::Block : CursorShape::Underline);
}

// State, focus and order

void TView::SetState(State bit, bool enable) {
    state.Set(bit, enable);
    // Without an owner only the bit changes.
    if (!owner) return;

    switch (bit) {
        case State::Visible: VisibilityChanged(enable); break;
        case State::CursorVisible:
        case State::BlockCursor: DrawCursor(); break;
        // The shadow's cells are included even when it is switched off, which `WithShadow` would
        // no longer do, so that the old shadow is wiped out.
        case State::Shadow: DrawUnderRect({origin, origin + size + ShadowSize()}); break;
        case State::Focused:
            // `DrawCursor` would do nothing for a view that has just lost the focus, and its
            // cursor would stay on the screen.
            ResetCursor();
            Broadcast(owner, enable ? Cmd::ReceivedFocus : Cmd::ReleasedFocus, this);
            break;
        default: break;
    }
}

void TView::VisibilityChanged(bool visible) {
    // Must come before `DrawView`, which draws only exposed views. When hiding, it draws nothing,
    // and the views behind fill the area instead.
    if (owner->GetState(State::Exposed)) SetState(State::Exposed, visible);
    DrawView();
    if (!visible || GetState(State::Shadow)) DrawUnderRect(WithShadow(GetBounds()));
    if (options.Has(Option::Selectable)) owner->ResetCurrent();
}

void TView::Show() {
    if (!GetState(State::Visible)) SetState(State::Visible, true);
}

void TView::Hide() {
    if (GetState(State::Visible)) SetState(State::Visible, false);
}

void TView::Select() {
    if (!owner || !options.Has(Option::Selectable)) return;
    // Other views become current where they stand, while a `TopSelect` view comes to the front and
    // lets the owner choose its current view anew.
    if (!options.Has(Option::TopSelect)) return owner->SetCurrent(this);
    MakeFirst();
    owner->ResetCurrent();
}

bool TView::Focus() {
    if (!owner || state.HasAny({State::Selected, State::Modal})) return true;
    // The owners get the focus first, from the top down. A refusal by any of them, or by the view
    // that would have to give up the focus, ends the attempt before this view is selected.
    if (!owner->Focus() || !owner->TGroup::Valid(Cmd::ReleasedFocus)) return false;
    Select();
    return true;
}

void TView::MakeFirst() {
    if (owner) PutInFrontOf(owner->First());
}

void TView::PutInFrontOf(TView* target) {
    // Also returns if the view already stands right in front of `target`.
    if (!owner || target == this || target == NextView() || (target && target->owner != owner)) return;
    owner->Reorder(this, target);
    if (!GetState(State::Visible)) return;
    owner->DrawArea(WithShadow(GetBounds()), 1);
    if (options.Has(Option::Selectable)) owner->ResetCurrent();
}

TView* TView::NextView() const { return owner ? owner->At(owner->IndexOf(this) + 1) : nullptr; }

TView* TView::TopView() {
    // Without a view set there, the nearest modal view wins, starting with this one; the result is
    // null if there is none.
    if (TView* top = TheTopView()) return top;
    TView* view = this;
    while (view && !view->GetState(State::Modal)) view = view->owner;
    return view;
}

HelpId TView::GetHelpCtx() const { return GetState(State::Dragging) ? Help::Dragging : helpCtx; }

// Events

void TView::HandleEvent(TEvent& event) {
    if (event.what == EventKind::Paste) return TypePasted(event);
    if (event.what != EventKind::MouseDown || !options.Has(Option::Selectable)) return;
    if (state.HasAny({State::Selected, State::Disabled})) return;
    // The click that selects a view is used up by that, unless `FirstClick` lets it act on the
    // view as well.
    if (!Focus() || !options.Has(Option::FirstClick)) ClearEvent(event);
}

// The keys go to this view alone, so that none of them can reach a button or the status line.
void TView::TypePasted(TEvent& event) {
    const PasteMode mode = GetPasteMode();
    if (mode == PasteMode::None) return;

    std::string text = event.info.Text();
    // Line breaks at the end would turn into spaces. "a\nb\n" is typed as a, space, b, and a text
    // of nothing but line breaks becomes empty, as `npos` + 1 is 0.
    if (mode == PasteMode::Line) text.erase(text.find_last_not_of('\n') + 1);
    ClearEvent(event);
    const DrawLock lock(owner);
    for (char c : text) SendKey(this, TypedKey(c, mode));
}

void TView::ClearEvent(TEvent& event) { event.Answer(this); }

// A view that has just closed itself has no owner, but may still have something to say or to ask.
void TView::GetEvent(TEvent& event) {
    event = {};
    if (TView* source = owner ? owner : Application()) source->GetEvent(event);
}

void TView::PutEvent(const TEvent& event) {
    if (TView* sink = owner ? owner : Application()) sink->PutEvent(event);
}

void TView::PollEvent(TEvent& event) {
    SetPolling(true);
    GetEvent(event);
    SetPolling(false);
}

void TView::PutCommand(CommandId command, EventInfo info) { PutEvent(TEvent::OfCommand(command, std::move(info))); }

void TView::WaitKeyDown(TEvent& event) {
    // Events of other kinds that arrive in the meantime are dropped.
    do {
        GetEvent(event);
    } while (event.what != EventKind::KeyDown);
}

// Waits for one of `kinds` and returns true, or false once the button is released or if the mouse
// is off. Either way a release leaves its position in `event`, which callers such as a thumb drag
// use.
bool TView::WaitMouseEvent(TEvent& event, EventMask kinds) {
    if (!Mouse().enabled) return false;
    do {
        GetEvent(event);
        // A box that opened in between may have taken the release.
        if (event.Empty() && Mouse().buttons.Empty() && !kinds.Has(EventKind::MouseDown)) {
            event = {.what = EventKind::MouseUp, .where = Mouse().where};
        }
    } while (!event.Is(kinds | EventKind::MouseUp));
    return event.what != EventKind::MouseUp;
}

// Modal execution

CommandId TView::Execute() { return Cmd::Cancel; }

void TView::EndModal(CommandId command) {
    TView* top = TopView();
    // Passes the command up to the modal view; if that is this view itself, nothing happens here.
    if (top && top != this) top->EndModal(command);
}

bool TView::Valid(CommandId) { return true; }

EventInfo Message(TView* receiver, EventKind what, CommandId command, EventInfo info) {
    if (!receiver) return {};
    TEvent event{.what = what, .command = command, .info = std::move(info)};
    receiver->HandleEvent(event);
    // The information counts as an answer only if the receiver cleared the event; otherwise the
    // caller would get its own back.
    return event.Empty() ? std::move(event.info) : EventInfo();
}

bool SendKey(TView* receiver, Key key) {
    TEvent event = TEvent::OfKey(key);
    if (receiver) receiver->HandleEvent(event);
    // True if the receiver took the key, and false for a null receiver.
    return event.Empty();
}

TPoint& ShadowSize() {
    // Returned by reference, so a change applies to every shadow drawn or cleared from then on.
    static TPoint size{2, 1};
    return size;
}

}  // namespace tui
