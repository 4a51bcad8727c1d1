/*
 * Implements a framed window: creation, storing and loading, the two zooms, window commands and
 * its effect on the surrounding screen. Both constructors count the window's number in a table
 * shared by all windows, and `Leave` takes it out again, either from `Retire` or from the
 * destructor. Events go to the subviews first, and `HandleCommand` acts on what they leave, as far
 * as `flags` permit. `SetState` turns a change of selection into a change of activity, the outside
 * title and the enabled commands.
 */
#include "tui/views/window.h"

#include <array>
#include <limits>
#include <utility>

#include "core/screen/window.h"
#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "tui/program/desktop.h"
#include "tui/settings.h"
#include "tui/text/format.h"
#include "tui/views/frame.h"
#include "tui/views/scroll_bar.h"

namespace tui {

using namespace core;

namespace {

// Entry n holds the owner's colour for the window's colour n, so colour 3 in a cyan window is the
// owner's colour 18.
constexpr std::uint8_t kBluePalette[] = {8, 9, 10, 11, 12, 13, 14, 15};
constexpr std::uint8_t kCyanPalette[] = {16, 17, 18, 19, 20, 21, 22, 23};
constexpr std::uint8_t kGrayPalette[] = {24, 25, 26, 27, 28, 29, 30, 31};

constexpr int kMaxNumber = 9;
constexpr int kLongestTitle = 255;
// As the left edge of the stored `wideRect`, this says that there is none.
constexpr int kNotWide = std::numeric_limits<std::int32_t>::max();

// How many windows hold each number. A loaded window keeps its own even if the one it replaces is still there.
std::array<int, kMaxNumber + 1> numberHolders;

int& Holders(int number) { return numberHolders[static_cast<std::size_t>(number)]; }

// Returns the lowest number that no window holds, or 0 when 1 to 9 are all taken. It reserves
// nothing: the count changes only in `HoldNumber`.
int NextWindowNumber() {
    for (int number = 1; number <= kMaxNumber; ++number) {
        if (Holders(number) == 0) return number;
    }
    return 0;
}

// Bounds both corners of a stored rectangle, which keeps later sums and differences of its
// coordinates far from integer overflow.
bool Plausible(const TRect& rect) {
    constexpr TRect kAnyScreen(-0x7FFF, -0x7FFF, 0x7FFF, 0x7FFF);
    return kAnyScreen.Contains(rect.a) && kAnyScreen.Contains(rect.b);
}

}  // namespace

TWindow::TWindow(const TRect& bounds, std::string windowTitle, Numbering numbering)
    : TGroup(bounds),
      zoomRect(bounds),
      number(numbering == Numbering::Numbered ? NextWindowNumber() : 0),
      title(std::move(windowTitle)) {
    state.Set(State::Shadow);
    options.Set(Option::TopSelect);
    growMode = kGrowAll | Grow::Relative;
    HoldNumber();
    InitFrame(std::make_unique<TFrame>(GetExtent()));
}

// The reads must keep the order of the writes in `Store`. The marker for a missing `wideRect` is
// filtered out before the plausibility check, which it would otherwise fail.
TWindow::TWindow(TStream& stream) : TGroup(stream) {
    flags = stream.Read<WindowFlags>();
    zoomRect = stream.ReadRect();
    if (const TRect wide = stream.ReadRect(); wide.a.x != kNotWide) wideRect = wide;
    number = stream.Read<std::uint16_t>();
    palette = stream.Read<WindowPalette>();
    GetSubViewPtr(stream, frame);
    title = stream.ReadStr();
    if (palette > WindowPalette::Dialog || !Plausible(zoomRect) || (wideRect && !Plausible(*wideRect))) stream.Reject();
    HoldNumber();
}

TWindow::~TWindow() {
    if (owner) owner->Delete(this);
    // `Destroy` ends the life and calls `Retire`, which has already given the number back. Only a
    // window deleted without it still has to leave here, so each count drops once.
    if (!Life().expired()) Leave();
}

void TWindow::Store(TStream& stream) const {
    TGroup::Store(stream);
    stream.Write(flags);
    stream.WriteRect(zoomRect);
    stream.WriteRect(wideRect.value_or(TRect(kNotWide, 0, 0, 0)));
    stream.WriteChecked<std::uint16_t>(number);
    stream.Write(palette);
    PutSubViewPtr(stream, frame);
    // The title is only ever shown, so a long one is no reason to lose the desktop.
    stream.WriteStr(FitName(title, kLongestTitle));
}

// Slot 0 collects windows without a number and those above 9: a loaded 12 stays 12 in `number` but
// counts in slot 0. `heldNumber_` remembers the slot, so `Leave` decrements the right one even if
// the public `number` changes meanwhile.
void TWindow::HoldNumber() {
    heldNumber_ = number <= kMaxNumber ? number : 0;
    ++Holders(heldNumber_);
}

void TWindow::Leave() {
    --Holders(heldNumber_);
    if (Desktop() && !Desktop()->current) SetAppTitle("");
}

void TWindow::Retire() {
    Leave();
    TGroup::Retire();
}

void TWindow::InitFrame(std::unique_ptr<TFrame> newFrame) {
    Delete(frame);
    frame = InsertBefore(std::move(newFrame), nullptr);
}

void TWindow::Close() {
    if (Valid(Cmd::Close)) Destroy();
}

std::string TWindow::GetTitle(int maxSize) const { return FitName(title, maxSize); }

// An empty title leaves the previous outside title standing. The text comes from the virtual
// `GetTitle`, but the test looks at `title` itself.
void TWindow::ShowTitleOutside() const {
    if (!title.empty()) SetAppTitle(GetTitle(kLongestTitle));
}

void TWindow::Draw() {
    if (GetState(State::Focused)) ShowTitleOutside();
    TGroup::Draw();
}

Palette TWindow::GetPalette() const {
    switch (palette) {
        case WindowPalette::Blue: return kBluePalette;
        case WindowPalette::Cyan: return kCyanPalette;
        default: return kGrayPalette;
    }
}

SizeRange TWindow::SizeLimits() const { return {kMinWindowSize, TGroup::SizeLimits().max}; }

TRect TWindow::CalcBounds(TPoint delta) {
    // A full-width window follows the owner's new size only while it is still at its full-width
    // origin. Once moved, it grows by `growMode` like any other.
    return wideRect && origin == TPoint{-1, 0} ? FullWidthBounds() : TGroup::CalcBounds(delta);
}

// The sides of the frame lie just outside the owner.
TRect TWindow::FullWidthBounds() const {
    // A maximum of 80 by 25 gives columns -1 up to, but not including, 81: 82 cells wide.
    const TPoint max = SizeLimits().max;
    return {-1, 0, max.x + 1, max.y};
}

// Leaving full width comes first and returns to the bounds from before it. Otherwise the size
// decides: a 40 by 10 window at (5, 3) saves (5, 3, 45, 13) and fills the maximum, and the next
// call finds that size and restores the saved bounds.
void TWindow::Zoom() {
    if (!owner) return;
    if (wideRect) return Locate(*std::exchange(wideRect, std::nullopt));
    const TPoint max = SizeLimits().max;
    if (size == max) return Locate(zoomRect);
    zoomRect = GetBounds();
    Locate({{}, max});
}

void TWindow::ZoomFullWidth() {
    if (!owner) return;
    if (wideRect) return Locate(*std::exchange(wideRect, std::nullopt));
    // `zoomRect` stays untouched, so a zoomed window that goes to full width and back can still be
    // unzoomed.
    wideRect = GetBounds();
    Locate(FullWidthBounds());
}

TScrollBar* TWindow::StandardScrollBar(host::Flags<BarOption> barOptions) {
    auto bar =
        std::make_unique<TScrollBar>(barOptions.Has(BarOption::Vertical) ? TRect(size.x - 1, 1, size.x, size.y - 1)
                                                                         : TRect(2, size.y - 1, size.x - 2, size.y));
    bar->options.Set(Option::PostProcess, barOptions.Has(BarOption::HandleKeyboard));
    return Insert(std::move(bar));
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.IsKey(Key::Tab) || event.IsKey(Key::ShiftTab)) {
        FocusNext(event.keyCode == Key::ShiftTab);
    } else if (event.IsBroadcast(Cmd::SelectWindowNumber) && event.info.Number() == number &&
               options.Has(Option::Selectable)) {
        Select();
    } else if (event.what != EventKind::Command || !HandleCommand(event)) {
        return;
    }
    // This is still valid after `Close`, because a destroyed view lives until the event is
    // finished. A close that `Valid` refused also counts as handled.
    ClearEvent(event);
}

