/*
 * Holds what terminals share on top of the calls that a concrete one supplies. Poll takes input
 * from NextInput, notes its modifiers and pasted text, and refreshes at most once a tick when
 * there is none; Wait hands over to WaitForInput. TheTerminal prefers a substitute where one is
 * set.
 */
#include "host/terminal/terminal.h"

#include <utility>

#include "host/terminal/tty.h"

namespace host {
namespace {

Terminal* substitute = nullptr;

}  // namespace

std::optional<Input> Terminal::Poll() {
    std::optional<Input> input = NextInput();
    if (!input) {
        RefreshIfDue();
    } else if (const auto* stroke = std::get_if<KeyStroke>(&*input)) {
        held_ = stroke->modifiers;
    } else if (const auto* mouse = std::get_if<MouseReport>(&*input)) {
        held_ = mouse->modifiers;
        // While a button is down, Wait keeps the modifiers rather than dropping them in mid-drag.
        dragging_ = !mouse->buttons.Empty();
    } else {
        held_ = {};
        if (const Paste& paste = std::get<Paste>(*input); !paste.typed) clipboard_ = paste.text;
    }
    return input;
}

void Terminal::Wait(Duration timeout) {
    // Letting go of the modifiers is news like any input: what shows them must be redrawn before the sleep.
    if (!held_.Empty() && !dragging_ && !ReportsReleases()) {
        held_ = {};
        return;
    }
    WaitForInput(timeout);
}

void Terminal::Pause(Duration duration) {
    Refresh();
    TheClock().Sleep(duration);
}

void Terminal::Refresh() {
    Show();
    lastRefresh_ = TheClock().Monotonic();
}

void Terminal::RefreshIfDue() {
    if (TheClock().Monotonic() - lastRefresh_ >= kTick) Refresh();
}

void Terminal::SetClipboard(std::string text) {
    clipboard_ = std::move(text);
    ExportClipboard(clipboard_);
}

Terminal& TheTerminal() { return substitute ? *substitute : ProcessTerminal(); }

// Passing the returned pointer back later restores the former state.
Terminal* SubstituteTerminal(Terminal* terminal) { return std::exchange(substitute, terminal); }

}  // namespace host
