/*
 * Shows a panel's directory in a view that is exactly as wide as its text. Drawing first checks
 * the width: when it is wrong, the view is moved or emptied and that call draws nothing. A click
 * turns into a command for the panel, chosen by which side of the colon it hit.
 */
#include "panels/panel/panel_title.h"

#include "core/files/name_column.h"
#include "core/streams/stream.h"
#include "panels/panel/file_panel.h"
#include "resources/panels/commands.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr std::array<std::uint8_t, 2> kTitlePalette{0x0B, 0x0C};
constexpr int kActiveColor = 1;
constexpr int kPassiveColor = 2;
constexpr int kFrameRoom = 9;  // the window's corners and icons on the same border

// No byte of a name may steer the terminal.
std::string Printable(std::string text) {
    for (char& ch : text) {
        // The cast keeps bytes from 0x80 up, which are negative where char is signed, from being
        // replaced too.
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    }
    return text;
}

}  // namespace

TPanelTitle::TPanelTitle(const TRect& bounds, TFilePanel* filePanel) : TCollapsibleView(bounds), panel(filePanel) {
    eventMask = kAllEvents;
}

TPanelTitle::TPanelTitle(TStream& stream) : TCollapsibleView(stream) { GetPeerViewPtr(stream, panel); }

void TPanelTitle::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    PutPeerViewPtr(stream, panel);
}

Palette TPanelTitle::GetPalette() const { return kTitlePalette; }

std::string TPanelTitle::Text() const {
    if (!panel) return {};
    return Printable(FormatNameColumn(panel->dirText, std::max(1, panel->size.x - kFrameRoom)));
}

void TPanelTitle::Draw() {
    if (!panel) return;
    const std::string text = Text();
    const int length = static_cast<int>(text.size());
    // The text has one blank on either side. For 10 characters over a panel 40 wide at column 0,
    // the view runs from 14 to 26.
    if (size.x != length + 2) {
        if (length < panel->size.x - 2) {
            const int x = panel->origin.x + (panel->size.x - length - 2) / 2;
            Locate({x, panel->origin.y - 1, x + length + 2, panel->origin.y});
        } else if (size.x != 0) {
            // Too long a text leaves an empty view. One that is empty already is not located
            // again.
            Locate({origin, origin});
        }
        return;
    }
    const int color = panel->GetState(State::Selected) ? kActiveColor : kPassiveColor;
    TDrawBuffer line(GetColor(color));
    line.MoveStr(1, text, GetColor(color));
    WriteLine(0, line);
}

void TPanelTitle::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    if (event.what != EventKind::MouseDown || !panel) return;
    const std::string text = Text();
    const std::size_t colon = size.x >= static_cast<int>(text.size()) ? text.find(':') : std::string::npos;
    // The text starts in column 1, so the colon of "C:\" is in column 2 and columns 0 to 2 choose
    // the drive. Without a colon just the leading blank does.
    const int colonAt = colon == std::string::npos ? 0 : static_cast<int>(colon) + 1;
    TEvent mouse = event;
    // Waits for the button's release on a copy, so that `event.where` still holds the place of the
    // press.
    while (WaitMouseEvent(mouse, kMouseHeld)) {
    }
    const int x = MakeLocal(event.where).x;
    ClearEvent(event);
    SendCommand(panel, x <= colonAt ? Cmd::ChooseDrive : Cmd::AskGoToDirectory);
}

}  // namespace panels
