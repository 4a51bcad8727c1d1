/*
 * Runs the setup dialogs for the system, multitasking, interface, confirmations, mouse, country,
 * colours and screen savers. Most pair a Bind function, which lists the dialog fields next to
 * their settings, with EditSettings, which calls it once to fill the record and again after
 * acceptance to store it. Dialogs that check input, reload values or keep data in a view run those
 * steps themselves. After storing, the functions announce the change or mark or save the
 * configuration, and some also lay out the screen or notify panels.
 */
#include <algorithm>
#include <utility>

#include "app/desktop/clock_view.h"
#include "app/desktop/layout.h"
#include "app/directories.h"
#include "app/palettes/vga_palette_editor.h"
#include "app/settings/configuration.h"
#include "app/settings/confirmations.h"
#include "app/settings/ini_settings.h"
#include "app/settings/panel_settings.h"
#include "app/settings/saver_settings.h"
#include "app/settings/system_settings.h"
#include "app/setup/exchange.h"
#include "app/setup/setup_dialogs.h"
#include "app/setup/setup_views.h"
#include "core/files/directories.h"
#include "core/files/search.h"
#include "core/streams/bytes.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "resources/app/commands.h"
#include "resources/app/general_setup.h"
#include "tui/colors/color_dialog.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/settings.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

// A zero-based index, 2 for drive C, used both for the selected line of the drive list and for the
// drive option array, so the two start on the same drive.
constexpr int kFirstShownDrive = 'C' - 'A';
constexpr int kLeastIdleNumber = 64;
constexpr int kGreatestIdleNumber = 200;

ListData DriveLetters() {
    ListData letters{.selection = kFirstShownDrive};
    for (char letter = 'A'; letter <= 'Z'; ++letter) letters.items.push_back({letter, ':'});
    return letters;
}

// Runs in both directions, so whatever it does besides the exchanges must be harmless when the
// settings are shown as well as when they are kept.
void BindSystem(const Exchange& exchange, Dlg::SystemSetupData& data) {
    using enum SystemFlag;
    SystemSettings& system = GetSystemSettings();
    exchange(data.flags, system.flags,
             {InternalEditor, InternalViewer, ShowHidden, OutsideClipboard, LoaderOption, SharedCopyBuffer, FlushDisks,
              ClearCdReadOnly, SafeDiskAccess});
    exchange(data.mode1, system.userScreenModes[0]);
    exchange(data.mode2, system.userScreenModes[1]);
    exchange(data.tempDirectory, system.tempDirectory);

    // The boxes keep the options of all drives themselves.
    data.drives = DriveLetters();
    // A copy, so that on Keep the exchange writes to a local that is then dropped. SystemSetup
    // stores the options from the check box view, which holds them for every drive.
    DriveOptionSet shown = GetDriveSettings().options[kFirstShownDrive];
    exchange(data.driveOptions, shown);
}

// The idle number is absent here because MultitaskingSetup must check its range before storing it.
void BindStartup(const Exchange& exchange, Dlg::StartupSetupData& data) {
    using enum StartupOption;
    using enum ShutdownOption;
    using enum MultitaskOption;
    using enum TimeSliceOption;
    SystemSettings& system = GetSystemSettings();
    exchange(data.startup, system.startup, {UserMenu, RestoreScreenMode, ClearHistories, ProgramPalette});
    exchange(data.shutdown, system.shutdown, {SaveDesktop, KeepActiveDirectory, RestorePalette, Blinking, IdleExit});
    // The multitask word is split over two fields, here and at the method field below, and each
    // exchange names just the bits that its own boxes stand for.
    exchange(data.background, system.multitask,
             {IdleWhileLoading, IdleWhileCopying, IdleWhileReadingArchive, IdleWhileSearching});
    exchange(data.timeSlices, system.timeSlices, {DosIdle, Host, DesqView, AdaptiveIdle});
    exchange(data.method, system.multitask, {FirstMethodOnly});
}

void BindInterface(const Exchange& exchange, Dlg::InterfaceSetupData& data) {
    using enum InterfaceOption;
    // The order of the names is the order of the check boxes, so the first box is Clock. Moving a
    // name without moving its box would tie the box to another option.
    exchange(data.screen, UiSettings().interfaceOptions,
             {Clock, HideMenuBar, HideStatusLine, HideCommandLine, AutoHideCommandLine, PanelScrollBars,
              EscShowsUserScreen, BlockInsertCursor, PlainDriveMenu});
    exchange(data.remember, UiSettings().interfaceOptions,
             {EditHistory, ViewHistory, DirHistory, KeepEditorPosition, KeepViewerPosition});
    exchange(data.driveInfo, GetPanelSettings().driveInfoType);
}

