/*
 * Draws the button beside an input line and moves text between that line and its history list.
 * Broadcasts make it record the line's text; a click or Down runs a modal THistoryWindow, and the
 * chosen entry goes back into the line. The entries themselves live in the shared lists, so the
 * button holds just the line's pointer and a list number.
 */
#include "tui/history/history.h"

#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "tui/history/history_window.h"
#include "tui/input/input_line.h"
#include "tui/settings.h"

using namespace core;

namespace tui {
namespace {

enum Color { kArrow = 1, kSides };
constexpr std::uint8_t kPalette[] = {22, 23};

constexpr std::string_view kStandardChars = "\xDE\x19\xDD";
constexpr int kWindowHeight = 9;
// With no more rows than this below the line, the window covers the line instead.
constexpr int kCrampedRows = 4;

}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* inputLine, HistoryId id)
    : TView(bounds), link(inputLine), historyId(id) {
    // Post-processing lets this view see a key after the focused line has had it, which is how
    // Down arrives here.
    options.Set(Option::PostProcess);
    eventMask.Set(EventKind::Broadcast);
}

THistory::THistory(TStream& stream) : TView(stream) {
    // The fields must be read in the order in which Store writes them: the base view, the link,
    // then the number as 16 bits.
    GetPeerViewPtr(stream, link);
    historyId = static_cast<HistoryId>(stream.Read<std::uint16_t>());
}

void THistory::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, link);
    stream.Write<std::uint16_t>(historyId);
}

void THistory::RecordHistory(std::string_view text) { HistoryAdd(historyId, text); }

std::unique_ptr<THistoryWindow> THistory::InitHistoryWindow(const TRect& bounds) {
    auto window = std::make_unique<THistoryWindow>(bounds, historyId);
    window->helpCtx = link->helpCtx;
    return window;
}

void THistory::Draw() {
    const std::string_view configured = UiSettings().historyButtonChars;
    TDrawBuffer line(GetColor(kSides));
    line.MoveStr(0, configured.size() == kStandardChars.size() ? configured : kStandardChars, GetColor(kSides));
    line.MoveAttr(1, GetColor(kArrow));
    WriteLine(0, line);
}

Palette THistory::GetPalette() const { return kPalette; }

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!link || link->options.Has(Option::HiddenText)) return;

    const bool lineLeft = event.IsBroadcast(Cmd::ReleasedFocus) && event.info.View() == link;
    if (lineLeft || event.IsBroadcast(Cmd::RecordHistory)) {
        RecordHistory(link->GetText());
    } else if (event.what == EventKind::MouseDown || (event.IsKey(Key::Down) && link->GetState(State::Focused))) {
        // If the line cannot take the focus no window opens, but the event is used up all the
        // same.
        if (link->Focus()) Choose();
        ClearEvent(event);
    }
}

TRect THistory::WindowBounds() const {
    // In an owner 20 rows high, a one-row line at (3, 5) leaves 14 rows, so the window starts at
    // (4, 6). At (3, 16) it leaves 3, so the window starts at (2, 15) and is cut to 4 rows, since
    // the owner's last row stays free.
    const bool below = owner->size.y - link->GetBounds().b.y > kCrampedRows;
    const TPoint corner = link->origin + (below ? TPoint{1, 1} : TPoint{-1, -1});
    TRect bounds(corner, corner + TPoint{link->size.x + 2, kWindowHeight});
    bounds.Intersect({0, 0, owner->size.x, owner->size.y - 1});
    return bounds;
}

void THistory::Choose() {
    // Recording first puts the line's present text at the head of the list, so it can be picked
    // again later.
    RecordHistory(link->GetText());
    const auto window = InitHistoryWindow(WindowBounds());
    if (owner->ExecView(window.get()) != Cmd::Ok) return;
    // Lines of other kinds may share the list, so an entry must pass this line's validator as if it were typed.
    std::string chosen = window->GetSelection();
    if (!link->validator || link->validator->IsValidInput(chosen, true)) link->SetText(chosen);
}

}  // namespace tui
