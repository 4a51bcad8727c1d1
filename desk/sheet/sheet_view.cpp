/*
 * Shows a sheet as a grid and turns keys, mouse and commands into changes of it. The view holds
 * the sheet, the top left cell, the cursor and an anchor; the last two span the marked block. Most
 * actions move these and call DrawView, and Draw itself scrolls the cursor into view and refreshes
 * the corner and the input line. Text typed in the input line returns through AcceptCellInput, and
 * the line keeps the focus when the sheet rejects it. Commands meet in HandleCommand, and problems
 * found by a recalculation are shown by ShowProblems.
 */
#include "desk/sheet/sheet_view.h"

#include <algorithm>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "resources/desk/calculator.h"
#include "resources/desk/sheet.h"
#include "resources/editor/common.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/message_box.h"
#include "tui/resources/strings.h"
#include "tui/views/command_set.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/glyphs.h"
#include "tui/views/group.h"
#include "tui/views/scroll_bar.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr std::uint8_t kGridPalette[] = {6, 6, 7};
constexpr std::uint8_t kCornerPalette[] = {7};
constexpr int kLineColor = 1, kCellColor = 2, kCursorColor = 3;
// Screen columns before the first cell: five for the row number, one blank and the vertical line
// in column 6.
constexpr int kCellsLeft = 7;
constexpr int kRowNumberWidth = 5;
constexpr int kHeaderRows = 2;
constexpr CellAddress kLastCell{kSheetColumns - 1, kSheetRows - 1};

// The kind of the current cell, as the header's corner shows it.
std::string KindText(const TSheetCell* cell) {
    if (!cell) return GetString(Text::SheetEmptyCell);
    switch (cell->kind) {
        case CellKind::Text: return "   T  ";
        case CellKind::FormulaWithoutValue: return "   F  ";
        case CellKind::Number: return "  V   ";
        case CellKind::Formula: return "  VF  ";
    }
    return {};
}

// The commands that SetState switches on and off with the active state of the view.
const TCommandSet& BlockCommands() {
    static const TCommandSet commands{Cmd::Cut, Cmd::Copy, Cmd::Paste, Cmd::Undo, Cmd::Clear};
    return commands;
}

// The block that was copied last, for every sheet.
std::optional<CellBlock>& SheetClipboard() {
    static std::optional<CellBlock> clipboard;
    return clipboard;
}

}  // namespace

TCellInputLine::TCellInputLine(const TRect& bounds) : TInputLine(bounds, kMaxLength) { growMode = {Grow::Right}; }

// Every draw of the grid calls this, so it must do nothing while the line is being edited, or a
// redraw would overwrite what the user is typing.
void TCellInputLine::ShowCell(std::string_view text) {
    if (GetState(State::Selected)) return;
    SetText(text);
    DrawView();
}

void TCellInputLine::SetState(State bit, bool enable) {
    TInputLine::SetState(bit, enable);
    // Remembers the text at the moment the line is selected, which Esc puts back.
    if (bit == State::Selected && enable) restore_ = GetText();
}

void TCellInputLine::HandleEvent(TEvent& event) {
    if (event.what == EventKind::KeyDown && sheet_) {
        const Key key = event.keyCode;
        if (key == Key::Esc) {
            SetText(restore_);
            sheet_->Select();
            return ClearEvent(event);
        }
        if (key == Key::Tab) {
            // A rejected text swallows the key, so the focus stays here. An accepted one leaves
            // the event uncleared for others to handle.
            if (!sheet_->AcceptCellInput(GetText())) return ClearEvent(event);
            return;
        }
        // Left and Right leave the line only at its ends; elsewhere they move within the text.
        const bool leaves = key == Key::Enter || key == Key::Up || key == Key::Down || key == Key::PgUp ||
                            key == Key::PgDn || key == Key::CtrlPgUp || key == Key::CtrlPgDn ||
                            (key == Key::Left && line.curPos == 0) ||
                            (key == Key::Right && line.curPos >= line.Length());
        if (leaves) return AcceptAndReturn(event);
    }
    TInputLine::HandleEvent(event);
}

void TCellInputLine::AcceptAndReturn(TEvent& event) {
    // The copy has to be made first, because ClearEvent wipes the event that is sent on below.
    const TEvent kept = event;
    ClearEvent(event);
    if (!sheet_->AcceptCellInput(GetText())) return;
    sheet_->Select();
    // The grid handles the key next, before anything the user did after it: an arrow moves to the next cell, and
    // Enter gives the cell line back its focus.
    PutEvent(kept);
}

void TSheetCorner::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    DrawView();
}