// Fits the desktop and the command line to the current options. The desktop gets the line's row
// only if the line exists and is not hidden, so both are placed from the same lineShown value.
void LayOutScreen() {
    const TPoint screen = Application()->size;
    TView* line = CommandLine();
    const bool lineShown = line && !UiSettings().Has(InterfaceOption::HideCommandLine);
    Desktop()->Locate(DesktopBounds(screen, lineShown));
    if (line) {
        line->Locate(CommandLineBounds(screen, lineShown));
        lineShown ? line->Show() : line->Hide();
    }
    if (TView* clock = ClockView()) UiSettings().Has(InterfaceOption::Clock) ? clock->Show() : clock->Hide();
}

void BindConfirmations(const Exchange& exchange, Dlg::ConfirmationSetupData& data) {
    using enum ConfirmOption;
    exchange(data.options, ConfirmOptions(),
             {EraseOne, EraseSeveral, EraseNonEmptyDirectory, EraseReadOnly, CreateDirectory, CloseCdPlayer,
              DragAndDrop, FormatUnderOs2, Quit});
}

void BindMouse(const Exchange& exchange, Dlg::MouseSetupData& data) {
    exchange(data.options, UiSettings().mouseOptions);
    exchange(data.speedX, UiSettings().mouseSpeedX);
    exchange(data.speedY, UiSettings().mouseSpeedY);
}

// Takes the country settings as a parameter, unlike the other Bind functions, so that CountrySetup
// can show a working copy and keep into the real settings. A separator held as a single char
// becomes a space if its field is left empty.
void BindCountry(const Exchange& exchange, Dlg::CountrySetupData& data, TCountrySettings& country) {
    exchange(data.dateFormat, country.dateFormat);
    exchange(data.timeFormat, country.timeFormat);
    exchange(data.currencyFormat, country.currencyFormat);
    exchange(data.dateSeparator, country.dateSeparator);
    exchange(data.timeSeparator, country.timeSeparator);
    exchange(data.thousandsSeparator, country.thousandsSeparator);
    exchange(data.decimalSeparator, country.decimalSeparator);
    exchange(data.currencyDigits, country.currencyDigits);
    exchange(data.currencySymbol, country.currencySymbol);

    // The table is exchanged as text and copied back. On Show this puts the same bytes back; on
    // Keep a text shorter than the table leaves the remaining entries as they were, and a longer
    // one is cut.
    std::string upperCase(AsText(country.upperCase));
    exchange(data.upperCase, upperCase);
    std::copy_n(upperCase.begin(), std::min(upperCase.size(), country.upperCase.size()), country.upperCase.begin());
}

// Returns the built-in savers in their own order, followed by the files found, sorted by name.
std::vector<std::string> AvailableSavers() {
    std::vector<std::string> names(kBuiltInSavers.begin(), kBuiltInSavers.end());
    const std::string mask = MatchCase(StartDirectory() + "SSAVERS") + "\\*.SS";
    LongSearchRec search;
    for (auto found = FindFirstEx(mask, kAnyFile, search); found; found = FindNextEx(search)) {
        names.push_back(search.longName);
    }
    // Sorting starts behind the built-in names, so they stay at the top of the list.
    std::sort(names.begin() + kBuiltInSavers.size(), names.end());
    return names;
}

}  // namespace

void SystemSetup() {
    auto dialog = LoadDialog(Dlg::SystemSetup);
    auto* boxes = dialog ? dialog->Find<TDriveCheckBoxes>() : nullptr;
    if (!boxes) return;
    // The view gets the options of all drives before the dialog runs, because the record carries
    // those of one drive only.
    boxes->drives = GetDriveSettings().options;
    boxes->ShowDrive(kFirstShownDrive);
    if (!EditSettings(dialog, BindSystem)) return;
    // A drive that gains or loses its long names shows other names, so its panels read it again.
    const auto before = std::exchange(GetDriveSettings().options, boxes->drives);
    for (int drive = 0; drive < kDriveLetterCount; ++drive) {
        // Tells of a change either way; for drive index 2 the path sent is "C:\".
        if (before[drive].Has(DriveOption::NoLongNames) != boxes->drives[drive].Has(DriveOption::NoLongNames)) {
            NotifyDirChanged(std::string{static_cast<char>('A' + drive), ':', '\\'});
        }
    }
    AnnounceSettingsChanged();
}

