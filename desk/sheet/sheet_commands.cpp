// The commands of the grid that reach beyond the current cell: files, formats, widths and search.

#include <algorithm>

#include "app/run/hand_over.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/name_column.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/calculator/real_text.h"
#include "desk/sheet/sheet_view.h"
#include "resources/app/run.h"
#include "resources/desk/calculator.h"
#include "resources/desk/sheet.h"
#include "resources/editor/common.h"
#include "resources/tui/commands.h"
#include "resources/tui/file_dialog.h"
#include "resources/tui/message_box.h"
#include "tui/files/file_dialog.h"
#include "tui/history/history_list.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_box.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/group.h"
#include "tui/views/window.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr HistoryId kSheetFileHistory = 211;
constexpr HistoryId kGotoHistory = 122;
// Bounds the file name inside the save question so that a long path cannot stretch the message
// box.
constexpr int kFittedSaveName = 30;
constexpr char kDefaultSeparator = ';';
constexpr int kFittedSearchText = 40;
// The progress bar moves once for this many cells, while Search looks for a cancel at each cell.
constexpr std::int64_t kCellsBetweenBars = 1024;

// What the find and replace dialogs last accepted. Both open with it and write it back only on Ok,
// so a text entered in one appears in the other.
struct SheetSearchSettings {
    CellQuery query;
    std::string replacement;
    bool ask = true;
};

// One instance for the whole program, built on the first call. The query is therefore shared by
// every sheet, while the search position and the replace mode are members of each view: Find Next
// in a second window looks for the same text but from its own cursor.
SheetSearchSettings& SheetSearch() {
    static SheetSearchSettings settings;
    return settings;
}

// All file dialogs of the grid come through here and share one history. Callers take an empty
// result to mean that no file was chosen.
std::string AskFileName(std::string_view mask, TextId title, TextId label, FileDialogOptions options) {
    return ExecFileDialog(mask, GetString(title), GetString(label), options, kSheetFileHistory);
}

// False unless the user lets an existing file be replaced.
bool MayReplace(const std::string& path) { return !FileExists(path) || Confirm(Text::AskReplaceFile, path); }

// Tells of an export that failed, and the panels of one that did not.
void Written(bool written, const std::string& path) {
    // An export leaves fileName_ and the modified flag alone, because the sheet still belongs to
    // its own file.
    if (!written) return ShowError(Text::CannotCreateFile, path);
    NotifyDirChanged(path);
}

}  // namespace

void TSheetView::TitleChanged() {
    auto* window = dynamic_cast<TWindow*>(owner);
    if (!window) return;
    // A title given from elsewhere holds only while the sheet is still the file it was given for.
    // Once Save As or Open changes fileName_, the window shows the file name instead.
    window->title = fileName_ == shownPath_ && !shownTitle_.empty() ? shownTitle_ : fileName_;
    window->DrawView();
}

// Returns false only when the file exists but cannot be read, and the sheet in the view then stays
// as it was. In the other cases the sheet is replaced: by the file's content, by an empty sheet
// under the given name, or by an empty untitled one. An empty path, the untitled name and a
// directory all lead to the last.
bool TSheetView::LoadSheet(const std::string& path) {
    if (path.empty() || path == GetString(Text::SheetUntitled) || IsDirectory(path)) {
        SetSheet({}, GetString(Text::SheetUntitled));
        return true;
    }
    // The result has two layers: an error means that the file could not be opened, an empty
    // optional that it opened but holds no valid sheet. That is why the sheet itself is reached by
    // a double dereference.
    auto read = ReadSheet(path);
    if (!read) {
        // A file that does not exist yet is no error: it starts an empty sheet under that name,
        // and the first save creates it.
        const bool absent =
            read.Error() == host::DosError::FileNotFound || read.Error() == host::DosError::PathNotFound;
        if (!absent) {
            ShowError(Text::SheetCannotRead, path);
            return false;
        }
        Sheet empty;
        // The new sheet keeps the column widths now on the screen. They have to be copied before
        // SetSheet overwrites sheet_.
        empty.widths = sheet_.widths;
        SetSheet(std::move(empty), path);
    } else if (!*read) {
        ShowError(Text::SheetDamaged, path);
        SetSheet({}, GetString(Text::SheetUntitled));
    } else {
        SetSheet(std::move(**read), path);
    }
    return true;
}