bool TWindow::HandleCommand(TEvent& event) {
    // A command that carries no view is meant for whichever window receives it; one that names
    // another window is passed over.
    const bool addressed = event.info.Empty() || event.info.View() == this;
    if (event.command == Cmd::Resize && owner && flags.HasAny({WindowFlag::Move, WindowFlag::Grow})) {
        DragMode mode = dragMode;
        if (flags.Has(WindowFlag::Move)) mode.Set(Drag::Move);
        if (flags.Has(WindowFlag::Grow)) mode.Set(Drag::Grow);
        DragView(event, mode, owner->GetExtent(), SizeLimits());
    } else if (event.command == Cmd::Close && addressed && flags.Has(WindowFlag::Close)) {
        // A modal window is still running its own loop, so it gets a Cancel command instead of
        // being destroyed under it.
        GetState(State::Modal) ? PutCommand(Cmd::Cancel) : Close();
    } else if (event.command == Cmd::Zoom && addressed && flags.Has(WindowFlag::Zoom)) {
        Zoom();
    } else if (event.command == Cmd::ZoomFullWidth && addressed && flags.Has(WindowFlag::FullWidth)) {
        ZoomFullWidth();
    } else {
        return false;
    }
    return true;
}

// Built from the current `flags` at each call, so enabling and disabling cover the same commands
// only if the flags stay the same while the window is selected.
TCommandSet TWindow::WindowCommands() const {
    TCommandSet commands{Cmd::Next,       Cmd::Prev,           Cmd::Tile,          Cmd::Cascade,
                         Cmd::NextOfKind, Cmd::PrevOfKind,     Cmd::NextOtherKind, Cmd::PrevOtherKind,
                         Cmd::WindowList, Cmd::CloseAllWindows};
    if (flags.HasAny({WindowFlag::Move, WindowFlag::Grow})) commands.Add(Cmd::Resize);
    if (flags.Has(WindowFlag::Close)) commands.Add(Cmd::Close);
    if (flags.Has(WindowFlag::Zoom)) commands.Add(Cmd::Zoom);
    if (flags.Has(WindowFlag::FullWidth)) commands.Add(Cmd::ZoomFullWidth);
    return commands;
}

void TWindow::SetState(State bit, bool enable) {
    const TUiSettings& settings = UiSettings();
    if (bit == State::Active && HidesCommandLine() && settings.Has(InterfaceOption::AutoHideCommandLine) &&
        !settings.Has(InterfaceOption::HideCommandLine)) {
        SetCommandLineVisible(!enable);
    }
    TGroup::SetState(bit, enable);
    if (bit != State::Selected) return;

    // Goes through the virtual `SetState` again, so the command line check above runs for
    // `Active`; that inner call returns before reaching this line.
    SetState(State::Active, enable);
    if (enable) ShowTitleOutside();
    EnableCommands(WindowCommands(), enable);
}

}  // namespace tui
