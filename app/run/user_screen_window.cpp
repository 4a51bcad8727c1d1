/*
 * Shows the screen image in `Screen().startupScreen` in a desktop window that scrolls. The window
 * handles bounds, state and title; its scroller draws the cells and splits the keys between
 * scrolling and the command line. `OpenUserScreenWindow` sends `Cmd::UserScreenWindow` to a window
 * it finds, the scroller inside answers it, and a new window is inserted only when no answer
 * comes. The image is not copied: the scroller looks it up again for drawing and after events, so
 * it may be absent or change size meanwhile.
 */
#include "app/run/user_screen_window.h"

#include <algorithm>

#include "app/run/command_line.h"
#include "core/screen/screen.h"
#include "core/streams/stream.h"
#include "resources/app/commands.h"
#include "resources/app/run.h"
#include "resources/app/typed_commands.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/settings.h"
#include "tui/views/command_set.h"
#include "tui/views/draw_buffer.h"

namespace app {
namespace {

using namespace core;
using namespace tui;

// The panels' own commands, which the user screen turns into showing one panel.
constexpr CommandId kToggleLeftPanel{203};
constexpr CommandId kToggleRightPanel{204};
constexpr CommandId kTogglePassivePanel{224};
constexpr CommandId kShowLeftPanel{19006};
constexpr CommandId kShowRightPanel{19007};
constexpr Attr kUserScreenAttr = 0x07;
// A closed window answers so, and an open one with itself.
constexpr int kClosed = 1;

// Grows the desktop's extent by one column on each side and by the given rows above and below, so
// that the frame falls outside it. With a desktop of 80 by 23 and (1, 1), the result runs from
// (-1, -1) to (81, 24), and the inside of the frame is the full 80 by 23. Without a desktop it
// starts from a default rectangle.
TRect AroundDesktop(int top, int bottom) {
    TRect bounds = Desktop() ? Desktop()->GetExtent() : TRect();
    bounds.a.x -= 1;
    bounds.b.x += 1;
    bounds.a.y -= top;
    bounds.b.y += bottom;
    return bounds;
}

TCommandSet PanelToggles() { return {kToggleLeftPanel, kToggleRightPanel, kTogglePassivePanel}; }

int ScreenWidth() { return Application() ? Application()->size.x : 0; }

}  // namespace

TUserScreenWindow::TUserScreenWindow()
    : TWindow(AroundDesktop(1, 1), GetString(Text::UserScreenTitle)), fittedWidth_(ScreenWidth()) {
    helpCtx = Help::UserScreenView;
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    TScrollBar* horizontal = StandardScrollBar(BarOption::Horizontal);
    TScrollBar* vertical = StandardScrollBar(BarOption::Vertical);
    Insert(std::make_unique<TUserScreenScroller>(inside, horizontal, vertical));
}

// The width comes after the base window's data, as `Store` writes it; the two must change
// together.
TUserScreenWindow::TUserScreenWindow(TStream& stream) : TWindow(stream) { fittedWidth_ = stream.Read<std::uint16_t>(); }

void TUserScreenWindow::Store(TStream& stream) const {
    TWindow::Store(stream);
    stream.WriteChecked<std::uint16_t>(fittedWidth_);
}

// A window that is no wider than the screen follows the ordinary rule while the screen keeps its
// width. A wider one, or one last fitted to another width, is laid around the desktop again and
// `delta` is ignored. On 80 columns the initial window is 82 wide, so it is refitted; one resized
// to 60 is left to `TWindow` until the screen width changes.
TRect TUserScreenWindow::CalcBounds(TPoint delta) {
    if (size.x <= ScreenWidth() && fittedWidth_ == ScreenWidth()) return TWindow::CalcBounds(delta);
    fittedWidth_ = ScreenWidth();
    return AroundDesktop(2, 3);
}

void TUserScreenWindow::SetState(State bit, bool enable) {
    TWindow::SetState(bit, enable);
    // Ends the nested call below too, which comes in with `State::Active`. The panel toggles are
    // enabled along with the selection because the scroller turns them into commands of its own.
    if (bit != State::Selected) return;
    SetState(State::Active, enable);
    EnableCommands(PanelToggles(), enable);
}

void TUserScreenWindow::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.IsCommand(Cmd::GetWindowTitle)) event.Answer(GetString(Text::UserScreenTitle));
}

