/*
 * Puts one spreadsheet in a window and keeps its place for later. Both ways in, NewSheetWindow and
 * the stream constructor, build the views first, then give the grid its shown name, then load the
 * file. A stored window carries path, title, copy mark and cursor but no cells. Closing hands the
 * bounds and the grid's three addresses to the view history, and NewSheetWindow can set such a
 * place again.
 */
#include "desk/sheet/sheet_window.h"

#include "app/history/histories.h"
#include "app/open/viewed_file.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "core/files/name_column.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "desk/sheet/cell_list.h"
#include "desk/sheet/sheet_view.h"
#include "resources/app/open.h"
#include "resources/desk/sheet.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/static_text.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/scroll_bar.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr int kInfoRow = 1, kInputRow = 2, kGridTop = 3;
// The corner fills columns 1 to 6, column 7 stays free, and the input line starts at 8.
constexpr int kCornerRight = 7, kInputLeft = 8;
constexpr int kTitleColumns = 49;

}  // namespace

TSheetWindow::TSheetWindow(const TRect& bounds, const app::ViewedFile& file)
    : TWindow(bounds, file.title), file_(file) {
    options.Set(Option::Tileable);
    flags.Set(WindowFlag::FullWidth);
    BuildViews();
}

TSheetWindow::TSheetWindow(TStream& stream) : TWindow(stream) {
    file_.path = stream.ReadStr();
    file_.title = stream.ReadStr();
    file_.isTempCopy = stream.Read<bool>();
    const CellAddress cursor{stream.Read<std::int32_t>(), stream.Read<std::int32_t>()};
    BuildViews();
    view_->SetShownName(file_.path, file_.title);
    loaded_ = stream.Ok() && view_->LoadSheet(file_.path);
    // The cursor is turned into a name and parsed back, so a stored address that names no cell is
    // dropped.
    if (loaded_ && ParseCellAddress(CellName(cursor))) view_->GotoCell(cursor);
}

void TSheetWindow::Store(TStream& stream) const {
    // A plain TWindow with the same frame data is stored, so the stream gets none of the subviews;
    // BuildViews makes them again on reading.
    TWindow bare(GetBounds(), title, Numbering::None);
    bare.number = number;
    bare.options = options;
    bare.flags = flags;
    bare.Store(stream);
    // After a save under another name, that name serves as the title too and the copy mark is
    // written as false. Otherwise the restored window would erase the user's new file when it
    // goes.
    const bool sameFile = view_->FileName() == file_.path;
    stream.WriteStr(view_->FileName());
    stream.WriteStr(sameFile ? file_.title : view_->FileName());
    stream.Write(sameFile && file_.isTempCopy);
    stream.Write<std::int32_t>(view_->Cursor().col);
    stream.Write<std::int32_t>(view_->Cursor().row);
}

void TSheetWindow::BuildViews() {
    auto* info = Insert(
        std::make_unique<TStaticText>(TRect(1, kInfoRow, size.x - 1, kInfoRow + 1), GetString(Text::SheetInfoLine)));
    info->growMode = {Grow::Right};
    auto* corner = Insert(std::make_unique<TSheetCorner>(TRect(1, kInputRow, kCornerRight, kInputRow + 1)));
    auto* input = Insert(std::make_unique<TCellInputLine>(TRect(kInputLeft, kInputRow, size.x - 1, kInputRow + 1)));
    TScrollBar* horizontal = StandardScrollBar(BarOption::Horizontal);
    TScrollBar* vertical = StandardScrollBar(BarOption::Vertical);
    // The grid takes pointers to the corner and the input line, so both are inserted before it.
    view_ = Insert(std::make_unique<TSheetView>(TRect(1, kGridTop, size.x - 1, size.y - 1), input, corner));
    view_->SetScrollBars(horizontal, vertical);
    view_->Select();
}

TSheetWindow::~TSheetWindow() {
    // During a hand-over the copy stays on disk.
    if (file_.isTempCopy && !app::GetRunState().handingOver) app::EraseTempCopy(file_.path);
}

bool TSheetWindow::Valid(CommandId command) {
    // A window restored from a stream whose file could not be read fails here.
    if (command == Cmd::Valid) return loaded_ && TWindow::Valid(command);
    // The question comes before the place is recorded, so a refused close leaves no history entry.
    if ((command == Cmd::Close || command == Cmd::Quit) && !view_->AskSaveSheet()) return false;
    if (command == Cmd::Close && !view_->IsUntitled()) {
        const SheetPlace place = view_->Place();
        app::SheetViewState state;
        state.positions[0] = {place.first.col, place.first.row};
        state.positions[1] = {place.cursor.col, place.cursor.row};
        state.positions[2] = {place.anchor.col, place.anchor.row};
        app::AddViewHistory(file_.title, {GetBounds(), owner ? owner->size : TPoint{}}, state);
    }
    return TWindow::Valid(command);
}

void TSheetWindow::HandleEvent(TEvent& event) {
    if (event.IsBroadcast(Cmd::FindViewer) && app::AnswerShownFile(event, *this, {view_->FileName()})) return;
    TWindow::HandleEvent(event);
    if (event.IsCommand(Cmd::GetWindowTitle)) {
        const std::string name = GetString(Text::SheetWindowTitle);
        // A title of 5 letters leaves 44 columns for the file name.
        event.Answer(name + " - " + FormatNameColumn(view_->FileName(), kTitleColumns - static_cast<int>(name.size())));
    }
}

std::unique_ptr<TView> NewSheetWindow(const app::ViewRequest<app::SheetViewState>& request) {
    const TRect bounds = request.bounds.value_or(Desktop()->GetExtent());
    auto window = std::make_unique<TSheetWindow>(bounds, request.file);
    window->View().SetShownName(request.file.path, request.file.title);
    // Dropping the window here runs its destructor, which also erases a temporary copy.
    if (!window->View().LoadSheet(request.file.path)) return nullptr;
    if (const auto& earlier = request.earlier) {
        const auto& at = earlier->positions;
        window->View().SetPlace({{at[0].x, at[0].y}, {at[1].x, at[1].y}, {at[2].x, at[2].y}});
    }
    return window;
}

void RegisterSheet() {
    RegisterType<TSheetWindow>(6333);
    RegisterType<TCellList>(TCellList::kObjType);
}

}  // namespace desk
