/*
 * Frames a help viewer in a window with two scroll bars and forwards topic changes to it. Insert
 * takes over the viewer's unique_ptr, and the window keeps a plain pointer for the forwarding
 * calls. Closing goes through Dismiss, which ends a modal run or else destroys the window.
 */
#include "tui/help/help_window.h"

#include <algorithm>

#include "core/screen/screen.h"
#include "resources/tui/commands.h"
#include "resources/tui/help.h"
#include "tui/help/help_viewer.h"
#include "tui/resources/strings.h"

namespace tui {
namespace {

core::TRect BoundsForScreen() {
    constexpr core::TPoint kUsualSize{72, 20};
    constexpr core::TPoint kMargins{8, 5};
    constexpr int kRowsBesideDesktop = 3;

    const core::TPoint screen{core::ScreenWidth(), core::ScreenHeight()};
    // An 80 by 25 screen gives 72 by 20, and a 132 by 50 one gives 124 by 45. At 40 by 15 the
    // inner minimum wins instead: all 40 columns, and 12 rows.
    return {0, 0, std::max(screen.x - kMargins.x, std::min(kUsualSize.x, screen.x)),
            std::max(screen.y - kMargins.y, std::min(kUsualSize.y, screen.y - kRowsBesideDesktop))};
}

}  // namespace

THelpWindow::THelpWindow(std::unique_ptr<THelpFile> file, HelpId context)
    : TWindow(BoundsForScreen(), GetString(Text::HelpWindowTitle)) {
    options.Set(kCentered);
    core::TRect interior = GetExtent();
    interior.Grow(-2, -1);
    TScrollBar* horizontal = StandardScrollBar({BarOption::Horizontal, BarOption::HandleKeyboard});
    TScrollBar* vertical = StandardScrollBar({BarOption::Vertical, BarOption::HandleKeyboard});
    viewer_ = Insert(std::make_unique<THelpViewer>(interior, horizontal, vertical, std::move(file), context));
}

HelpId THelpWindow::Context() const { return viewer_->Context(); }

void THelpWindow::SwitchToTopic(HelpId context) { viewer_->SwitchToTopic(context); }

void THelpWindow::GoBack() { viewer_->GoBack(); }

Palette THelpWindow::GetPalette() const {
    static constexpr std::uint8_t kPalette[] = {139, 140, 141, 142, 143, 144, 145, 146, 163};
    return kPalette;
}

void THelpWindow::HandleEvent(TEvent& event) {
    // A modal window would turn this into Cancel, which the viewer takes for "show the contents".
    if (event.IsCommand(Cmd::Close)) {
        ClearEvent(event);
        // Dismiss may destroy this object, so the event is cleared beforehand and no member is
        // touched after it.
        return Dismiss();
    }
    TWindow::HandleEvent(event);
    if (event.IsCommand(Cmd::GetWindowTitle)) event.Answer(title);
}

void THelpWindow::Dismiss() {
    if (GetState(State::Modal)) {
        EndModal(Cmd::Close);
    } else {
        Destroy();
    }
}

void THelpWindow::SetState(State bit, bool enable) {
    TWindow::SetState(bit, enable);
    // Help is disabled for as long as the window is being dragged and enabled again when the drag
    // ends.
    if (bit == State::Dragging) EnableCommands({Cmd::Help}, !enable);
}

}  // namespace tui
