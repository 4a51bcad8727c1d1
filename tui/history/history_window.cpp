/*
 * Shows one history list in a modal pop-up and lets the user pick, pin, delete and search entries.
 * The viewer holds no texts: it asks the shared lists by index, so a deletion must be followed by
 * a new range. Enter or a double click ends the modal run, after which GetSelection reads the
 * focused entry. The search state is just a length, since the typed prefix is the start of the
 * focused entry.
 */
#include "tui/history/history_window.h"

#include <algorithm>

#include "core/system/speaker.h"
#include "core/text/letter_case.h"
#include "resources/tui/commands.h"
#include "tui/settings.h"
#include "tui/views/glyphs.h"
#include "tui/views/scroll_bar.h"

using namespace core;

namespace tui {
namespace {

constexpr std::uint8_t kViewerPalette[] = {6, 6, 7, 6, 6};
constexpr std::uint8_t kWindowPalette[] = {19, 19, 21, 24, 25, 19, 20};

constexpr int kErrorPitch = 500;

}  // namespace

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* horizontalBar, TScrollBar* verticalBar, HistoryId id)
    : TListViewer(bounds, 1, horizontalBar, verticalBar), historyId(id) {
    // The range has to be set first, because the loop over the entry lengths below runs up to it.
    SetRange(HistoryCount(id));
    // The newest entry is what the line holds already.
    FocusItemNum(1);

    int longest = 0;
    for (int item = 0; item < range; ++item) longest = std::max(longest, static_cast<int>(HistoryStr(id, item).size()));
    if (hScrollBar) hScrollBar->SetRange(1, longest - size.x + 3);
}

std::string THistoryViewer::GetText(int item) const {
    return (HistoryPinned(historyId, item) ? glyph::kSquare : ' ') + HistoryStr(historyId, item);
}

void THistoryViewer::FocusItem(int item) {
    // Moving the focus ends a search. Search therefore sets its new length after it has called
    // this.
    SetSearchLen(0);
    TListViewer::FocusItem(item);
}

Palette THistoryViewer::GetPalette() const { return kViewerPalette; }

void THistoryViewer::HandleEvent(TEvent& event) {
    if (event.IsKey(Key::Enter) || (event.what == EventKind::MouseDown && event.doubleClick)) {
        // An empty list has nothing to hand back, so Enter counts as a cancel there.
        EndModal(range > 0 ? Cmd::Ok : Cmd::Cancel);
    } else if (event.IsKey(Key::Esc) || event.IsCommand(Cmd::Cancel)) {
        EndModal(Cmd::Cancel);
    } else if (event.what != EventKind::KeyDown || range == 0 || !HandleKey(event.keyCode)) {
        return TListViewer::HandleEvent(event);
    }
    ClearEvent(event);
}

bool THistoryViewer::HandleKey(Key key) {
    switch (key) {
        // These go on to the horizontal scroll bar.
        case Key::Left:
        case Key::AltUp: FocusPinned(-1); return false;
        case Key::Right:
        case Key::AltDown: FocusPinned(1); return false;
        case Key::Del: DeleteFocused(); return true;
        case Key::Space:
            // During a search a space belongs to the text being looked for; otherwise it toggles
            // the pin.
            if (searchLen_ > 0) return SearchKey(key);
            SetHistoryPinned(historyId, focused, !HistoryPinned(historyId, focused));
            DrawView();
            return true;
        default: return SearchKey(key);
    }
}

void THistoryViewer::FocusPinned(int direction) {
    // Stops at either end without wrapping, and leaves the focus alone if no pinned entry lies
    // that way.
    for (int item = focused + direction; item >= 0 && item < range; item += direction) {
        if (HistoryPinned(historyId, item)) return FocusItem(item);
    }
}

void THistoryViewer::DeleteFocused() {
    if (!HistoryPinned(historyId, focused)) {
        HistoryDelete(historyId, focused);
        SetRange(HistoryCount(historyId));
        SetSearchLen(0);
    } else if (UiSettings().historyErrorBeep) {
        Sound(kErrorPitch);
        NoSound();
    }
}

bool THistoryViewer::SearchKey(Key key) {
    // Takes the prefix from the entry, in the entry's own case. With "Makefile" focused and a
    // length of 2, typing "k" searches for "Mak", starting at the focused entry itself so that it
    // may stay.
    const std::string typed = HistoryStr(historyId, focused).substr(0, searchLen_);
    if (key == Key::Backspace) {
        SetSearchLen(std::max(searchLen_ - 1, 0));
    } else if (key == Key::CtrlEnter && searchLen_ > 0) {
        Search(typed, focused + 1);
    } else if (static_cast<std::uint8_t>(host::CharOf(key)) >= ' ') {
        Search(typed + host::CharOf(key), focused);
    } else {
        return false;
    }
    return true;
}

void THistoryViewer::Search(const std::string& prefix, int from) {
    for (int step = 0; step < range; ++step) {
        // Wraps around: with 5 entries and a start at 4 the order is 4, 0, 1, 2, 3. Without a
        // match, focus and search length stay as they were.
        const int item = (from + step) % range;
        if (!StartsWithNoCase(HistoryStr(historyId, item), prefix)) continue;
        FocusItem(item);
        return SetSearchLen(static_cast<int>(prefix.size()));
    }
}

void THistoryViewer::SetSearchLen(int length) {
    searchLen_ = length;
    // The extra cell is the pin mark that GetText puts before the text, so after 3 matched
    // characters the cursor is at indent 4.
    cursorIndent = length + 1;
    SetState(State::CursorVisible, length > 0);
    DrawView();
}

THistoryWindow::THistoryWindow(const TRect& bounds, HistoryId id) : TWindow(bounds, "", Numbering::None) {
    flags = WindowFlag::Close;
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    TScrollBar* horizontal = StandardScrollBar(BarOption::HandleKeyboard);
    TScrollBar* vertical = StandardScrollBar({BarOption::Vertical, BarOption::HandleKeyboard});
    viewer = Insert(std::make_unique<THistoryViewer>(inside, horizontal, vertical, id));
    viewer->growMode = kGrowWithOwner;
}

std::string THistoryWindow::GetSelection() const { return HistoryStr(viewer->historyId, viewer->focused); }

Palette THistoryWindow::GetPalette() const { return kWindowPalette; }

}  // namespace tui
