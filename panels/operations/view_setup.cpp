/*
 * Lets the user choose a panel's sort order, view mode and columns, and applies the choice. The
 * two menus encode a choice as an offset from a base command, run through RunPopup and decode the
 * answer; the column dialog and the toggles change the drive's flags and widths directly. Layout
 * changes end in Redisplay, which reads the directory again only when asked to. Sorting refreshes
 * the panel by itself, because the cursor has to follow its record to a new position.
 */
#include "panels/operations/view_setup.h"

#include <algorithm>

#include "app/settings/view_modes.h"
#include "core/text/numbers.h"
#include "panels/panel/file_panel.h"
#include "resources/app/panel_setup.h"
#include "resources/panels/panel_operations.h"
#include "resources/tui/commands.h"
#include "tui/menus/menu_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

struct SortChoice {
    TextId caption;
    SortMode mode;
};

// The order here is the order in the menu. It is free to differ from the enum's, since the command
// carries the mode and not the row.
constexpr std::array kSortChoices{
    SortChoice{Text::SortByName, SortMode::Name},
    SortChoice{Text::SortByLongName, SortMode::LongName},
    SortChoice{Text::SortByExtension, SortMode::Extension},
    SortChoice{Text::SortByLongExtension, SortMode::LongExtension},
    SortChoice{Text::SortBySize, SortMode::Size},
    SortChoice{Text::SortByDate, SortMode::Date},
    SortChoice{Text::SortByDescription, SortMode::Description},
    SortChoice{Text::SortByGroup, SortMode::Group},
    SortChoice{Text::SortUnsorted, SortMode::Unsorted},
};

constexpr int kSortBoxWidth = 15;
constexpr int kSortBoxHeight = 8;
constexpr int kModeBoxWidth = 15;
constexpr int kModeBoxHeight = 9;
constexpr std::size_t kMaxModeName = 25;
// The name width must exceed the extension width by at least this much.
constexpr int kMinNameRoom = 5;
constexpr int kMaxColumnWidth = 253;

// SortMenu subtracts the same base to get the mode back, so both sides must change together.
CommandId SortCommand(SortMode mode) { return Cmd::FirstSortChoice + static_cast<int>(mode); }

// Runs a menu at the panel's top left corner, kept on the desktop.
CommandId RunPopup(const TFilePanel& panel, TMenu& menu, int width, int height, HelpId help) {
    TGroup* desktop = Desktop();
    if (!desktop) return kNoCommand;
    TPoint at = desktop->MakeLocal(panel.MakeGlobal({}));
    // The corner moves left or up until the box fits. On a desktop 80 columns wide, a box of 15
    // starts at column 65 at the latest.
    at.x = at.x < 0 ? 0 : std::min(at.x, desktop->size.x - width);
    at.y = at.y < 0 ? 0 : std::min(at.y, desktop->size.y - height - 2);
    TMenuBox box(TRect{at, at + TPoint{100, 100}}, menu);
    box.helpCtx = help;
    return desktop->ExecView(box);
}

// Gives a reference into the live settings and not a copy. ColumnsText tells the tables apart by
// address, so a copy would match none of them.
const app::ViewModeTable& TableOf(DriveKind kind) {
    app::ViewModeSettings& modes = app::GetViewModes();
    switch (kind) {
        case DriveKind::FoundFiles:
        case DriveKind::ListFile:
        case DriveKind::ListInArchive: return modes.find;
        case DriveKind::Temp: return modes.temp;
        case DriveKind::Archive: return modes.archive;
        case DriveKind::Tape: return modes.tape;
        default: return modes.drive;
    }
}

// Splits a list at its '#' marks. "Brief##Full" gives "Brief", an empty name and "Full".
std::vector<std::string> ModeNames(std::string_view names) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from < names.size() && pieces.size() < app::kViewModeCount) {
        const std::size_t mark = names.find('#', from);
        const std::size_t end = mark == std::string_view::npos ? names.size() : mark;
        // A long name is cut for display, while the search goes on behind its real end, so the
        // names after it keep their places.
        pieces.emplace_back(names.substr(from, std::min(end - from, kMaxModeName)));
        if (mark == std::string_view::npos) break;
        from = mark + 1;
    }
    // Missing names become empty strings, so that callers can index the result by mode without a
    // check.
    pieces.resize(app::kViewModeCount);
    return pieces;
}

