/*
 * Builds the window around a table's grid, with a scroll bar for records, one for fields and an
 * info line on the lower edge. A window comes from `NewDbfWindow`, which may question the user, or
 * from a stream, which asks nothing; both run `BuildViews` before `Restore`, which needs the
 * finished grid. The bars and the grid keep each other in step through `SetPlace` and `Changed`.
 * `Close` notes the place in the view history, while `Store` writes it to a stream in the order in
 * which the constructor reads it.
 */
#include "desk/dbf/dbf_window.h"

#include "app/history/histories.h"
#include "app/open/viewed_file.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "core/files/name_column.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/dbf/dbf_view.h"
#include "resources/app/open.h"
#include "resources/desk/database.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/glyphs.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

// The other views refer to these entries by position, counted from 1: the info line uses 1 and 2,
// the grid 4 to 6 and the bars 7 and 8. Moving an entry recolours them.
constexpr std::uint8_t kWindowPalette[] = {166, 167, 168, 169, 170, 171, 212, 213};
constexpr std::uint8_t kBarPalette[] = {7, 8, 8};
constexpr int kPassiveFrameColor = 1, kActiveFrameColor = 2;
constexpr int kInfoLineLeft = 2, kInfoLineRight = 34;
constexpr int kFieldBarLeft = 49;
// With a table's name the info line needs 10 + 1 + 7 + 1 + 8 = 27 cells, which fit between columns
// 2 and 34.
constexpr int kRecordPartWidth = 10, kFieldPartWidth = 7;
constexpr int kXltNameShown = 8;
constexpr char kActiveLine = '\xCD', kPassiveLine = '\xC4';

std::string CodePageText(const editor::Translation& translation) {
    if (translation.xltLoaded) return translation.xltName.substr(0, kXltNameShown);
    return std::string(translation.CodePageName());
}

// The header and the file that disagree are told, and the user chooses which count to believe.
void ReportDamage(TDbfTable& table) {
    const std::string disagrees = GetString(Text::DbfHeaderDisagrees);
    // A differing record length is only reported; nothing is changed for it.
    if (table.LengthOfFields() != table.RecordLength()) {
        MessageBoxStr(disagrees + GetString(Text::DbfRecordLengthIs), {table.RecordLength(), table.LengthOfFields()},
                      kErrorBox);
    }
    if (table.recordCount != table.RecordsInFile()) {
        const std::string question = disagrees + GetString(Text::DbfRecordCountIs) + GetString(Text::DbfRecordsInFile) +
                                     GetString(Text::DbfKeepHeaderCount);
        // Any answer but Yes takes the file's count. If the header says 500 and the file holds
        // 480, Yes keeps 500 and the last 20 rows appear blank.
        if (MessageBoxStr(question, {table.recordCount, table.RecordsInFile()}, kConfirmationBox) != Cmd::Yes) {
            table.recordCount = table.RecordsInFile();
        }
    }
}

// The place, the code page and the table of an earlier look at the file.
void Restore(TDbfView& view, const app::DbfViewState& earlier) {
    editor::Translation& translation = view.Translation();
    // The number comes from a history or a stream and may be anything, so it is limited before it
    // becomes an enum value.
    translation.SetCodePage(static_cast<CodePage>(std::clamp<int>(earlier.codePage, 1, 3)));
    if (earlier.xltActive && !earlier.xltName.empty()) translation.LoadXltTable(earlier.xltName);
    // The place comes last because `SetPlace` redraws, and the translation is then already in
    // force.
    view.SetPlace({earlier.currentField, earlier.currentRecord, earlier.leftField, earlier.topRecord});
}

}  // namespace

Palette TDbfScrollBar::GetPalette() const { return kBarPalette; }

void TDbfScrollBar::HandleEvent(TEvent& event) {
    // The base class moves `value`; a difference from the grid's place afterwards means that the
    // grid must follow.
    TScrollBar::HandleEvent(event);
    // `BuildViews` inserts the bar before it gives it a grid.
    if (!view_) return;
    DbfPlace place = view_->Place();
    if (kind_ == Kind::Records && place.currentRecord != value) {
        place.currentRecord = value;
        view_->SetPlace(place);
    } else if (kind_ == Kind::Fields && place.currentField != value) {
        place.currentField = value;
        view_->SetPlace(place);
    }
}

