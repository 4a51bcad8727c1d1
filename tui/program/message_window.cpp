/*
 * Keeps a centred box with one text on the desktop while work runs. Its timer starts with the
 * window; `Update` polls it and calls `ShowNow` once it has expired, which refreshes the terminal
 * and sets `shown_` so that later polls do not do so again.
 */
#include "tui/program/message_window.h"

#include "host/terminal/terminal.h"
#include "tui/dialogs/static_text.h"
#include "tui/program/desktop.h"

namespace tui {

using core::TRect;

namespace {

constexpr TRect kBounds(1, 1, 30, 8);
constexpr int kShowAfterTicks = 4;

}  // namespace

TMessageWindow::TMessageWindow(std::string_view text)
    : TWindow(kBounds, "", Numbering::None), showTimer_(core::NewTimer(kShowAfterTicks)) {
    options.Set(kCentered);
    // The message must not take the focus from the window the user works in.
    options.Clear({Option::Selectable, Option::TopSelect});
    growMode = {};
    palette = WindowPalette::Gray;
    flags = {};

    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    Insert(std::make_unique<TStaticText>(inside, std::string(text)));
}

bool TMessageWindow::Update() {
    if (shown_) return true;
    if (core::TimerExpired(showTimer_)) ShowNow();
    return false;
}

void TMessageWindow::ShowNow() {
    shown_ = true;
    host::TheTerminal().Refresh();
}

std::unique_ptr<TMessageWindow> NewMessageWindow(std::string_view text) {
    auto window = std::make_unique<TMessageWindow>(text);
    // The desktop gets a reference only; the caller's pointer owns the window, with or without a
    // desktop.
    if (Desktop()) Desktop()->Attach(*window);
    return window;
}

std::unique_ptr<TMessageWindow> ShowMessageWindow(std::string_view text) {
    std::unique_ptr<TMessageWindow> window = NewMessageWindow(text);
    window->ShowNow();
    return window;
}

bool UpdateMessageWindow(TMessageWindow* window) { return window && window->Update(); }

void ShowMessageWindowNow(TMessageWindow* window) {
    if (window) window->ShowNow();
}

}  // namespace tui