void TSheetCorner::Draw() {
    const Attr color = GetColor(1);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line(color);
        // Right-aligned; a text wider than the corner starts at column 0.
        if (y == 0) line.MoveStr(std::max(size.x - static_cast<int>(text_.size()), 0), text_, color);
        WriteLine(y, line);
    }
}

Palette TSheetCorner::GetPalette() const { return kCornerPalette; }

TSheetView::TSheetView(const TRect& bounds, TCellInputLine* input, TSheetCorner* corner)
    : TView(bounds), input_(input), corner_(corner) {
    options.Set({Option::Selectable, Option::FirstClick});
    growMode = kGrowWithOwner;
    eventMask = kAllEvents;
    helpCtx = Help::Spreadsheet;
    fileName_ = GetString(Text::SheetUntitled);
    // View and input line point at each other. The line acts as a plain input line until this
    // call, and Draw uses both it and the corner without a test, so neither may be null.
    input_->SetSheet(this);
}

void TSheetView::SetScrollBars(TScrollBar* horizontal, TScrollBar* vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    horizontal_->SetParams(0, 0, kSheetColumns - 1, 1, 1);
    // A page is one row less than the grid shows, so one row stays in sight as a link.
    vertical_->SetParams(0, 0, kSheetRows - 1, std::max(GridRows() - 1, 1), 1);
}

// The name itself is the mark of an unsaved sheet; there is no separate flag.
bool TSheetView::IsUntitled() const { return fileName_ == GetString(Text::SheetUntitled); }

Palette TSheetView::GetPalette() const { return kGridPalette; }

// Counts the columns that fit completely, starting at first_.col. With a view 30 wide and columns
// of 10, x runs 7, 17, 27 and the next would need 37, so the result is 2. It is at least 1, even
// when the first column is wider than the view.
int TSheetView::VisibleColumns() const {
    int count = 0;
    for (int x = kCellsLeft, col = first_.col; col < kSheetColumns && x + sheet_.widths[col] <= size.x; ++col) {
        x += sheet_.widths[col];
        ++count;
    }
    return std::max(count, 1);
}

// Moves the grid as little as needed to show the cursor. Columns advance one at a time because
// each step changes how many fit; the loop ends at the cursor's column at the latest, since
// VisibleColumns is never below 1.
void TSheetView::ScrollToCursor() {
    first_.col = std::min(first_.col, cursor_.col);
    first_.row = std::min(first_.row, cursor_.row);
    while (cursor_.col >= first_.col + VisibleColumns()) ++first_.col;
    const int rows = std::max(GridRows(), 1);
    // With 20 rows, a cursor on row 25 gives 25 - 20 + 1 = 6, which puts it on the last line.
    if (cursor_.row >= first_.row + rows) first_.row = cursor_.row - rows + 1;
    // A bar is set only when it differs, since a changed bar reports back to HandleEvent and
    // causes another draw. The bars may be missing until SetScrollBars is called.
    if (horizontal_ && horizontal_->value != first_.col) horizontal_->SetValue(first_.col);
    if (vertical_ && vertical_->value != first_.row) vertical_->SetValue(first_.row);
}