void TDbfInfoLine::Draw() {
    const TDbfTable& table = view_.Table();
    const DbfPlace& place = view_.Place();
    const TDbfFieldItem& field = view_.CurrentField();
    const bool active = owner && owner->GetState(State::Active);
    const char line = active ? kActiveLine : kPassiveLine;

    // Records count from 0 but are shown from 1, so the first of 480 reads "1/480".
    const std::string record =
        PadRight(IntToStr(place.currentRecord + 1) + '/' + IntToStr(table.recordCount), kRecordPartWidth, line);
    // A numeric field of length 8 with 2 decimals gives "[N 8,2]", which fills the 7 cells
    // exactly.
    const std::string type = PadRight(
        FormatStr("[%c %d,%d]", {static_cast<char>(field.type), field.length, field.decimals}), kFieldPartWidth, line);
    std::string text = record + line + type + line + CodePageText(view_.Translation());
    // Even the spaces inside the parts become line characters, so the frame seems to run on behind
    // the text.
    std::ranges::replace(text, ' ', line);

    const Attr color = GetColor(active ? kActiveFrameColor : kPassiveFrameColor);
    TDrawBuffer cells(color);
    cells.MoveChar(0, line, color, size.x);
    cells.MoveStr(0, text.substr(0, size.x), color);
    WriteLine(0, cells);
}

TDbfWindow::TDbfWindow(const TRect& bounds, const app::ViewedFile& file, std::unique_ptr<TDbfView> view)
    : TWindow(bounds, file.title), file_(file) {
    options.Set(Option::Tileable);
    flags.Set(WindowFlag::FullWidth);
    BuildViews(std::move(view));
}

// Reads in exactly the order that `Store` writes. When the stream fails, or the file is no longer
// a table with records, it returns without building the views, and `Valid` then answers false.
TDbfWindow::TDbfWindow(TStream& stream) : TWindow(stream) {
    file_.path = stream.ReadStr();
    file_.title = stream.ReadStr();
    file_.isTempCopy = stream.Read<bool>();
    app::DbfViewState state;
    state.currentField = stream.Read<std::int32_t>();
    state.currentRecord = stream.Read<std::int32_t>();
    state.leftField = stream.Read<std::int32_t>();
    state.topRecord = stream.Read<std::int32_t>();
    state.codePage = stream.Read<std::uint8_t>();
    state.xltActive = stream.Read<bool>();
    state.xltName = stream.ReadStr();
    if (!stream.Ok()) return;

    auto table = TDbfTable::Open(file_.path);
    if (!table || table->recordCount == 0) return;
    // Nobody is asked here, and the smaller count wins: a header of 500 over 480 records gives
    // 480, while a header of 400 stays at 400.
    table->recordCount = std::min(table->recordCount, table->RecordsInFile());
    BuildViews(std::make_unique<TDbfView>(TRect(1, 1, size.x - 1, size.y - 1), std::move(table)));
    Restore(*view_, state);
}

void TDbfWindow::Store(TStream& stream) const {
    // The base part is written from a window without grid, bars and info line, since reading
    // builds those anew from the file.
    TWindow bare(GetBounds(), title, Numbering::None);
    bare.number = number;
    bare.options = options;
    bare.flags = flags;
    bare.Store(stream);
    stream.WriteStr(file_.path);
    stream.WriteStr(file_.title);
    stream.Write(file_.isTempCopy);
    const DbfPlace& place = view_->Place();
    for (const std::int64_t number :
         {std::int64_t{place.currentField}, place.currentRecord, std::int64_t{place.leftField}, place.topRecord}) {
        // Records are narrowed to 32 bits, the width that the constructor reads.
        stream.Write<std::int32_t>(static_cast<std::int32_t>(number));
    }
    const editor::Translation& translation = view_->Translation();
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(translation.codePage));
    stream.Write(translation.xltLoaded);
    stream.WriteStr(translation.xltLoaded ? translation.xltName : "");
}

bool TDbfWindow::Valid(CommandId command) { return view_ && TWindow::Valid(command); }

void TDbfWindow::BuildViews(std::unique_ptr<TDbfView> view) {
    palette = WindowPalette::Blue;
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    // The grid gets the area inside the frame, whatever bounds it was created with.
    view->ChangeBounds(inside);
    view_ = Insert(std::move(view));

    auto* records =
        Insert(std::make_unique<TDbfScrollBar>(TRect(size.x - 1, 1, size.x, size.y - 1), TDbfScrollBar::Kind::Records));
    records->growMode = {Grow::Left, Grow::Right, Grow::Bottom};
    fieldBar_ = Insert(std::make_unique<TDbfScrollBar>(TRect(kFieldBarLeft, size.y - 1, size.x - 2, size.y),
                                                       TDbfScrollBar::Kind::Fields));
    fieldBar_->growMode = {Grow::Top, Grow::Right, Grow::Bottom};
    // The info line takes a reference to the grid, so the grid must be inserted before it.
    infoLine_ =
        Insert(std::make_unique<TDbfInfoLine>(TRect(kInfoLineLeft, size.y - 1, kInfoLineRight, size.y), *view_));
    infoLine_->growMode = {Grow::Top, Grow::Bottom};
    // The bars get their ranges from the table here, before they are tied to the grid.
    view_->SetScrollBars(records, fieldBar_);
    records->SetView(view_);
    fieldBar_->SetView(view_);
    // The grid takes the focus, so that keys reach it and not a bar.
    view_->Select();
}

