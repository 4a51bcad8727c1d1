/*
 * Draws the information rows of a file panel and lets its files be dragged from them. Layout works
 * out from the panel's kind, its options and the settings which rows there are and in what order;
 * Draw and HandleEvent both ask it, so the mouse finds the row that was drawn at that height. The
 * contents are read from the panel at each drawing, and no copy is kept here. Texts for MoveCStr
 * use tildes as colour switches, so names and masks are escaped before they are put in one. A
 * mouse press goes to DragFrom, or on the divider to SelectByDragging.
 */
#include "panels/panel/panel_info_line.h"

#include <algorithm>

#include "app/settings/panel_settings.h"
#include "core/files/name_column.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "panels/operations/drag_drop.h"
#include "panels/panel/file_panel.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"

namespace panels {

using namespace core;
using namespace tui;
using app::PanelFeature;
using app::PanelOption;

namespace {

// The colour numbers below count from 1 into this table: kDetailsColor takes 0x19 and
// kFreeFigures, the seventh, takes 0x1F. A new colour needs an entry here as well.
constexpr std::array<std::uint8_t, 7> kInfoPalette{0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
constexpr int kDetailsColor = 1;
constexpr int kSelectionColor = 2;
constexpr int kSelectionFigures = 3;
constexpr int kTotalsColor = 4;
constexpr int kTotalsFigures = 5;
constexpr int kFreeColor = 6;
constexpr int kFreeFigures = 7;

constexpr char kLineChar = '\xC4';
// Also serves as a marker: DrawDivider has the separators drawn with it in a spare buffer and then
// looks for it there.
constexpr char kCrossingChar = '\xC1';

// Whether the long name says more than the short one.
bool LongNameWorthShowing(const TFileRec& rec) {
    if (rec.IsParent()) return false;
    const std::string shortName = rec.ShortName();
    switch (app::GetPanelSettings().showLongName) {
        case app::ShowLongName::Never: return false;
        // With the long name "Readme.txt" and the short name "README.TXT" this gives false, as
        // only the case differs, while the next choice gives true. That one hides the long name
        // only if both are equal and in capitals.
        case app::ShowLongName::UnlessShort: return !EqualsNoCase(rec.longName, shortName);
        case app::ShowLongName::UnlessShortAndUpper:
            return rec.longName != shortName || UpStrCopy(rec.longName) != rec.longName;
    }
    return true;
}

// Puts a text in a line as the setting aligns long names.
int AlignedColumn(std::string_view text, int width) {
    // CStrLen leaves out the tildes, which take no room on screen. A text of 10 in a width of 40
    // starts at 30 on the right and at 15 in the centre; one that is too long starts at 0.
    const int length = CStrLen(text);
    switch (app::GetPanelSettings().alignLfnInBottom) {
        case app::NameAlignment::Left: return 0;
        case app::NameAlignment::Right: return std::max(0, width - length);
        case app::NameAlignment::Center: break;
    }
    return std::max(0, (width - length) / 2);
}

int Centred(std::string_view text, int width) { return std::max(0, (width - CStrLen(text)) / 2); }

// Blanks left out. A tilde in the mask is itself, not a colour switch.
std::string MaskText(std::string_view mask) {
    std::string text;
    for (char ch : mask) {
        if (ch != ' ') text += ch;
    }
    // Only one leading semicolon goes, and only after the blanks are out: " ; *.cpp; *.h" becomes
    // "*.cpp;*.h".
    if (text.starts_with(';')) text.erase(0, 1);
    return Literal(text);
}

}  // namespace

std::string SelectionSummary(const TFilePanel& panel) {
    const SelectionTotals& totals = panel.Selection();
    std::string text = '~' + FormatSize(totals.size);
    // In an archive the second figure is the packed size; it is left out when it would repeat the
    // first.
    if (panel.Kind() == DriveKind::Archive && totals.altSize != totals.size) {
        text += '(' + FormatSize(totals.altSize) + ')';
    }
    return text + GetString(Text::BytesIn) + std::to_string(totals.count) + '~' +
           GetString(totals.count == 1 ? Text::SelectedFile : Text::SelectedFiles);
}

std::string QuickSearchLine(const TFilePanel& panel, int width) {
    const std::string label = GetString(Text::QuickSearchLabel);
    std::string typed = panel.quickSearch ? panel.quickSearch->text : std::string();
    // Shortens only this copy for display; the panel's search text keeps its last character.
    if (app::GetPanelSettings().quickSearchByMask && !typed.empty()) typed.pop_back();
    const int room = width - static_cast<int>(label.size()) - 1;
    if (static_cast<int>(typed.size()) > room && room > 0) {
        // Keeps the end of the text, where the typing goes on, and leaves one column for the cut
        // mark. With room for 15 and 20 characters typed, it starts at 6 and shows the mark and
        // the last 14.
        typed = typed.substr(typed.size() - static_cast<std::size_t>(room) + 1);
        return label + TheNameMarks().cut + '~' + Literal(typed) + '~';
    }
    return label + '~' + Literal(typed) + '~';
}

std::string FitLongName(std::string_view name, int width) {
    // Also keeps width - 1 below from going negative.
    if (width <= 0) return {};
    if (static_cast<int>(name.size()) <= width) return FormatPanelName(name, width, 0, NameFormat::EscapeTildes);
    const char mark = TheNameMarks().cut;
    // Cutting "abcdefghij" to 6 gives "abcde" and the mark at the end, or the mark and "fghij" at
    // the start. Lengths are taken before the tildes are escaped, since the escapes take no room
    // on screen.
    switch (app::GetPanelSettings().lfnCutSide) {
        case app::CutSide::End:
            return FormatPanelName(std::string(name.substr(0, static_cast<std::size_t>(width - 1))) + mark, width, 0,
                                   {NameFormat::EscapeTildes, NameFormat::KeepBlanks});
        case app::CutSide::Start:
            return FormatPanelName(mark + std::string(name.substr(name.size() - static_cast<std::size_t>(width - 1))),
                                   width, 0, NameFormat::EscapeTildes);
        case app::CutSide::Middle: break;
    }
    return FormatPanelName(name, width, 0, {NameFormat::EscapeTildes, NameFormat::CutMarks});
}

TPanelInfoLine::TPanelInfoLine(const TRect& bounds, TFilePanel* filePanel)
    : TCollapsibleView(bounds), panel(filePanel) {
    // Only mouse events are let in; the panel draws this view again when something else changes.
    eventMask = kMouseEvents;
}

// Reads in the order in which Store writes, the base class first; the two have to change together.
TPanelInfoLine::TPanelInfoLine(TStream& stream) : TCollapsibleView(stream) { GetPeerViewPtr(stream, panel); }

void TPanelInfoLine::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    PutPeerViewPtr(stream, panel);
}

Palette TPanelInfoLine::GetPalette() const { return kInfoPalette; }

// The position in the result is the row's height in the view. With divider, details and free space
// switched on, a plain drive gives Divider, Details, FreeSpace, while an archive gives Divider,
// Details, Directory, because lists have no free space row. Without a panel it is empty.
std::basic_string<TPanelInfoLine::Row> TPanelInfoLine::Layout() const {
    std::basic_string<Row> rows;
    if (!panel) return rows;
    const PanelOptions options = panel->panelOptions;
    const bool list = panel->Kind() == DriveKind::FoundFiles || panel->Kind() == DriveKind::Temp ||
                      panel->Kind() == DriveKind::ListInArchive || panel->Kind() == DriveKind::Archive;
    if (app::GetPanelSettings().features.Has(PanelFeature::InfoDivider)) rows += Row::Divider;
    if (options.Has(PanelOption::DetailsRow)) {
        rows += Row::Details;
        if (list) rows += Row::Directory;
    }
    // One row serves both options; DrawRow decides which text it shows.
    if (options.HasAny({PanelOption::SelectionRow, PanelOption::LongNameRow})) rows += Row::Selection;
    if (options.Has(PanelOption::TotalsRow)) rows += Row::Totals;
    if (!list && options.HasAny({PanelOption::FreeSpaceRow, PanelOption::DescriptionRow})) rows += Row::FreeSpace;
    return rows;
}

void TPanelInfoLine::Draw() {
    if (!panel || panel->IsLocked()) return;
    const std::basic_string<Row> rows = Layout();
    for (int y = 0; y < size.y; ++y) {
        if (y < static_cast<int>(rows.size())) {
            DrawRow(y, rows[static_cast<std::size_t>(y)]);
        } else {
            // The view can be taller than the layout, and rows left over are blanked so that no
            // old text remains.
            WriteLine(y, TDrawBuffer(GetColor(kDetailsColor)));
        }
    }
}

void TPanelInfoLine::DrawDivider(int y) {
    TDrawBuffer line(GetColor(kDetailsColor));
    line.MoveChar(0, kLineChar, GetColor(kDetailsColor), size.x);
    TDrawBuffer crossings(GetColor(kDetailsColor));
    panel->Drive().DrawSeparators(crossings, Cell{kCrossingChar, GetColor(kDetailsColor)});
    const int width = std::max(1, panel->ItemWidth());
    const std::span<const Cell> marks(crossings);
    for (int x = 0; x + 1 < size.x; ++x) {
        // The buffer holds the separators of a single item, so x % width repeats them for each
        // column of files. The second test marks the border between items: x = 12 and 25 for a
        // width of 13.
        if (marks[static_cast<std::size_t>(x % width)].ch == kCrossingChar || (x + 1) % width == 0) {
            line[x] = {kCrossingChar, GetColor(kDetailsColor)};
        }
    }

    const PanelOptions options = panel->panelOptions;
    const app::PanelSettings& settings = app::GetPanelSettings();
    const bool searching = panel->quickSearch && settings.showFileMask;
    const FileRecPtr& rec = panel->CurrentRec();
    std::string text;
    // One text at most fits here, and the selection comes first. The search shows here only if
    // there is no selection row to hold it.
    if (options.Has(PanelOption::SelectionInDivider) && panel->Selection().count > 0) {
        text = SelectionSummary(*panel);
    } else if (searching && !options.Has(PanelOption::SelectionRow)) {
        text = QuickSearchLine(*panel, size.x);
    } else if (options.Has(PanelOption::LongNameInDivider) && rec && LongNameWorthShowing(*rec)) {
        // Two columns fewer, for the blanks put around the text below.
        text = FitLongName(rec->longName, size.x - 2);
    }
    if (!text.empty()) {
        text = ' ' + text + ' ';
        line.MoveCStr(AlignedColumn(text, size.x), text, GetColors(kSelectionColor, kSelectionFigures));
    }
    WriteLine(y, line);
}

void TPanelInfoLine::DrawRow(int y, Row row) {
    TDrawBuffer line(GetColor(kDetailsColor));
    const PanelOptions options = panel->panelOptions;
    const app::PanelSettings& settings = app::GetPanelSettings();
    const FileRecPtr& rec = panel->CurrentRec();
    switch (row) {
        case Row::Divider: return DrawDivider(y);
        case Row::Details:
            if (rec) panel->Drive().FormatInfoLine(line, GetColor(kDetailsColor), *rec);
            break;
        case Row::Directory:
            if (panel->Kind() == DriveKind::Archive) {
                if (rec) {
                    // Padding to 14 keeps the ratio label in place while the cursor moves over
                    // sizes of different lengths.
                    const std::string text = GetString(Text::PackedSizeLabel) + PadRight(FormatSize(rec->altSize), 14) +
                                             GetString(Text::RatioLabel) +
                                             std::to_string(Percent(rec->size, rec->altSize)) + '%';
                    line.MoveStr(0, text, GetColor(kDetailsColor));
                }
            } else if (rec && IsListKind(panel->Kind())) {
                // FitLongName escapes tildes, so this has to go through MoveCStr, where MoveStr
                // would show the escapes.
                line.MoveCStr(0, FitLongName(rec->Directory(), size.x), GetColors(kDetailsColor, kDetailsColor));
            }
            break;
        case Row::Selection: {
            std::string text;
            // Below zero means centred. The search line sets 0 so that its label does not shift
            // with each character typed.
            int x = -1;
            // The order of these tests is the order of importance: selected files, a mask that
            // hides some, the search in the active panel, the long name, and last the note that
            // nothing is selected.
            if (options.Has(PanelOption::SelectionRow) && panel->Selection().count > 0) {
                text = SelectionSummary(*panel);
            } else if (settings.showFileMask && panel->fileMask != kAllFiles && panel->fileMask != "*") {
                text = GetString(Text::MaskLabel) + MaskText(panel->fileMask);
            } else if (settings.showFileMask && panel->quickSearch && panel == ActivePanel()) {
                text = QuickSearchLine(*panel, size.x);
                x = 0;
            } else if (options.Has(PanelOption::LongNameRow) && rec && LongNameWorthShowing(*rec)) {
                text = FitLongName(rec->longName, size.x);
                x = AlignedColumn(text, size.x);
            } else if (options.Has(PanelOption::SelectionRow)) {
                text = GetString(Text::NothingSelected);
            }
            line.MoveCStr(x < 0 ? Centred(text, size.x) : x, text, GetColors(kSelectionColor, kSelectionFigures));
            break;
        }
        case Row::Totals:
            line.MoveCStr(Centred(panel->totalsText, size.x), panel->totalsText,
                          GetColors(kTotalsColor, kTotalsFigures));
            break;
        case Row::FreeSpace: {
            std::string text;
            if (options.Has(PanelOption::FreeSpaceRow) && !panel->freeSpaceText.empty()) {
                // A tape catalogue tells the time left on its tape in a line of its own, and a linked drive its
                // free space, which names the other computer's drive.
                text = panel->Kind() == DriveKind::Tape || panel->Kind() == DriveKind::Link
                           ? panel->freeSpaceText
                           : panel->freeSpaceText + GetString(Text::BytesFreeOn) + panel->dirText.substr(0, 2);
            }
            if (options.Has(PanelOption::DescriptionRow) && rec && !rec->DescriptionText().empty()) {
                std::string description(rec->DescriptionText());
                std::replace(description.begin(), description.end(), '\x14', ' ');
                const int x = line.MoveCStr(0, text, GetColors(kFreeColor, kFreeFigures));
                // The description gets what the free space leaves. After a text of 20 in a view of
                // 60 it starts at 21 and has 39 columns. MoveStr shows a tilde in it as it is.
                line.MoveStr(x + (text.empty() ? 0 : 1), FormatNameColumn(description, std::max(0, size.x - x - 1)),
                             GetColor(kDetailsColor));
            } else {
                line.MoveCStr(Centred(text, size.x), text, GetColors(kFreeColor, kFreeFigures));
            }
            break;
        }
    }
    WriteLine(y, line);
}

void TPanelInfoLine::SelectByDragging(TEvent& event) {
    const bool right = event.buttons.Has(MouseButton::Right);
    const auto toggle = [this] {
        if (const FileRecPtr& rec = panel->CurrentRec()) panel->SetSelected(*rec, !rec->selected);
    };
    if (right) toggle();
    panel->DrawAll();
    while (WaitMouseEvent(event, kMouseHeld)) {
        // The cursor moves by a Down key sent through the owner, so the panel handles it like one
        // that was typed. The file is toggled after the move, when it has become the current one.
        SendKey(owner, Key::Down);
        if (right) toggle();
        panel->DrawAll();
    }
}

void TPanelInfoLine::DragFrom(Row row, const TEvent& event) {
    const FileRecPtr& rec = panel->CurrentRec();
    if (!rec) return;
    const auto dragOne = [&] {
        // No drag starts from a name that begins with a dot.
        if (!rec->longName.starts_with('.')) {
            TFileRecList one;
            one.Append(rec);
            DragFiles(*panel, one, FormatNameColumn(rec->longName, 20), event);
        }
    };
    switch (row) {
        case Row::Details:
        case Row::Directory: dragOne(); break;
        case Row::Selection:
            // The same test as in DrawRow, so what is dragged is what the row shows: the selected
            // files if it shows their total, otherwise the current file.
            if (panel->panelOptions.Has(PanelOption::SelectionRow) && panel->Selection().count > 0) {
                TFileRecList selected;
                for (const FileRecPtr& each : panel->files) {
                    if (each->selected) selected.Append(each);
                }
                DragFiles(*panel, selected, std::to_string(selected.Count()) + GetString(Text::SelectedFiles), event);
            } else {
                dragOne();
            }
            break;
        case Row::Totals: {
            // Everything but the parent, which a root or TEMP: does not have.
            TFileRecList all;
            for (const FileRecPtr& each : panel->files) {
                if (!each->IsParent()) all.Append(each);
            }
            // The list can be empty even though the panel is not, when the parent is its only
            // entry.
            if (!all.Empty()) DragFiles(*panel, all, std::to_string(all.Count()) + ' ' + GetString(Text::Files), event);
            break;
        }
        default: break;
    }
}

void TPanelInfoLine::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    if (!event.Is({EventKind::MouseDown, EventKind::MouseAuto}) || !panel || panel->files.Empty()) return;
    const int y = MakeLocal(event.where).y;
    const std::basic_string<Row> rows = Layout();
    if (y >= 0 && y < static_cast<int>(rows.size())) {
        const Row row = rows[static_cast<std::size_t>(y)];
        if (row == Row::Divider) {
            // Moving the cursor is for the focused panel only; in another one the press is used up
            // without effect.
            if (panel->GetState({State::Selected, State::Focused})) SelectByDragging(event);
        } else {
            DragFrom(row, event);
        }
    }
    // Presses on rows without a use are cleared too. Only an empty or missing panel leaves the
    // event as it came.
    ClearEvent(event);
}

}  // namespace panels
