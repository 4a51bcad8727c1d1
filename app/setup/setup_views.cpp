/*
 * Implements the views that the system, saver and country dialogs need beyond the standard
 * controls. TSystemSetupDialog makes the drive check boxes follow the focused line of the drive
 * list, and TDriveCheckBoxes keeps the options of every drive while showing those of one. The
 * saver views preview a saver and move names into the chosen list. TCharTableEditor edits the
 * upper-case table for the characters from 0x80 on, scrolling it under a cursor.
 */
#include "app/setup/setup_views.h"

#include <algorithm>

#include "app/savers/screen_savers.h"
#include "app/setup/setup_dialogs.h"
#include "core/objects/registry.h"
#include "core/streams/bytes.h"
#include "resources/app/general_setup.h"
#include "tui/resources/dialogs.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

constexpr int kFirstHighCharacter = 0x80;

bool IsCaseTableEntry(char c) {
    // The cast matters where char is signed: the byte 0x80 would be -128 there and fail the
    // comparison.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<std::uint8_t>(c) >= kFirstHighCharacter;
}

}  // namespace

void RegisterSetupViews() {
    // The numbers identify the classes in streams, so a number must stay with its class for stored
    // dialogs to load.
    RegisterType<TSystemSetupDialog>(15001);
    RegisterType<TDriveCheckBoxes>(15002);
    RegisterType<TDataScrollBar>(15004);
    RegisterType<TSaverSetupDialog>(15005);
    RegisterType<TSaverListBox>(15006);
    RegisterType<TCharTableEditor>(15007);
}

void TDriveCheckBoxes::ShowDrive(int index) {
    // Clamping keeps shown_ a valid index for Press, whatever the list reports.
    shown_ = std::clamp(index, 0, kDriveLetterCount - 1);
    SetValue(drives[shown_].Bits());
    DrawView();
}

void TDriveCheckBoxes::Press(int item) {
    TCheckBoxes::Press(item);
    // Stores the change at once, because ShowDrive reloads the boxes from this array after the
    // dialog's events.
    drives[shown_] = static_cast<DriveOption>(value);
}

void TSystemSetupDialog::HandleEvent(TEvent& event) {
    const TListBox* list = Find<TListBox>();
    auto* boxes = Find<TDriveCheckBoxes>();
    if (!list || !boxes) return TDialog::HandleEvent(event);

    // Space in the drive list toggles the first box of the focused drive. The event is cleared so
    // that the list does not act on it too.
    if (current == list && event.IsKey(Key::Space)) {
        boxes->Press(0);
        ClearEvent(event);
    }
    TDialog::HandleEvent(event);
    boxes->ShowDrive(list->focused);
}

void TSaverSetupDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    const TListBox* available = FindControl(*this, Dlg::SaverSetupData::kAvailable);
    if (!event.IsCommand(Cmd::TestSaver) || !available) return;
    ClearEvent(event);
    PreviewScreenSaver(available->Items(), available->focused);
}

void TSaverListBox::HandleEvent(TEvent& event) {
    TListBox::HandleEvent(event);
    if (event.IsBroadcast(Cmd::RemoveSaver)) RemoveFocused();
    if (!event.IsBroadcast(Cmd::AddSaver)) return;

    const TListBox* available = FindControl(*owner, Dlg::SaverSetupData::kAvailable);
    const std::string* name = available ? available->FocusedItem() : nullptr;
    // Appends the name, so the chosen savers keep the order in which they were added, and ignores
    // one that is already there.
    if (name && std::find(Items().begin(), Items().end(), *name) == Items().end()) InsertItem(Count(), *name);
}

void TCharTableEditor::GetData(DialogData& data) const { data.AddText(std::string(AsText(table_))); }

void TCharTableEditor::SetData(DialogData& data) {
    const std::string text = data.TakeText();
    // A text shorter than the table leaves the entries behind it unchanged, and a longer one is
    // cut.
    std::copy_n(text.begin(), std::min(text.size(), table_.size()), table_.begin());
    DrawView();
}

void TCharTableEditor::Draw() {
    constexpr int kNormal = 1;
    constexpr int kCursor = 3;
    TDrawBuffer characters(GetColor(kNormal));
    TDrawBuffer upperCase(GetColor(kNormal));
    // Column 0 shows entry first_. With first_ at 10, entry 12 is in column 2, with character 0x8C
    // above and its upper-case form below.
    for (int index = first_; index < std::min<int>(first_ + size.x, table_.size()); ++index) {
        const Attr attr = GetColor(index == index_ ? kCursor : kNormal);
        characters[index - first_] = {static_cast<char>(kFirstHighCharacter + index), attr};
        upperCase[index - first_] = {static_cast<char>(table_[index]), attr};
    }
    WriteLine(0, characters);
    WriteLine(1, upperCase);
    SetCursor(index_ - first_, 1);
    ShowCursor();
}

// The colours of an input line.
Palette TCharTableEditor::GetPalette() const {
    static constexpr std::array<std::uint8_t, 3> kPalette{19, 19, 20};
    return kPalette;
}

void TCharTableEditor::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.Is(EventKind::MouseDown)) {
        MoveCursor(first_ + MakeLocal(event.where).x);
    } else if (event.IsKey(Key::Left) || event.IsKey(Key::Right)) {
        MoveCursor(index_ + (event.IsKey(Key::Left) ? -1 : 1));
    } else if (event.Is(EventKind::KeyDown) && IsCaseTableEntry(event.CharCode())) {
        // Typing overwrites the entry and steps on. Characters that do not qualify leave the event
        // uncleared for others to handle.
        table_[index_] = static_cast<std::uint8_t>(event.CharCode());
        MoveCursor(index_ + 1);
    } else {
        return;
    }
    ClearEvent(event);
}

void TCharTableEditor::MoveCursor(int index) {
    index_ = std::clamp<int>(index, 0, table_.size() - 1);
    // Scrolls just far enough to keep the cursor visible. With a width of 20 and first_ at 0,
    // moving to entry 25 makes first_ 6; moving back to entry 3 then makes it 3.
    first_ = std::min(std::max(first_, index_ - size.x + 1), index_);
    DrawView();
}

}  // namespace app