void TSheetView::Draw() {
    // Has to come first, as everything below depends on first_. It also means that a method needs
    // only to move the cursor and draw in order to bring it into view.
    ScrollToCursor();
    const Attr lines = GetColor(kLineColor), cells = GetColor(kCellColor), marked = GetColor(kCursorColor);
    const int columns = VisibleColumns();
    const CellRange block = Block();
    const TSheetCell* current = sheet_.list.FindCell(cursor_);

    TDrawBuffer header(lines), rule(lines);
    header.MoveStr(0, KindText(current), lines);
    header.MoveChar(kCellsLeft - 1, glyph::kSingle.vertical, lines);
    rule.MoveChar(0, glyph::kSingle.horizontal, lines, size.x);
    rule.MoveChar(kCellsLeft - 1, glyph::kCross, lines);
    for (int x = kCellsLeft, col = first_.col; col < first_.col + columns && col < kSheetColumns; ++col) {
        const int width = sheet_.widths[col];
        const std::string name = ColumnName(col);
        // Centres the name in its column: a one-letter name in a width of 9 starts at offset 4. A
        // name longer than the column is cut.
        header.MoveStr(x + std::max((width - static_cast<int>(name.size())) / 2, 0), name.substr(0, width), lines);
        header.MoveChar(x + width - 1, glyph::kSingle.vertical, lines);
        rule.MoveChar(x + width - 1, glyph::kSingle.bottomTee, lines);
        x += width;
    }
    WriteLine(0, header);
    WriteLine(1, rule);

    for (int y = kHeaderRows; y < size.y; ++y) {
        const int row = first_.row + y - kHeaderRows;
        TDrawBuffer line(cells);
        if (row < kSheetRows) {
            line.MoveStr(0, PadLeft(IntToStr(row + 1), kRowNumberWidth), lines);
            line.MoveChar(kCellsLeft - 1, glyph::kSingle.vertical, lines);
            // Reaches one column beyond those that fit, so a partly visible column still shows the
            // beginning of its texts.
            const CellRange shown{{first_.col, row}, {std::min(first_.col + columns, kSheetColumns - 1), row}};
            int x = kCellsLeft;
            int col = first_.col;
            sheet_.list.ForEachIn(shown, [&](CellAddress address, const TSheetCell& cell) {
                // Only filled cells are visited, so the widths of the empty columns between them
                // are added up here.
                for (; col < address.col; ++col) x += sheet_.widths[col];
                if (x < size.x) {
                    const std::string text = AlignedCellText(cell, sheet_.widths[col]);
                    line.MoveStr(x, std::string_view(text).substr(0, size.x - x), cells);
                }
            });
            // The marking is a pass of its own because empty cells in the block have to be
            // highlighted too.
            for (int c = first_.col, at = kCellsLeft; c < first_.col + columns && c < kSheetColumns; ++c) {
                const int width = std::min<int>(sheet_.widths[c], size.x - at);
                if (block.Contains({c, row})) line.MoveAttr(at, marked, width);
                at += sheet_.widths[c];
            }
        }
        WriteLine(y, line);
    }

    corner_->SetText(CellName(cursor_));
    // Runs after each draw, so the input line follows the cursor without the moving code having to
    // think of it.
    input_->ShowCell(current ? current->text : "");
}

void TSheetView::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit == State::Focused && enable) DrawView();
    // Keeps the block commands available only while this view is active.
    if (bit == State::Active) EnableCommands(BlockCommands(), enable);
}

void TSheetView::HandleEvent(TEvent& event) {
    // A click in the grid while a cell is being edited stores the cell first, as leaving it by a key does.
    if (event.what == EventKind::MouseDown && input_->GetState(State::Selected) &&
        !AcceptCellInput(input_->GetText())) {
        // A rejected text swallows the click, so the cursor stays on the cell being edited.
        return ClearEvent(event);
    }
    // Must follow the check above: the base class can move the focus to the grid, and the input
    // line would no longer count as selected.
    TView::HandleEvent(event);
    switch (event.what) {
        case EventKind::KeyDown: HandleKey(event); break;
        case EventKind::MouseDown: TrackMouse(event); break;
        case EventKind::Command:
            // A command that is not known here stays uncleared and can be handled elsewhere.
            if (HandleCommand(event.command)) ClearEvent(event);
            break;
        case EventKind::Broadcast:
            if (event.command == Cmd::ScrollBarChanged &&
                (event.info.View() == horizontal_ || event.info.View() == vertical_)) {
                // Scrolling by the bars drags the cursor along, because Draw would otherwise
                // scroll straight back to it. If the first row becomes 40 while the cursor is on
                // row 3, the cursor moves to 40. First_ is set before the limits, which are
                // computed from it.
                first_ = {horizontal_->value, vertical_->value};
                cursor_.col = std::max(cursor_.col, first_.col);
                cursor_.row = std::max(cursor_.row, first_.row);
                cursor_.col = std::min(cursor_.col, first_.col + VisibleColumns() - 1);
                cursor_.row = std::min(cursor_.row, first_.row + std::max(GridRows(), 1) - 1);
                if (!ShiftHeld()) anchor_ = cursor_;
                DrawView();
            }
            break;
        default: break;
    }
}

void TSheetView::MoveCursor(CellAddress to, bool extending) {
    // Clamping here lets callers pass addresses off the sheet, such as column -1 for Left in the
    // first column.
    cursor_ = {std::clamp(to.col, 0, kLastCell.col), std::clamp(to.row, 0, kLastCell.row)};
    // Moving without extending reduces the block to the cursor's cell.
    if (!extending) anchor_ = cursor_;
    DrawView();
}

// Expects coordinates local to the view. Gives nothing for the header, the row numbers, a partly
// visible last column and the space below the last row.
std::optional<CellAddress> TSheetView::CellAt(TPoint where) const {
    if (where.y < kHeaderRows || where.x < kCellsLeft) return std::nullopt;
    const int row = first_.row + where.y - kHeaderRows;
    for (int x = kCellsLeft, col = first_.col; col < first_.col + VisibleColumns() && col < kSheetColumns; ++col) {
        x += sheet_.widths[col];
        if (where.x < x) return row < kSheetRows ? std::optional(CellAddress{col, row}) : std::nullopt;
    }
    return std::nullopt;
}

