/*
 * Splits keys between the scroll bar and the command line, and makes a clicked arrow jump past the
 * visible page. A mouse press sets a flag before the base class handles the event, and the next
 * step request uses the flag up. Later steps are the base class's own.
 */
#include "panels/panel/panel_scroll_bar.h"

#include "app/settings/panel_settings.h"
#include "panels/panel/file_panel.h"
#include "tui/events/keyboard.h"

namespace panels {

using namespace tui;

namespace {

// Ctrl+D, Ctrl+E, Ctrl+S and Ctrl+X move the cursor of the command line's editor keys.
constexpr std::array kCommandLineChars{'\x04', '\x05', '\x13', '\x18'};

bool EditsCommandLine(Key key) { return key == Key::Right || key == Key::Left || key == Key::Home || key == Key::End; }

}  // namespace

TFilePanelScrollBar::TFilePanelScrollBar(core::TStream& stream) : TPanelScrollBar(stream) {
    GetPeerViewPtr(stream, panel);
}

void TFilePanelScrollBar::Store(core::TStream& stream) const {
    TPanelScrollBar::Store(stream);
    PutPeerViewPtr(stream, panel);
}

bool TFilePanelScrollBar::LeavesKey(Key key) {
    const char ch = host::CharOf(key);
    if (std::find(kCommandLineChars.begin(), kCommandLineChars.end(), ch) != kCommandLineChars.end()) return true;
    if (ch != 0) return false;
    const bool arrowsStay = app::GetPanelSettings().fileManager.Has(app::FileManagerOption::ArrowsStayInPanel);
    // Shift swaps the two receivers. With the option off, Left is left to the command line and
    // Shift+Left stays here, while Down does the reverse.
    return ShiftHeld() != (!arrowsStay && EditsCommandLine(key));
}

void TFilePanelScrollBar::HandleEvent(TEvent& event) {
    if (event.what == EventKind::KeyDown && LeavesKey(event.keyCode)) return;
    if (event.what == EventKind::MouseDown) {
        if (panel) panel->quickSearch.reset();
        arrowJump_ = true;
    }
    TPanelScrollBar::HandleEvent(event);
}

int TFilePanelScrollBar::ScrollStep(ScrollPart part) {
    const bool arrow = part == ScrollPart::UpArrow || part == ScrollPart::DownArrow;
    const bool jump = arrowJump_ && arrow && panel;
    arrowJump_ = false;
    if (!jump) return TPanelScrollBar::ScrollStep(part);
    // The step is relative to `value`. With topItem 20, pgStep 18 and value 25, the down step is
    // 13, which leads to entry 38.
    return part == ScrollPart::DownArrow ? panel->topItem + pgStep - value : panel->topItem - value - arStep;
}

}  // namespace panels