std::string ColumnsText(const app::ViewModeTable& table, DisplayFlags flags) {
    // The drive and archive tables must also show the list extension before they count as showing
    // all columns.
    const bool wide = &table == &app::GetViewModes().drive || &table == &app::GetViewModes().archive;
    DisplayFlags all{DisplayFlag::Size, DisplayFlag::Date, DisplayFlag::Time, DisplayFlag::Description};
    if (wide) all.Set(DisplayFlag::ListExtension);
    if (flags.Has(all)) return GetString(Text::AllColumns);
    if (!flags.Has(DisplayFlag::Description) || &table == &app::GetViewModes().archive) return {};
    const bool paths = &table == &app::GetViewModes().find || &table == &app::GetViewModes().temp;
    // In the find and temp tables the description flag is captioned as the path column.
    return GetString(paths ? Text::PathColumn : Text::DescriptionColumn);
}

void Redisplay(TFilePanel& panel, bool reread) {
    // An offset measured on the old columns means nothing on the new ones.
    panel.hScroll = 0;
    if (reread) panel.Reread();
    panel.Relayout();
    panel.NotifyCurrentFile();
}

}  // namespace

void SortMenu(TFilePanel& panel) {
    TMenu menu;
    for (const SortChoice& choice : kSortChoices) {
        menu.NewItem(GetString(choice.caption), SortCommand(choice.mode));
        if (choice.mode == panel.sortMode) menu.defaultItem = menu.Count() - 1;
    }
    const CommandId answer = RunPopup(panel, menu, kSortBoxWidth, kSortBoxHeight, Help::SortMenu);
    if (answer < Cmd::FirstSortChoice || answer == SortCommand(panel.sortMode)) return;
    const auto mode = static_cast<SortMode>(answer - Cmd::FirstSortChoice);
    panel.sortMode = mode;
    // Sorting has lost the order in which the entries were read, and only another read brings it
    // back.
    if (mode == SortMode::Unsorted) return panel.Reread();
    // Held by pointer, because sorting moves the record to another index.
    const FileRecPtr current = panel.CurrentRec();
    panel.files.mode = mode;
    panel.files.Sort();
    if (current) {
        const auto found = std::find(panel.files.begin(), panel.files.end(), current);
        panel.files.current = static_cast<int>(found - panel.files.begin());
    }
    // Needs `files.current` to be right already, since it sets the scroll bar from it. It also
    // drops the record index, whose positions the sort has made stale.
    panel.FilesChanged();
    panel.SetCurrent(panel.files.current);
    panel.DrawAll();
}

void ViewModeMenu(TFilePanel& panel) {
    const app::ViewModeTable& table = TableOf(panel.Kind());
    const std::vector<std::string> names = ModeNames(table.names);
    TMenu menu;
    for (int n = 1; n <= app::kViewModeCount; ++n) {
        const app::ViewMode& mode = table.modes[static_cast<std::size_t>(n - 1)];
        const std::string mark =
            GetString(mode.flags.Has(DisplayFlag::LongName) ? Text::LongNameMark : Text::ShortNameMark);
        // The hot key is the last digit of the mode's number, so a tenth mode would answer to 0.
        // Widths 12 and 3 show as "12.3".
        const std::string caption = '~' + std::to_string(n % 10) + "~ " + std::to_string(mode.nameWidth) + '.' +
                                    std::to_string(mode.extWidth) + ' ' + mark.substr(0, 1) + ' ' +
                                    ColumnsText(table, mode.flags) + names[static_cast<std::size_t>(n - 1)];
        menu.NewItem(caption, Cmd::FirstViewModeChoice + n);
    }
    // View modes count from 1 and menu items from 0; the clamp covers a mode outside the table.
    menu.defaultItem = std::clamp(panel.Drive().viewMode - 1, 0, app::kViewModeCount - 1);
    const CommandId answer = RunPopup(panel, menu, kModeBoxWidth, kModeBoxHeight, Help::ViewModeMenu);
    // Mode n has the command base + n, so the base itself is no choice.
    if (answer <= Cmd::FirstViewModeChoice || answer > Cmd::FirstViewModeChoice + app::kViewModeCount) return;
    panel.Drive().SetViewMode(answer - Cmd::FirstViewModeChoice);
    Redisplay(panel, false);
}