// Puts a sheet and its name in place together and starts at the first cell with nothing marked.
// The name has to be stored before TitleChanged, which reads it.
void TSheetView::SetSheet(Sheet sheet, std::string path) {
    sheet_ = std::move(sheet);
    sheet_.modified = false;
    fileName_ = std::move(path);
    first_ = cursor_ = anchor_ = {};
    TitleChanged();
    DrawView();
}

// True only when the sheet is on disk. The modified flag is cleared after the write has succeeded,
// so a failed save still leads to a question when the sheet is about to be dropped.
bool TSheetView::SaveSheet() {
    if (IsUntitled()) return SaveSheetAs();
    if (!WriteSheet(sheet_, fileName_)) {
        ShowError(Text::CannotWriteFile, fileName_);
        return false;
    }
    sheet_.modified = false;
    NotifyDirChanged(fileName_);
    return true;
}

bool TSheetView::SaveSheetAs() {
    const std::string path = AskFileName("*.WKZ", Text::SaveAsTitle, Text::OpenNameLabel, kSaveFileButtons);
    if (path.empty() || !MayReplace(path)) return false;
    if (!WriteSheet(sheet_, path)) {
        ShowError(Text::CannotWriteFile, path);
        return false;
    }
    // The view takes the new name only after a successful write. When the dialog is cancelled, the
    // replacement refused or the write fails, the sheet stays tied to its old file and keeps its
    // modified flag.
    fileName_ = path;
    sheet_.modified = false;
    NotifyDirChanged(path);
    TitleChanged();
    return true;
}

// True means that the caller may go on and drop the sheet. Yes passes on the result of the save,
// so a failed or cancelled save stops the caller just as Cancel does. No clears the modified flag,
// so a second call does not ask again.
bool TSheetView::AskSaveSheet() {
    if (!sheet_.modified) return true;
    switch (MessageBoxId(Text::SheetSaveQuestion, {FormatNameColumn(fileName_, kFittedSaveName)},
                         {BoxKind::Confirmation, kYesNoCancel})) {
        case Cmd::Yes: return SaveSheet();
        case Cmd::No: sheet_.modified = false; return true;
        default: return false;
    }
}

void TSheetView::OpenDialog() {
    const std::string path = AskFileName("*.WKZ", Text::SheetOpenTitle, Text::OpenNameLabel, kOpenFileButtons);
    // The file is chosen before the question about unsaved changes, so backing out of the dialog
    // leaves the sheet and its flag untouched.
    if (path.empty() || !AskSaveSheet()) return;
    LoadSheet(path);
}

// Runs its own event loop until Enter or Esc, and both keep the width reached so far. Left and
// Right change the width of the cursor's column by one. Events other than key presses are taken
// and dropped while the loop runs.
void TSheetView::ChangeColumnWidth() {
    // A reference into the sheet, so each DrawView in the loop shows the new width at once.
    std::uint8_t& width = sheet_.widths[cursor_.col];
    const int widest = owner ? std::max<int>(owner->size.x, 1) : kSheetColumns - 1;
    for (;;) {
        TEvent event;
        GetEvent(event);
        if (event.what != EventKind::KeyDown) continue;
        if (event.keyCode == Key::Esc || event.keyCode == Key::Enter) break;
        if (event.keyCode == Key::Left && width > 1) --width;
        // The width stops at the size of the owner, and at 255 because it is stored in one byte.
        // In an owner 80 columns wide, Right works up to a width of 80. The lower limit of 1
        // matches ReadSheet, which raises a width of zero to 1.
        if (event.keyCode == Key::Right && width < std::min(widest, 255)) ++width;
        sheet_.modified = true;
        DrawView();
    }
}

