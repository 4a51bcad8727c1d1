/*
 * Edits the view modes of the five kinds of panel with one template, EditPanelModes, which gets a
 * dialog, a table of modes and the columns that its check boxes stand for. TViewModeList holds a
 * copy of the modes and shows the focused one in the dialog's boxes and width lines. AcceptModes
 * repeats the dialog until the widths of every mode pass the check. Only then are the table and
 * the two case rules written, the configuration saved and the screen redrawn.
 */
#include <algorithm>
#include <span>

#include "app/dialog_list.h"
#include "app/settings/configuration.h"
#include "app/settings/view_modes.h"
#include "app/setup/detail_list.h"
#include "app/setup/exchange.h"
#include "app/setup/setup_dialogs.h"
#include "core/text/numbers.h"
#include "resources/app/panel_setup.h"
#include "tui/dialogs/cluster.h"
#include "tui/input/input_line.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

using enum DisplayFlag;

// What the check boxes of each dialog stand for.
constexpr std::array kDiskColumns{LongName, Size, Date, Time, Description, Extension};
// The position in the array is the number of the check box, so each array must follow the order of
// the boxes in its dialog.
constexpr std::array kListColumns{LongName, Size, Date, Time, Path, ListExtension};
constexpr std::array kTapeColumns{LongName, Size, Date, Time, Description, ListExtension};
constexpr std::array kArchiveColumns{LongName, Size, Date, Time, PackedSize, Ratio, Extension};

// The name width must exceed the extension width by at least 5: with an extension of 3, a name
// width of 8 passes and 7 fails. The upper limit of 253 is itself allowed.
bool HasBadWidths(const ViewMode& mode) {
    constexpr int kLeastNamePart = 5;
    constexpr int kWidestName = 253;
    return mode.nameWidth < mode.extWidth + kLeastNamePart || mode.nameWidth > kWidestName;
}

// References to controls owned by the dialog, so neither this nor the list that copies it may
// outlive the dialog.
struct ModeControls {
    TCheckBoxes& columns;
    TInputLine& nameWidth;
    TInputLine& extWidth;
};

class TViewModeList : public TDetailListOf<ViewMode> {
public:
    // The columns are a view of one of the constant arrays above, not a copy; an array passed here
    // must live as long as the list.
    TViewModeList(const TRect& bounds, TScrollBar* bar, ModeControls controls, std::span<const DisplayFlag> columns)
        : TDetailListOf(bounds, 1, bar, {}), controls_(controls), columns_(columns) {}

    std::string GetText(int item) const override {
        return Format(Text::ViewModeLine, item + 1, Items()[item].nameWidth, Items()[item].extWidth);
    }

private:
    // Expects a mode, since the list is filled from the whole table and nothing here removes an
    // item.
    void ShowItem(const ViewMode* mode) override {
        controls_.columns.SetValue(Gather(mode->flags, columns_));
        controls_.columns.DrawView();
        controls_.nameWidth.SetText(IntToStr(mode->nameWidth));
        controls_.extWidth.SetText(IntToStr(mode->extWidth));
    }

    void KeepItem(ViewMode& mode) override {
        Scatter(static_cast<std::uint16_t>(controls_.columns.value), columns_, mode.flags);
        // Negative numbers become 0. For a name width that still fails HasBadWidths, while an
        // extension width of 0 is accepted.
        mode.nameWidth = std::max(StrToInt(controls_.nameWidth.GetText()), 0);
        mode.extWidth = std::max(StrToInt(controls_.extWidth.GetText()), 0);
    }

    ModeControls controls_;
    std::span<const DisplayFlag> columns_;
};

// Runs the dialog until its modes pass the check, or it is cancelled.
template <class Record>
bool AcceptModes(LoadedDialog<Record>& dialog, TViewModeList& list) {
    while (dialog.Exec() != Cmd::Cancel) {
        // The mode edited last is still only in the controls, and the check below reads the items.
        list.KeepDetails();
        const auto bad = std::find_if(list.Items().begin(), list.Items().end(), HasBadWidths);
        if (bad == list.Items().end()) return true;
        // Moves to the first mode that fails, so that its widths are in the controls when the
        // dialog runs again.
        list.FocusItemNum(bad - list.Items().begin());
        ShowError(Text::BadNameWidths);
    }
    return false;
}

template <class Record>
void EditPanelModes(DialogFor<Record> id, ViewModeTable& table, std::span<const DisplayFlag> columns) {
    auto dialog = LoadDialog(id);
    if (!dialog) return;
    TRadioButtons& fileCase = dialog.Find(Record::kFileCase);
    TRadioButtons& dirCase = dialog.Find(Record::kDirCase);
    // The case rules are stored as button numbers, so the buttons must be in the order of the
    // CaseRule values. They are read back the same way after the dialog.
    fileCase.SetValue(static_cast<std::uint32_t>(table.fileCase));
    dirCase.SetValue(static_cast<std::uint32_t>(table.dirCase));

    const ModeControls controls{dialog.Find(Record::kColumns), dialog.Find(Record::kNameWidth),
                                dialog.Find(Record::kExtWidth)};
    auto* list = InsertList<TViewModeList>(*dialog, Record::kModes, controls, columns);
    // Filling inside Rearrange keeps the controls from being read or shown while the items are
    // replaced, and then shows the focused mode once.
    list->Rearrange([&] { list->NewList({table.modes.begin(), table.modes.end()}); });
    if (!AcceptModes(dialog, *list)) return;

    // The list can neither grow nor shrink here, so its items fit the table's array exactly.
    std::copy(list->Items().begin(), list->Items().end(), table.modes.begin());
    table.fileCase = static_cast<CaseRule>(fileCase.value);
    table.dirCase = static_cast<CaseRule>(dirCase.value);
    SaveConfig();
    Application()->Redraw();
}

}  // namespace

void DrivePanelModesSetup() { EditPanelModes(Dlg::DrivePanelModes, GetViewModes().drive, kDiskColumns); }
void FindPanelModesSetup() { EditPanelModes(Dlg::FindPanelModes, GetViewModes().find, kListColumns); }
void TempPanelModesSetup() { EditPanelModes(Dlg::TempPanelModes, GetViewModes().temp, kListColumns); }
void ArcPanelModesSetup() { EditPanelModes(Dlg::ArcPanelModes, GetViewModes().archive, kArchiveColumns); }
void ArvidPanelModesSetup() { EditPanelModes(Dlg::ArvidPanelModes, GetViewModes().tape, kTapeColumns); }

}  // namespace app