void MultitaskingSetup() {
    auto dialog = LoadDialog(Dlg::StartupSetup);
    Dlg::StartupSetupData data{.idleNumber = IntToStr(GetSystemSettings().idleNumber)};
    BindStartup(Exchange(Exchange::Direction::Show), data);
    // The record outlives each round, so after a number out of range the dialog opens again with
    // everything the user entered. Nothing is stored until the number passes; 64 and 200
    // themselves are accepted.
    while (dialog.Exec(data) != Cmd::Cancel) {
        const int number = StrToInt(data.idleNumber);
        if (number >= kLeastIdleNumber && number <= kGreatestIdleNumber) {
            GetSystemSettings().idleNumber = number;
            BindStartup(Exchange(Exchange::Direction::Keep), data);
            return AnnounceSettingsChanged();
        }
        ShowError(Text::IdleNumberOutOfRange);
    }
}

void InterfaceSetup() {
    TUiSettings& ui = UiSettings();
    // The scroll bar state lives in panelScrollBarsShown, and the option bit only carries it
    // through the dialog. It is copied in here and copied back after acceptance.
    ui.interfaceOptions.Set(InterfaceOption::PanelScrollBars, ui.panelScrollBarsShown);
    const bool accepted = EditSettings(Dlg::InterfaceSetup, BindInterface);
    SaveIni("DriveInfoType");
    if (!accepted) return;
    ui.panelScrollBarsShown = ui.Has(InterfaceOption::PanelScrollBars);
    LayOutScreen();
    AnnounceSettingsChanged();
    Application()->Repaint();
}

void ConfirmationSetup() {
    if (EditSettings(Dlg::ConfirmationSetup, BindConfirmations)) MarkConfigChanged();
}

void MouseSetup() {
    if (EditSettings(Dlg::MouseSetup, BindMouse)) AnnounceSettingsChanged();
}

void CountrySetup() {
    auto dialog = LoadDialog(Dlg::CountrySetup);
    // Edits a copy, so that Cancel leaves the settings untouched even after the country values
    // were read anew.
    TCountrySettings country = CountrySettings();
    Dlg::CountrySetupData data;
    for (;;) {
        BindCountry(Exchange(Exchange::Direction::Show), data, country);
        const CommandId answer = dialog.Exec(data);
        if (answer == Cmd::Cancel) return;
        if (answer == Cmd::Ok) break;
        // Any answer other than Cancel and OK ends up here. The values read replace the whole
        // copy, so edits made in the dialog are lost, and the next round shows the new values.
        country = ReadCountryInfo();
    }
    // Must come before the steps below, so that the tables and the views work from the new
    // settings.
    BindCountry(Exchange(Exchange::Direction::Keep), data, CountrySettings());
    InitXlatTables();
    MessageAllViews(EventKind::Command, Cmd::RefreshSettings);
    MarkConfigChanged();
}

void ColorSetup() {
    if (EditColors(EditVgaPalette)) SaveConfig();
}

void ScreenSaverSetup() {
    using Box = Dlg::SaverSetupData::Options;
    SaverSettings& saver = GetSaverSettings();
    // The record is filled by hand because its option boxes combine a separate bool with one bit
    // of the saver options, which a single exchange cannot express.
    Dlg::SaverSetupData data{.available = {AvailableSavers()}, .chosen = {saver.chosen}, .delay = saver.delayMinutes};
    data.options.Set(Box::Enabled, saver.enabled);
    data.options.Set(Box::ScreenCorners, saver.options.Has(SaverOption::ScreenCorners));
    if (ExecResource(Dlg::SaverSetup, data) == Cmd::Cancel) return;

    saver.chosen = data.chosen.items;
    saver.delayMinutes = data.delay;
    saver.enabled = data.options.Has(Box::Enabled);
    saver.options.Set(SaverOption::ScreenCorners, data.options.Has(Box::ScreenCorners));
    AnnounceSettingsChanged();
}

}  // namespace app