void TSheetView::FormatDialog() {
    using Data = Dlg::CellFormatData;
    const TSheetCell* cell = sheet_.list.FindCell(cursor_);
    // The dialog opens with the style of the current cell, or with two decimals when that cell is
    // empty, but Ok applies the result to the whole block.
    const CellStyle style = cell ? cell->style : CellStyle{.decimals = 2};
    // The casts here and after the dialog carry the numeric value across, so the enumerators of
    // the dialog data must keep the same values as CellFormat and CellAlignment.
    Data data{.format = static_cast<Data::Format>(style.format),
              .alignment = static_cast<Data::Alignment>(style.alignment),
              .decimals = IntToStr(style.decimals)};
    if (style.exportAsNumber) data.flag.Set(Data::Flag::Number);
    if (ExecResource(Dlg::CellFormat, data) != Cmd::Ok) return;
    sheet_.SetStyle(Block(), {.format = static_cast<CellFormat>(data.format),
                              .alignment = static_cast<CellAlignment>(data.alignment),
                              .decimals = static_cast<std::uint8_t>(StrToInt(data.decimals)),
                              .exportAsNumber = data.flag.Has(Data::Flag::Number)});
}

void TSheetView::GotoDialog() {
    const std::string newest = HistoryCount(kGotoHistory) > 0 ? HistoryStr(kGotoHistory, 0) : CellName({});
    Dlg::GotoCellDialogData data{.cell = newest};
    if (ExecResource(Dlg::GotoCellDialog, data) != Cmd::Ok) return;
    // The input goes into the history before it is parsed, so a mistyped address is offered again
    // next time and can be corrected.
    HistoryAdd(kGotoHistory, data.cell);
    const auto cell = ParseCellAddress(DelSpacesCopy(data.cell));
    if (!cell) return ShowError(Text::SheetInvalidAddress);
    GotoCell(*cell);
}

void TSheetView::FindDialog() {
    SheetSearchSettings& search = SheetSearch();
    using Data = Dlg::SheetFindDialogData;
    Data data{.text = search.query.text, .mode = search.query.byValue ? Data::Mode::Value : Data::Mode::Text};
    if (search.query.caseSensitive) data.options.Set(Data::Options::CaseSensitive);
    if (search.query.wholeWords) data.options.Set(Data::Options::WholeWords);
    if (ExecResource(Dlg::SheetFindDialog, data) != Cmd::Ok) return;
    search.query = {data.text, data.mode == Data::Mode::Value, data.options.Has(Data::Options::CaseSensitive),
                    data.options.Has(Data::Options::WholeWords)};
    // Search begins strictly after this position. Column -1 of row 0 lies before every real
    // address, so the first cell is included; starting from {0, 0} would skip it.
    searchFrom_ = {-1, 0};
    // Without this a Find Next after a plain search would carry on an earlier replacement.
    replacing_ = false;
    if (!Search()) ShowError(Text::SheetNotFound);
}

void TSheetView::ReplaceDialog() {
    SheetSearchSettings& search = SheetSearch();
    using Data = Dlg::SheetReplaceDialogData;
    Data data{.text = search.query.text,
              .replacement = search.replacement,
              .mode = search.query.byValue ? Data::Mode::Value : Data::Mode::Text};
    if (search.query.caseSensitive) data.options.Set(Data::Options::CaseSensitive);
    if (search.query.wholeWords) data.options.Set(Data::Options::WholeWords);
    if (search.ask) data.options.Set(Data::Options::Ask);
    if (ExecResource(Dlg::SheetReplaceDialog, data) != Cmd::Ok) return;
    search.query = {data.text, data.mode == Data::Mode::Value, data.options.Has(Data::Options::CaseSensitive),
                    data.options.Has(Data::Options::WholeWords)};
    search.replacement = data.replacement;
    search.ask = data.options.Has(Data::Options::Ask);

    searchFrom_ = {-1, 0};
    replacing_ = true;
    replaceAll_ = data.options.Has(Data::Options::All);
    // A copy for this run. Answering Ok to a question turns asking off here, while the setting
    // that the dialog shows next time stays as the user chose it.
    askEach_ = search.ask;
    // Each Search replaces in at most one cell. The first call stands apart because only its
    // result decides whether to report that nothing was found; the loop then repeats until Search
    // finds no more or clears replacing_ on a cancel.
    const bool found = Search();
    while (replacing_ && replaceAll_ && Search()) {
    }
    if (!found) ShowError(Text::SheetNotFound);
}

// Continues from the cursor, not from the last match, so moving the cursor moves the search. After
// a replace dialog it goes on replacing, one cell or all the rest, for as long as replacing_ is
// set.
void TSheetView::FindNext() {
    searchFrom_ = cursor_;
    const bool found = Search();
    while (found && replacing_ && replaceAll_ && Search()) {
    }
    // A pass that finds nothing has already cleared replacing_ in Search, so the message also
    // appears when a replacement runs out of cells.
    if (!found && !replacing_) ShowError(Text::SheetNotFound);
}

