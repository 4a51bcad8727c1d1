#pragma once

#include <array>

#include "core/files/drive_settings.h"
#include "core/text/country.h"
#include "tui/dialogs/cluster.h"
#include "tui/dialogs/dialog.h"
#include "tui/lists/list_box.h"
#include "tui/views/dialog_data.h"
#include "tui/views/scroll_bar.h"

// The views that only the setup dialogs have. All come from the dialog file.

namespace app {

// The options of one drive at a time.
class TDriveCheckBoxes : public tui::TCheckBoxes {
public:
    using TCheckBoxes::TCheckBoxes;

    void ShowDrive(int index);
    void Press(int item) override;

    std::array<core::DriveOptionSet, core::kDriveLetterCount> drives;

private:
    int shown_ = 0;
};

// Keeps the drive options on the drive that its list has focused.
class TSystemSetupDialog : public tui::TDialog {
public:
    using TDialog::TDialog;

    void HandleEvent(tui::TEvent& event) override;
};

// A scroll bar whose value is dialog data.
class TDataScrollBar : public tui::TScrollBar {
public:
    using TScrollBar::TScrollBar;

    int DataSize() const override { return 1; }
    void GetData(tui::DialogData& data) const override { data.AddNumber(value); }
    void SetData(tui::DialogData& data) override { SetValue(static_cast<int>(data.TakeNumber())); }
};

// Lets the user try a saver out.
class TSaverSetupDialog : public tui::TDialog {
public:
    using TDialog::TDialog;

    void HandleEvent(tui::TEvent& event) override;
};

// The savers in use, which it takes from the dialog's list of available ones.
class TSaverListBox : public tui::TListBox {
public:
    using TListBox::TListBox;

    void HandleEvent(tui::TEvent& event) override;
};

// The characters 80h to FFh, and below each its upper case. Its dialog data is the lower row.
class TCharTableEditor : public tui::TView {
public:
    using TView::TView;

    int DataSize() const override { return 1; }
    void GetData(tui::DialogData& data) const override;
    void SetData(tui::DialogData& data) override;
    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

private:
    void MoveCursor(int index);

    core::UpperCaseMap table_{};
    int index_ = 0;
    int first_ = 0;
};

}  // namespace app