TUserScreenScroller::TUserScreenScroller(const TRect& bounds, TScrollBar* horizontal, TScrollBar* vertical)
    : TScroller(bounds, horizontal, vertical) {
    growMode = kGrowWithOwner;
    eventMask = kAllEvents;
    const ScreenImage* screen = Screen().startupScreen ? &*Screen().startupScreen : nullptr;
    // Without an image there is nothing to scroll, so both limits are 0.
    SetLimit(screen ? screen->size.width : 0, screen ? screen->size.height : 0);
    const bool menuRow = !UiSettings().Has(InterfaceOption::HideMenuBar);
    const bool commandLine = CommandLine() && CommandLine()->GetState(State::Visible);
    // Starts below the top rows of the image: at row 2 with both a command line and a menu bar, at
    // row 1 with the command line alone, and at row 0 without a command line, whatever the menu
    // bar does.
    ScrollTo(0, (commandLine ? 1 : 0) + (commandLine && menuRow ? 1 : 0));
}

void TUserScreenScroller::Draw() {
    const std::optional<ScreenImage>& screen = Screen().startupScreen;
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line(kUserScreenAttr);
        const int row = y + delta.y;
        if (screen && row >= 0 && row < screen->size.height) {
            const auto cells = screen->Row(row);
            for (int x = 0; x < size.x && x + delta.x < static_cast<int>(cells.size()); ++x) {
                line[x] = cells[static_cast<std::size_t>(x + delta.x)];
            }
        }
        WriteLine(0, y, size.x, 1, line);
    }
}

void TUserScreenScroller::HandleEvent(TEvent& event) {
    const bool fullWidth = owner && owner->size.x >= ScreenWidth();
    // Esc closes the window, as it closes every window that only shows, once the command line has nothing to forget.
    if (event.IsKey(Key::Esc) && (!fullWidth || !ThePrompt() || ThePrompt()->Line().empty())) {
        PutCommand(Cmd::Close);
        return ClearEvent(event);
    }
    if (event.what == EventKind::KeyDown && CommandLine()) {
        // Shift with Up or Down goes to the command line at whatever width. Other keys go there
        // only from a window as wide as the screen, except Up, Down, PgUp and PgDn, which scroll.
        // A key that the command line does not use up goes on to the scroller.
        const bool historyKey = ShiftHeld() && (event.keyCode == Key::Up || event.keyCode == Key::Down);
        if (historyKey || (fullWidth && event.keyCode != Key::Up && event.keyCode != Key::Down &&
                           event.keyCode != Key::PgUp && event.keyCode != Key::PgDn)) {
            CommandLine()->HandleEvent(event);
            if (event.Empty()) return;
        }
    }
    TScroller::HandleEvent(event);
    const std::optional<ScreenImage>& screen = Screen().startupScreen;
    // The image may have been replaced by one of another size since the limits were set.
    if (screen && (limit.x != screen->size.width || limit.y != screen->size.height)) {
        SetLimit(screen->size.width, screen->size.height);
    }
    if (event.what != EventKind::Command) return;
    // Posts the command that shows the one panel, then turns the event into this window's own
    // command, so that the code below closes the window if it is selected.
    if (event.command == kToggleLeftPanel || event.command == kToggleRightPanel) {
        PutCommand(event.command == kToggleLeftPanel ? kShowLeftPanel : kShowRightPanel);
        event.command = Cmd::UserScreenWindow;
    }
    if (event.command != Cmd::UserScreenWindow) return;
    // Either answer tells `OpenUserScreenWindow` that a window exists. Without `kClosed`, closing
    // the selected window would look like finding none, and a new one would open at once.
    if (owner && owner->GetState(State::Selected)) {
        SendCommand(owner, Cmd::Close);
        event.Answer(kClosed);
    } else {
        event.Answer(owner);
    }
}

void OpenUserScreenWindow() {
    TDesktop* desktop = Desktop();
    if (!desktop || !Application()) return;
    TView* found = nullptr;
    bool answered = false;
    desktop->FirstThat([&](TView& view) {
        if (!dynamic_cast<TUserScreenWindow*>(&view)) return false;
        const EventInfo answer = SendCommand(&view, Cmd::UserScreenWindow);
        answered = !answer.Empty();
        found = answer.View();
        return answered;
    });
    if (found) found->Select();
    if (!answered) Application()->InsertWindow(std::make_unique<TUserScreenWindow>());
}

}  // namespace app