TDbfWindow::~TDbfWindow() {
    const app::RunState& run = app::GetRunState();
    // The temporary copy goes with its window. It stays during a hand-over: `Store` has a place
    // for its path and flag, so a window read back can open the copy and erase it later.
    if (file_.isTempCopy && !run.handingOver) app::EraseTempCopy(file_.path);
}

void TDbfWindow::Close() {
    // A window without a grid, or one that may not close now, leaves no entry in the history.
    if (!view_ || !Valid(Cmd::Close)) return TWindow::Close();
    const DbfPlace& place = view_->Place();
    const editor::Translation& translation = view_->Translation();
    app::AddViewHistory(file_.title, {GetBounds(), owner ? owner->size : TPoint{}},
                        app::DbfViewState{.currentField = place.currentField,
                                          .currentRecord = static_cast<std::int32_t>(place.currentRecord),
                                          .leftField = place.leftField,
                                          .topRecord = static_cast<std::int32_t>(place.topRecord),
                                          .xltName = translation.xltLoaded ? translation.xltName : "",
                                          .xltActive = translation.xltLoaded,
                                          .codePage = static_cast<std::uint8_t>(translation.codePage)});
    // Comes last, as the grid's state must be read while the window still exists.
    TWindow::Close();
}

void TDbfWindow::ChangeBounds(const TRect& bounds) {
    TWindow::ChangeBounds(bounds);
    // The bar starts at a fixed column, so its end is kept at least one past it. A window 40 wide
    // gives 49 to 50, outside the window, and not a reversed rectangle.
    if (fieldBar_)
        fieldBar_->SetBounds(TRect(kFieldBarLeft, size.y - 1, std::max(size.x - 2, kFieldBarLeft + 1), size.y));
}

Palette TDbfWindow::GetPalette() const { return kWindowPalette; }

void TDbfWindow::HandleEvent(TEvent& event) {
    // An answered search for the window that shows a file goes no further.
    if (event.IsBroadcast(Cmd::FindViewer) && app::AnswerShownFile(event, *this, {file_.path, file_.title})) return;
    TWindow::HandleEvent(event);
    if (event.IsCommand(Cmd::GetWindowTitle)) {
        const std::string name = GetString(Text::DbfWindowTitle);
        // The file's name gets what the window's name leaves of 49: a name of 8 leaves 41.
        event.Answer(name + " - " + FormatNameColumn(file_.title, 49 - static_cast<int>(name.size())));
    }
}

void TDbfWindow::SetState(State bit, bool enable) {
    TWindow::SetState(bit, enable);
    // The info line picks its line character and colour by the active state, so it must be redrawn
    // when that changes.
    if (infoLine_) infoLine_->DrawView();
}

// Returns null when no window is to open: after an error for a file that is no table, or after the
// structure dialog for a table without records.
std::unique_ptr<TView> NewDbfWindow(const app::ViewRequest<app::DbfViewState>& request) {
    const app::ViewedFile& file = request.file;
    auto table = TDbfTable::Open(file.path);
    if (!table) {
        ShowError(Text::DbfNotATable, file.title);
        return nullptr;
    }
    // Must precede the test for 0, as the answer can change the count. A header of 0 over 480
    // records opens a window if the user rejects the header.
    ReportDamage(*table);
    if (table->recordCount == 0) {
        ShowDbfStructure(*table, Text::DbfEmptyTitle);
        // No window will exist to erase the copy, so it is done here.
        if (file.isTempCopy) app::EraseTempCopy(file.path);
        return nullptr;
    }

    const TRect bounds = request.bounds.value_or(Desktop()->GetExtent());
    auto view = std::make_unique<TDbfView>(TRect(1, 1, bounds.b.x - bounds.a.x - 1, bounds.b.y - bounds.a.y - 1),
                                           std::move(table));
    // The window takes ownership of the grid, and this pointer still reaches it for `Restore`.
    TDbfView* shown = view.get();
    auto window = std::make_unique<TDbfWindow>(bounds, file, std::move(view));
    if (request.earlier) Restore(*shown, *request.earlier);
    return window;
}

void RegisterDbf() { RegisterType<TDbfWindow>(15549); }

}  // namespace desk