// A click makes a cell current, with Shift it extends the block, and dragging marks a block.
void TSheetView::TrackMouse(TEvent& event) {
    const auto cell = CellAt(MakeLocal(event.where));
    if (!cell) return;
    MoveCursor(*cell, ShiftHeld());
    while (WaitMouseEvent(event, EventKind::MouseMove)) {
        // Only a change of cell redraws, and a drag always extends from the anchor set by the
        // click.
        if (const auto over = CellAt(MakeLocal(event.where)); over && *over != cursor_) MoveCursor(*over, true);
    }
    ClearEvent(event);
}

void TSheetView::HandleKey(TEvent& event) {
    const bool extending = ShiftHeld();
    const int page = std::max(GridRows() - 1, 1);
    switch (event.keyCode) {
        case Key::Left: MoveCursor({cursor_.col - 1, cursor_.row}, extending); break;
        case Key::Right: MoveCursor({cursor_.col + 1, cursor_.row}, extending); break;
        case Key::Up: MoveCursor({cursor_.col, cursor_.row - 1}, extending); break;
        case Key::Down: MoveCursor({cursor_.col, cursor_.row + 1}, extending); break;
        case Key::PgUp:
            // First_ moves together with the cursor, which thereby keeps its line on the screen.
            // With a page of 19, a first row of 40 and a cursor on 45 become 21 and 26.
            first_.row = std::max(first_.row - page, 0);
            MoveCursor({cursor_.col, cursor_.row - page}, extending);
            break;
        case Key::PgDn:
            first_.row = std::min(first_.row + page, kLastCell.row);
            MoveCursor({cursor_.col, cursor_.row + page}, extending);
            break;
        case Key::CtrlPgUp: MoveCursor({cursor_.col, 0}, extending); break;
        case Key::CtrlPgDn: MoveCursor({cursor_.col, kLastCell.row}, extending); break;
        case Key::Home:
            first_ = {};
            MoveCursor({}, false);
            break;
        // Goes to the far corner of the area in use. Like Home, it drops the block even when Shift
        // is held.
        case Key::End: MoveCursor(sheet_.list.Extent(), false); break;
        case Key::Enter:
            anchor_ = cursor_;
            DrawView();
            input_->Select();
            break;
        case Key::Del:
            ShowProblems(sheet_.ClearBlock(Block()));
            DrawView();
            break;
        case Key::Tab:
            anchor_ = cursor_;
            DrawView();
            // Returns without clearing the event, so that Tab can still move the focus.
            return;
        // In a cell it gives the cell back; in the grid it closes the window, which asks about unsaved changes.
        case Key::Esc: PutCommand(Cmd::Close); break;
        default:
            if (event.CharCode() >= ' ' && !CtrlHeld() && !AltHeld()) {
                anchor_ = cursor_;
                // A printable key starts a new entry in place of the old text. The line must be
                // selected before it is emptied, because selecting stores the text that Esc
                // restores. Only then does the key go to it as the first character.
                input_->Select();
                input_->SetText("");
                input_->HandleEvent(event);
                DrawView();
            }
            return;
    }
    ClearEvent(event);
}

// False tells the caller to keep the user in the input line. A text equal to the cell's counts as
// accepted without being entered, so just passing through a cell does not touch the sheet.
// Problems are shown for accepted entries as well.
bool TSheetView::AcceptCellInput(std::string_view text) {
    const TSheetCell* cell = sheet_.list.FindCell(cursor_);
    if (text == (cell ? cell->text : "")) return true;
    const Sheet::Entry entry = sheet_.Enter(cursor_, text);
    ShowProblems(entry.problems);
    DrawView();
    return entry.accepted;
}

void TSheetView::ShowCellError(TextId text, CellAddress cell) {
    MessageBoxStr(GetString(text) + ' ' + CellName(cell), {}, kErrorBox);
}

void TSheetView::ShowProblems(const CellProblems& problems) {
    for (const CellProblem& problem : problems) {
        switch (problem.kind) {
            case CellProblem::Kind::Invalid: ShowCellError(Text::SheetInvalidFormula, problem.cell); break;
            case CellProblem::Kind::Circular: ShowCellError(Text::SheetCircular, problem.cell); break;
            case CellProblem::Kind::TooLarge: {
                // The cell may be absent from the list, in which case only its name is shown.
                const TSheetCell* cell = sheet_.list.FindCell(problem.cell);
                MessageBoxStr(
                    GetString(Text::ValueTooLarge) + ": " + CellName(problem.cell) + ' ' + (cell ? cell->text : ""), {},
                    kWarningBox);
                break;
            }
        }
    }
}