// Finds the next cell after the search position, and replaces in it when replacing. False only when there is none: a
// user who stops is told nothing.
bool TSheetView::Search() {
    const SheetSearchSettings& search = SheetSearch();
    if (search.query.text.empty()) return false;
    std::vector<CellAddress> changed;
    bool found = false;
    TProgressBox box({0, 0, 30, 9},
                     GetString(Text::Searching) + " \"" + FormatNameColumn(search.query.text, kFittedSearchText) + '"');
    box.OpenAfter(1);
    const std::int64_t total = std::ssize(sheet_.list.cells);
    std::int64_t done = 0;
    // Taking the first address after searchFrom_ keeps a cell from being matched twice. Replacing
    // "a" by "aa" in all cells therefore ends, though each new text matches again.
    for (auto it = sheet_.list.cells.upper_bound(searchFrom_); it != sheet_.list.cells.end(); ++it, ++done) {
        if (done % kCellsBetweenBars == 0) box.SetBar(0, done, total);
        // Returning early loses no recalculation: a replacement leaves the loop at once, so the
        // changed list is still empty whenever this test runs.
        if (box.CheckCancel()) {
            replacing_ = false;
            return true;
        }
        const auto match = MatchCell(it->second, search.query);
        // Replacing a value leaves formulas alone, so it does not stop at one to ask.
        if (!match || (replacing_ && search.query.byValue && it->second.IsFormula())) continue;
        const CellAddress address = it->first;
        // The position is stored before the question, so the next call goes on behind this cell.
        // GotoCell then brings it into view, letting the user see what the question is about.
        searchFrom_ = address;
        GotoCell(address);
        if (!replacing_) {
            found = true;
            break;
        }
        if (askEach_) {
            const CommandId answer = MessageBoxId(Text::SheetReplaceQuestion, {}, {BoxKind::Question, kYesNoAllCancel});
            if (answer == Cmd::Cancel) {
                replacing_ = false;
                found = true;
                break;
            }
            if (answer == Cmd::No) continue;
            // Ok replaces here and stops the questions for the rest of the run.
            if (answer == Cmd::Ok) askEach_ = false;
        }
        if (auto text = ReplacedText(it->second, search.query, *match, search.replacement)) {
            // Address was copied from the iterator earlier and the loop is left right after this,
            // so nothing depends on the iterator once the list has been changed.
            sheet_.Retype(address, std::move(*text));
            changed.push_back(address);
        }
        found = true;
        break;
    }
    if (!changed.empty()) ShowProblems(RecalcDependents(sheet_.list, changed));
    // With no match left the replacement is over, and a later Find Next only searches.
    if (!found) replacing_ = false;
    DrawView();
    return found;
}

std::optional<std::string> TSheetView::AskExportName(std::string_view mask) {
    const std::string path = AskFileName(mask, Text::SheetExportTitle, Text::SheetExportLabel, kSaveFileButtons);
    if (path.empty() || !MayReplace(path)) return std::nullopt;
    return path;
}

// Replaces the cells but keeps the column widths and the file name, so the sheet counts as
// modified. A failed import leaves the old cells in place.
void TSheetView::TakeImport(std::optional<ImportedCells> imported, const std::string& path) {
    if (!imported) return ShowError(Text::SheetCannotRead, path);
    sheet_.list = std::move(imported->list);
    sheet_.modified = true;
    first_ = cursor_ = anchor_ = {};
    // Imported formulas have no values yet, so the whole list is calculated before use.
    ShowProblems(RecalcAll(sheet_.list));
    if (imported->leftOut > 0) ShowWarning(Text::SheetCellsLeftOut, imported->leftOut);
}

void TSheetView::ImportCsvFile() {
    if (!sheet_.list.cells.empty() && !Confirm(Text::SheetImportReplaces)) return;
    const std::string path = AskFileName("*.CSV", Text::SheetOpenTitle, Text::OpenNameLabel, kOpenFileButtons);
    if (path.empty()) return;
    std::string separator(1, kDefaultSeparator);
    if (InputBox(GetString(Text::SheetSeparatorTitle), GetString(Text::SheetSeparatorLabel), separator, 1) != Cmd::Ok) {
        return;
    }
    // The input box takes at most one character. Left empty, it falls back to the semicolon.
    TakeImport(ImportCsv(path, separator.empty() ? kDefaultSeparator : separator.front()), path);
}

