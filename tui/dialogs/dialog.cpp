/*
 * Colours a window as a dialog and turns keys and clicks into the commands that end it. Enter, or
 * a right click in a modal dialog, becomes a default broadcast, and Esc becomes a cancel command.
 * Both are put back as new events, so the cancel comes through `HandleEvent` again and there ends
 * a modal dialog or closes one that is not.
 */
#include "tui/dialogs/dialog.h"

#include <algorithm>
#include <array>

#include "resources/tui/commands.h"
#include "resources/tui/controls.h"
#include "tui/dialogs/control.h"

using namespace core;

namespace tui {
namespace {

using DialogColors = std::array<std::uint8_t, 34>;

// 32 consecutive entries of the application's palette, and then the hot keys of the selected and the default button.
constexpr DialogColors ColorsFrom(std::uint8_t first, std::uint8_t selectedHotKey, std::uint8_t defaultHotKey) {
    DialogColors colors{};
    // Fills all 34 entries; the next two lines replace the last two, so 32 as `first` gives 32 to
    // 63 and then the hot keys.
    for (std::uint8_t& color : colors) color = first++;
    colors[32] = selectedHotKey;
    colors[33] = defaultHotKey;
    return colors;
}

constexpr DialogColors kFirstColors = [] {
    DialogColors colors = ColorsFrom(64, 77, 77);
    colors[29] = 92;  // an information pane looks like the divider of a list
    return colors;
}();
constexpr DialogColors kSecondColors = ColorsFrom(96, 109, 109);
constexpr DialogColors kUsualColors = ColorsFrom(32, 178, 179);

constexpr std::array kEndCommands{Cmd::Ok, Cmd::Cancel, Cmd::Yes, Cmd::No, Cmd::Skip};

}  // namespace

Palette DialogPalette() { return kUsualColors; }

TDialog::TDialog(const TRect& bounds, std::string dialogTitle, Numbering numbering)
    : TWindow(bounds, std::move(dialogTitle), numbering) {
    options.Set(Option::Versioned);
    growMode = {};
    flags = {WindowFlag::Move, WindowFlag::Close};
    palette = WindowPalette::Dialog;
}

TDialog::TDialog(TStream& stream) : TWindow(stream) {
    // A dialog stored without the version flags gets the usual colours, whatever palette its
    // window loaded.
    if (!UpgradeLoadedView(*this)) palette = WindowPalette::Dialog;
}

Palette TDialog::GetPalette() const {
    switch (palette) {
        case WindowPalette::Cyan: return kFirstColors;
        case WindowPalette::Gray: return kSecondColors;
        default: return kUsualColors;
    }
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);

    const bool modal = GetState(State::Modal);
    const bool rightClick = event.what == EventKind::MouseDown && event.buttons.Has(MouseButton::Right);
    if (event.IsKey(Key::Enter) || (modal && rightClick)) {
        PutEvent(TEvent::OfBroadcast(Cmd::Default));
    } else if (event.IsKey(Key::Esc)) {
        PutCommand(Cmd::Cancel);
    } else if (modal && event.what == EventKind::Command && std::ranges::count(kEndCommands, event.command) > 0) {
        EndModal(event.command);
    } else if (!modal && ClosesOnCancel(event)) {
        // Esc closes a dialog that stays open beside the work (the print manager), as it ends a modal one.
        Close();
    } else {
        // Leaves the event uncleared, so that others can still handle it.
        return;
    }
    ClearEvent(event);
}

bool TDialog::ClosesOnCancel(const TEvent& event) const {
    // A cancel that names no view applies to this dialog too; one that names another view does
    // not.
    const bool addressed = event.info.Empty() || event.info.View() == this;
    return event.IsCommand(Cmd::Cancel) && addressed && flags.Has(WindowFlag::Close);
}

bool TDialog::Valid(CommandId command) { return command == Cmd::Cancel || TWindow::Valid(command); }

}  // namespace tui