SheetPlace TSheetView::Place() const { return {first_, cursor_, anchor_}; }

void TSheetView::SetPlace(const SheetPlace& place) {
    // All or nothing: one address off the sheet leaves the present place unchanged.
    if (!place.first.OnSheet() || !place.cursor.OnSheet() || !place.anchor.OnSheet()) return;
    first_ = place.first;
    cursor_ = place.cursor;
    anchor_ = place.anchor;
    DrawView();
}

// Puts the cell near the middle of the grid and its column at the left edge. With 20 rows, row 50
// gives 50 - (20 - 2) / 2 = 41 as the first row. The address is not clamped, so it must lie on the
// sheet.
void TSheetView::GotoCell(CellAddress cell) {
    cursor_ = anchor_ = cell;
    first_.row = std::max(cell.row - std::max(GridRows() - 2, 0) / 2, 0);
    first_.col = cell.col;
    DrawView();
}

// True when the command belongs to the grid, even if it was cancelled or failed. Cases that break
// also drop the block and redraw at the end. Those that return at once skip this: the searches and
// Goto have placed cursor and anchor themselves, and a command chosen in the menu has already been
// through here.
bool TSheetView::HandleCommand(CommandId command) {
    switch (command) {
        case Cmd::Cut:
            // The copy must be taken before the block is cleared.
            SheetClipboard() = sheet_.CopyBlock(Block());
            ShowProblems(sheet_.ClearBlock(Block()));
            break;
        case Cmd::Copy: SheetClipboard() = sheet_.CopyBlock(Block()); break;
        case Cmd::Paste:
            if (SheetClipboard()) {
                const CellBlock& block = *SheetClipboard();
                // The shift from the block's old corner to the cursor. On 256 columns, a block
                // copied from column 2 and pasted at 254 is shifted by 252, so its cell from
                // column 5 would land on 257 and is counted as left out.
                const CellAddress offset = cursor_ - block.range.first;
                const auto leftOut = std::ranges::count_if(
                    block.list.cells, [&](const auto& cell) { return !(cell.first + offset).OnSheet(); });
                ShowProblems(sheet_.PasteBlock(block, cursor_));
                if (leftOut > 0) ShowWarning(Text::SheetCellsLeftOut, static_cast<std::int64_t>(leftOut));
            }
            break;
        case Cmd::Clear: ShowProblems(sheet_.ClearBlock(Block())); break;
        case Cmd::SheetOpen: OpenDialog(); break;
        case Cmd::SaveFile: SaveSheet(); break;
        case Cmd::SheetSaveAs: SaveSheetAs(); break;
        case Cmd::GotoCell: GotoDialog(); return true;
        case Cmd::SheetColumnWidth: ChangeColumnWidth(); break;
        case Cmd::SheetFormat: FormatDialog(); break;
        case Cmd::SheetInsertRow: ShowProblems(sheet_.InsertRowOrColumn(SheetLine::Row, cursor_)); break;
        case Cmd::SheetInsertColumn: ShowProblems(sheet_.InsertRowOrColumn(SheetLine::Column, cursor_)); break;
        case Cmd::SheetDeleteRow: ShowProblems(sheet_.DeleteRowOrColumn(SheetLine::Row, cursor_)); break;
        case Cmd::SheetDeleteColumn: ShowProblems(sheet_.DeleteRowOrColumn(SheetLine::Column, cursor_)); break;
        case Cmd::SheetRecalc: ShowProblems(RecalcAll(sheet_.list)); break;
        case Cmd::SheetFind: FindDialog(); return true;
        case Cmd::SheetReplace: ReplaceDialog(); return true;
        case Cmd::SheetFindNext: FindNext(); return true;
        case Cmd::SheetWriteText: ExportTextFile(); break;
        case Cmd::SheetExportCsv: ExportCsvFile(); break;
        case Cmd::SheetExportDbf: ExportDbfFile(); break;
        case Cmd::SheetImportCsv: ImportCsvFile(); break;
        case Cmd::SheetImportDbf: ImportDbfFile(); break;
        case Cmd::SheetMenu: OpenMenu(); return true;
        default: return false;
    }
    // Reached after the action, so the block was still whole while the command worked on it.
    anchor_ = cursor_;
    DrawView();
    return true;
}

}  // namespace desk