void TSheetView::ImportDbfFile() {
    if (!sheet_.list.cells.empty() && !Confirm(Text::SheetImportReplaces)) return;
    const std::string path = AskFileName("*.DBF", Text::SheetOpenTitle, Text::OpenNameLabel, kOpenFileButtons);
    if (!path.empty()) TakeImport(ImportDbf(path), path);
}

// The name and the question about replacing a file come first, then the options; cancelling either
// writes nothing.
void TSheetView::ExportCsvFile() {
    const auto path = AskExportName("*.CSV");
    if (!path) return;
    using Data = Dlg::CsvExportData;
    Data data{.separator = std::string(1, kDefaultSeparator)};
    if (ExecResource(Dlg::CsvExport, data) != Cmd::Ok) return;
    const CsvOptions options{.separator = data.separator.empty() ? kDefaultSeparator : data.separator.front(),
                             .formatted = data.options.Has(Data::Options::Formatted),
                             .values = data.options.Has(Data::Options::Values)};
    Written(ExportCsv(sheet_, *path, options), *path);
}

void TSheetView::ExportDbfFile() {
    const auto path = AskExportName("*.DBF");
    if (path) Written(ExportDbf(sheet_, *path), *path);
}

void TSheetView::ExportTextFile() {
    const auto path = AskExportName("*.*");
    if (path) Written(ExportText(sheet_, *path), *path);
}

void TSheetView::OpenMenu() {
    TMenu menu;
    const auto item = [&](TextId name, std::string_view key, CommandId command) {
        // The key is only a label beside the name. Key::None is passed as the key itself, and the
        // real keys reach the commands by another way.
        menu.NewItem(GetString(name), key, host::Key::None, command, Help::Spreadsheet);
    };
    item(Text::SheetMenuOpen, "F3", Cmd::SheetOpen);
    item(Text::SheetMenuSave, "F2", Cmd::SaveFile);
    item(Text::SheetMenuSaveAs, "", Cmd::SheetSaveAs);
    item(Text::SheetMenuWriteText, "", Cmd::SheetWriteText);
    item(Text::SheetMenuImportCsv, "", Cmd::SheetImportCsv);
    item(Text::SheetMenuImportDbf, "", Cmd::SheetImportDbf);
    item(Text::SheetMenuExportCsv, "", Cmd::SheetExportCsv);
    item(Text::SheetMenuExportDbf, "", Cmd::SheetExportDbf);
    menu.NewLine();
    item(Text::SheetMenuGoto, "F5", Cmd::GotoCell);
    item(Text::SheetMenuWidth, "F4", Cmd::SheetColumnWidth);
    item(Text::SheetMenuFormat, "F6", Cmd::SheetFormat);
    item(Text::SheetMenuInsertRow, "Ctrl+N", Cmd::SheetInsertRow);
    item(Text::SheetMenuDeleteRow, "Ctrl+Y", Cmd::SheetDeleteRow);
    item(Text::SheetMenuInsertColumn, "", Cmd::SheetInsertColumn);
    item(Text::SheetMenuDeleteColumn, "", Cmd::SheetDeleteColumn);
    item(Text::SheetMenuRecalc, "F8", Cmd::SheetRecalc);
    menu.NewLine();
    item(Text::SheetMenuFind, "F7", Cmd::SheetFind);
    item(Text::SheetMenuReplace, "", Cmd::SheetReplace);
    item(Text::SheetMenuFindNext, "Shift+F7", Cmd::SheetFindNext);

    TMenuBox box({}, menu);
    box.options.Set(kCentered);
    box.helpCtx = Help::Spreadsheet;
    const CommandId choice = Application()->ExecView(box);
    // The choice runs after the box has closed, through the same HandleCommand as any other
    // command, so menu and keys behave alike. A menu left without a choice does nothing.
    if (choice != kNoCommand && choice != Cmd::Cancel) HandleCommand(choice);
}

}  // namespace desk