void ColumnSetup(TFilePanel& panel) {
    TDrive& drive = panel.Drive();
    // Taken once before the loop, so that the comparison at the end also sees flags changed by a
    // switch of view mode inside the dialog.
    const DisplayFlags before = drive.displayFlags;
    const auto dialogOf = [&panel] {
        if (IsListKind(panel.Kind())) return Dlg::ListColumnSetup;
        return panel.Kind() == DriveKind::Archive ? Dlg::ArchiveColumnSetup : Dlg::ColumnSetup;
    };
    while (true) {
        // Filled from the drive on each round, so widths that were refused are not offered again.
        Dlg::ColumnSetupData data{
            .flags = host::Flags<Dlg::ColumnSetupData::Flags>::FromBits(drive.displayFlags.Bits()),
            .nameWidth = std::to_string(drive.nameWidth),
            .extWidth = std::to_string(drive.extWidth)};
        const CommandId answer = ExecResource(dialogOf(), data);
        // These two buttons switch the drive to view mode 1 or 2 and open the dialog again on what
        // the drive then holds.
        if (answer == Cmd::Yes || answer == Cmd::No) {
            drive.SetViewMode(answer == Cmd::Yes ? 1 : 2);
            continue;
        }
        if (answer != Cmd::Ok) return;
        // Text that is no number becomes -1 and fails the same test as a negative width.
        const auto name = static_cast<int>(ParseInt(data.nameWidth).value_or(-1));
        const auto ext = static_cast<int>(ParseInt(data.extWidth).value_or(-1));
        // With an extension width of 3, a name width of 8 passes and 7 is refused. The limit on
        // the name also bounds the extension, which has to be smaller.
        if (name < 0 || ext < 0 || name > kMaxColumnWidth || name < ext + kMinNameRoom) {
            ShowError(Text::BadNameWidths);
            continue;
        }
        drive.displayFlags = DisplayFlags::FromBits(data.flags.Bits());
        drive.nameWidth = name;
        drive.extWidth = ext;
        break;
    }
    // The exclusive or leaves just the flags that differ. If only Size was switched, the panel is
    // laid out again without a read.
    const auto changed = DisplayFlags::FromBits(before.Bits() ^ drive.displayFlags.Bits());
    const bool reread = (panel.OnDisk() || panel.Kind() == DriveKind::Tape) &&
                        changed.HasAny({DisplayFlag::Description, DisplayFlag::ListExtension});
    Redisplay(panel, reread);
}

void ToggleDescriptionColumn(TFilePanel& panel) {
    const DriveKind kind = panel.Kind();
    if (kind == DriveKind::Disk || kind == DriveKind::Tape) {
        panel.Drive().displayFlags.Toggle(DisplayFlag::Description);
        Redisplay(panel, true);
    } else if (IsListKind(kind)) {
        panel.Drive().displayFlags.Toggle(DisplayFlag::Description);
        Redisplay(panel, false);
    }
}

void ToggleLongNames(TFilePanel& panel) {
    if (panel.Kind() == DriveKind::ListInArchive || panel.Kind() == DriveKind::Archive) return;
    panel.Drive().displayFlags.Toggle(DisplayFlag::LongName);
    Redisplay(panel, true);
}

void ToggleFullView(TFilePanel& panel) {
    TDrive& drive = panel.Drive();
    constexpr int kFullMode = 2;
    if (drive.viewMode == kFullMode) {
        // If the mode before was the full one too, going back to it would change nothing, so mode
        // 1 is taken.
        const int back = drive.prevViewMode == kFullMode ? 1 : drive.prevViewMode;
        drive.SetViewMode(back);
    } else {
        drive.SetViewMode(kFullMode);
    }
    Redisplay(panel, true);
}

}  // namespace panels
