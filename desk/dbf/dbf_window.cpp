#include "desk/dbf/dbf_window.h"

#include "app/history/histories.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "core/files/name_column.h"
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

constexpr std::uint8_t kWindowPalette[] = {166, 167, 168, 169, 170, 171, 212, 213};
constexpr std::uint8_t kBarPalette[] = {7, 8, 8};
constexpr int kPassiveFrameColor = 1, kActiveFrameColor = 2;
constexpr int kInfoLineLeft = 2, kInfoLineRight = 34;
constexpr int kFieldBarLeft = 49;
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
    if (table.LengthOfFields() != table.RecordLength()) {
        MessageBoxStr(disagrees + GetString(Text::DbfRecordLengthIs), {table.RecordLength(), table.LengthOfFields()},
                      kErrorBox);
    }
    if (table.recordCount != table.RecordsInFile()) {
        const std::string question = disagrees + GetString(Text::DbfRecordCountIs) + GetString(Text::DbfRecordsInFile) +
                                     GetString(Text::DbfKeepHeaderCount);
        if (MessageBoxStr(question, {table.recordCount, table.RecordsInFile()}, kConfirmationBox) != Cmd::Yes) {
            table.recordCount = table.RecordsInFile();
        }
    }
}

}  // namespace

Palette TDbfScrollBar::GetPalette() const { return kBarPalette; }

void TDbfScrollBar::HandleEvent(TEvent& event) {
    TScrollBar::HandleEvent(event);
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

    const std::string record =
        PadRight(IntToStr(place.currentRecord + 1) + '/' + IntToStr(table.recordCount), kRecordPartWidth, line);
    const std::string type = PadRight(
        FormatStr("[%c %d,%d]", {static_cast<char>(field.type), field.length, field.decimals}), kFieldPartWidth, line);
    std::string text = record + line + type + line + CodePageText(view_.Translation());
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
    palette = WindowPalette::Blue;

    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    view->ChangeBounds(inside);
    view_ = Insert(std::move(view));

    auto* records =
        Insert(std::make_unique<TDbfScrollBar>(TRect(size.x - 1, 1, size.x, size.y - 1), TDbfScrollBar::Kind::Records));
    records->growMode = {Grow::Left, Grow::Right, Grow::Bottom};
    fieldBar_ = Insert(std::make_unique<TDbfScrollBar>(TRect(kFieldBarLeft, size.y - 1, size.x - 2, size.y),
                                                       TDbfScrollBar::Kind::Fields));
    fieldBar_->growMode = {Grow::Top, Grow::Right, Grow::Bottom};
    infoLine_ =
        Insert(std::make_unique<TDbfInfoLine>(TRect(kInfoLineLeft, size.y - 1, kInfoLineRight, size.y), *view_));
    infoLine_->growMode = {Grow::Top, Grow::Bottom};
    view_->SetScrollBars(records, fieldBar_);
    records->SetView(view_);
    fieldBar_->SetView(view_);
    view_->Select();
}

TDbfWindow::~TDbfWindow() {
    const app::RunState& run = app::GetRunState();
    if (file_.isTempCopy && !run.handingOver) app::EraseTempCopy(file_.path);
}

void TDbfWindow::Close() {
    if (!Valid(Cmd::Close)) return;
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
    TWindow::Close();
}

void TDbfWindow::ChangeBounds(const TRect& bounds) {
    TWindow::ChangeBounds(bounds);
    fieldBar_->SetBounds(TRect(kFieldBarLeft, size.y - 1, std::max(size.x - 2, kFieldBarLeft + 1), size.y));
}

Palette TDbfWindow::GetPalette() const { return kWindowPalette; }

void TDbfWindow::HandleEvent(TEvent& event) {
    if (event.IsBroadcast(Cmd::FindViewer) && event.info.Text() == file_.path) {
        Select();
        return ClearEvent(event);
    }
    TWindow::HandleEvent(event);
    if (event.IsCommand(Cmd::GetWindowTitle)) {
        const std::string name = GetString(Text::DbfWindowTitle);
        event.Answer(name + " - " + FormatNameColumn(file_.title, 49 - static_cast<int>(name.size())));
    }
}

void TDbfWindow::SetState(State bit, bool enable) {
    TWindow::SetState(bit, enable);
    if (infoLine_) infoLine_->DrawView();
}

std::unique_ptr<TView> NewDbfWindow(const app::ViewRequest<app::DbfViewState>& request) {
    const app::ViewedFile& file = request.file;
    auto table = TDbfTable::Open(file.path);
    if (!table) {
        ShowError(Text::DbfNotATable, file.title);
        return nullptr;
    }
    ReportDamage(*table);
    if (table->recordCount == 0) {
        ShowDbfStructure(*table, Text::DbfEmptyTitle);
        if (file.isTempCopy) app::EraseTempCopy(file.path);
        return nullptr;
    }

    const TRect bounds = request.bounds.value_or(Desktop()->GetExtent());
    auto view = std::make_unique<TDbfView>(TRect(1, 1, bounds.b.x - bounds.a.x - 1, bounds.b.y - bounds.a.y - 1),
                                           std::move(table));
    TDbfView* shown = view.get();
    auto window = std::make_unique<TDbfWindow>(bounds, file, std::move(view));
    if (const auto& earlier = request.earlier) {
        editor::Translation& translation = shown->Translation();
        translation.SetCodePage(static_cast<CodePage>(std::clamp<int>(earlier->codePage, 1, 3)));
        if (earlier->xltActive && !earlier->xltName.empty()) translation.LoadXltTable(earlier->xltName);
        shown->SetPlace({earlier->currentField, earlier->currentRecord, earlier->leftField, earlier->topRecord});
    }
    return window;
}

}  // namespace desk
