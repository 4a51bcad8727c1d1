/*
 * Shows a can on the desktop that takes dropped files and can be dragged about. It erases nothing
 * itself: on a FilesDropped broadcast it sends a command with the files back to the view they came
 * from. A double click likewise only posts a command.
 */
#include "app/desktop/trash_can.h"

#include <array>
#include <utility>

#include "app/settings/confirmations.h"
#include "resources/app/commands.h"
#include "resources/app/desktop.h"
#include "resources/tui/commands.h"
#include "tui/program/desktop.h"
#include "tui/resources/strings.h"
#include "tui/settings.h"
#include "tui/views/command_set.h"

namespace app {
namespace {

using namespace tui;

enum Color { kNormal = 1, kSelected, kDragged };

constexpr std::array<std::uint8_t, 8> kPalette{24, 25, 26, 27, 28, 29, 30, 31};
constexpr std::string_view kLid = "\xD1\xD1\xD8\xD1\xD1";
constexpr std::string_view kPoorLid = "\xCD\xCD\xCD\xCD\xCD";
constexpr std::string_view kBottom = "\xC0\xC1\xC1\xC1\xD9";

void Erase(const DroppedFiles& drop) {
    auto& confirmations = ConfirmOptions();
    const auto saved = confirmations;
    // With confirmation of drops switched off, all confirmations are cleared while the source
    // handles the command. The options are shared with the rest of the program, so the saved copy
    // has to be put back straight afterwards.
    if (!saved.Has(ConfirmOption::DragAndDrop)) confirmations = {};
    SendCommand(drop.source, Cmd::EraseDroppedFiles, drop.files);
    confirmations = saved;
}

}  // namespace

TTrashCan::TTrashCan(const core::TRect& bounds) : TView(bounds) {
    growMode = kGrowAll;
    options.Set(Option::TopSelect);
    eventMask.Set(EventKind::Broadcast);
    // The can starts hidden, and Toggle brings it out.
    Hide();
}

void TTrashCan::Draw() {
    // Dragging is tested first, so a can that is also selected still shows the dragged colour.
    const Color color = GetState(State::Dragging) ? kDragged : GetState(State::Selected) ? kSelected : kNormal;
    WriteStr(0, 0, UiSettings().poorFrames ? kPoorLid : kLid, color);
    WriteStr(0, 1, GetString(Text::TrashCan), color);
    WriteStr(0, 2, kBottom, color);
}

Palette TTrashCan::GetPalette() const { return kPalette; }

void TTrashCan::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.IsBroadcast(Cmd::FilesDropped)) {
        const auto* drop = event.info.Get<const DroppedFiles>();
        // A drop elsewhere leaves the event uncleared, so another view can still take it.
        if (!drop || !GetState(State::Visible) || !MouseInView(drop->where)) return;
        Erase(*drop);
        ClearEvent(event);
    } else if (event.what == EventKind::MouseDown) {
        if (event.doubleClick) {
            PutCommand(Cmd::Undelete);
        } else {
            // Equal size limits allow moving but no resizing.
            DragView(event, {Drag::Move, Drag::LimitLeft, Drag::LimitTop, Drag::LimitRight, Drag::LimitBottom},
                     owner->GetExtent(), {size, size});
        }
        ClearEvent(event);
    }
}

void TTrashCan::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit == State::Selected) EnableCommands({Cmd::Next, Cmd::Prev});
    if (bit == State::Selected || bit == State::Focused || bit == State::Dragging) DrawView();
}

void TTrashCan::Toggle() {
    if (GetState(State::Visible)) return Hide();
    Show();
    // Without this, the can could reappear behind other windows.
    MakeFirst();
}

TTrashCan* TrashCan() { return Desktop() ? Desktop()->Find<TTrashCan>() : nullptr; }

}  // namespace app
