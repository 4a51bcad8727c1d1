/*
 * Shows a table as a grid and turns keys, mouse clicks and commands into changes of one place: the
 * cursor and the top left corner. Handlers may push that place out of range, because `Changed` has
 * `Clamp` correct it before it passes the place on to the scroll bars and redraws. Stored text
 * passes through the translation on its way to the screen, and `FromScreen` reverses that for
 * typed text. Changes to the file go through `WriteField`, which reports a failure to the user.
 */
#include "desk/dbf/dbf_view.h"

#include <algorithm>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/dbf/dbf_values.h"
#include "resources/desk/database.h"
#include "resources/editor/common.h"
#include "resources/tui/commands.h"
#include "tui/program/message_box.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/group.h"
#include "tui/views/scroll_bar.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr std::uint8_t kViewPalette[] = {4, 5, 6};
constexpr int kHeaderColor = 1, kDataColor = 2, kCursorColor = 3;
constexpr int kFirstFieldColumn = 1;
constexpr char kMemoFilled[] = "  Memo  ";
constexpr char kMemoEmpty[] = "  memo  ";

// The width that a field takes in the grid.
int WidthOf(const TDbfFieldItem& field) {
    const int name = static_cast<int>(TrimRightCopy(field.name).size());
    // An empty date is formatted to learn the width with separators: 8 digits and two
    // one-character separators make 10.
    const int wide = field.type == DbfType::Date ? std::max(name, static_cast<int>(FormatDbfDate("").size()))
                                                 : std::max(name, field.length);
    return std::min(wide, 255);
}

}  // namespace

DbfSearchSettings& DbfSearch() {
    static DbfSearchSettings settings;
    return settings;
}

TDbfView::TDbfView(const TRect& bounds, std::unique_ptr<TDbfTable> table) : TView(bounds), table_(std::move(table)) {
    options.Set(Option::Selectable);
    growMode = kGrowWithOwner;
    eventMask = kAllEvents;
    helpCtx = Help::DatabaseWindow;
}

// Takes any place, even one noted when the table or the window had another size, since it is
// clamped before use.
void TDbfView::SetPlace(const DbfPlace& place) {
    place_ = place;
    Clamp();
    Changed();
}

void TDbfView::SetScrollBars(TScrollBar* records, TScrollBar* fields) {
    records_ = records;
    fields_ = fields;
    // Records count from 0, so 480 of them give a range of 0 to 479. The bar holds an `int`, hence
    // the limit.
    const std::int64_t last = std::max<std::int64_t>(table_->recordCount - 1, 0);
    records_->SetParams(0, 0, static_cast<int>(std::min<std::int64_t>(last, INT32_MAX)), std::max(VisibleRows(), 1), 1);
    fields_->SetParams(0, 0, static_cast<int>(table_->Fields().size()) - 1, 1, 1);
}

void TDbfView::Changed() {
    Clamp();
    // A bar is set only when it differs. A bar that the user moved calls `SetPlace`, which leads
    // back here, and the equal values end the round.
    if (records_ && records_->value != place_.currentRecord) records_->SetValue(static_cast<int>(place_.currentRecord));
    if (fields_ && fields_->value != place_.currentField) fields_->SetValue(place_.currentField);
    DrawView();
    if (owner) owner->DrawView();
}

// The cursor is put inside the table first, because the corner is then fitted to it. The table
// needs at least one field, or the upper bound for the field would fall below the lower one.
void TDbfView::Clamp() {
    const int fieldCount = static_cast<int>(table_->Fields().size());
    place_.currentRecord =
        std::clamp<std::int64_t>(place_.currentRecord, 0, std::max<std::int64_t>(table_->recordCount - 1, 0));
    place_.currentField = std::clamp(place_.currentField, 0, fieldCount - 1);
    const int rows = std::max(VisibleRows(), 1);
    if (place_.topRecord > place_.currentRecord) place_.topRecord = place_.currentRecord;
    // Scrolls just far enough: with 20 rows and record 25 current, the top becomes 6 and the rows
    // show 6 to 25.
    if (place_.currentRecord >= place_.topRecord + rows) place_.topRecord = place_.currentRecord - rows + 1;
    place_.topRecord = std::max<std::int64_t>(place_.topRecord, 0);
    place_.leftField = std::clamp(place_.leftField, 0, place_.currentField);
    // Field widths differ, so the left edge moves one field at a time until the cursor's field
    // fits. It stops at that field, even if it is wider than the view.
    while (place_.leftField < place_.currentField && place_.currentField >= place_.leftField + ShownFields()) {
        ++place_.leftField;
    }
}

// A field counts as shown when the column after it still lies inside the view; the first one that reaches the edge is
// shown cut.
int TDbfView::ShownFields() const {
    int shown = 0;
    for (int x = kFirstFieldColumn, index = place_.leftField; index < std::ssize(table_->Fields()); ++index) {
        x += WidthOf(table_->Fields()[index]) + 1;
        // In a view 20 wide, three fields of 8 take `x` from 1 to 10, 19 and 28, so two count as
        // shown.
        if (x > size.x) break;
        ++shown;
    }
    return shown;
}

Palette TDbfView::GetPalette() const { return kViewPalette; }

std::string TDbfView::ShownText(std::int64_t record, const TDbfFieldItem& field) {
    const std::string_view stored = table_->FieldText(record, field);
    // The field's own text is a number, and only one above 0 gets the capitalised mark.
    if (field.type == DbfType::Memo) return StrToInt(DelSpacesCopy(stored)) > 0 ? kMemoFilled : kMemoEmpty;
    if (field.type == DbfType::Date) return FormatDbfDate(stored);
    return ToScreen(stored);
}

void TDbfView::Draw() {
    // A resize changes how much fits without passing through `Changed`, so the corner is fitted
    // again here.
    Clamp();
    const Attr header = GetColor(kHeaderColor), data = GetColor(kDataColor), cursorColor = GetColor(kCursorColor);
    const auto& fields = table_->Fields();

    TDrawBuffer names(header);
    for (int x = kFirstFieldColumn, index = place_.leftField; index < std::ssize(fields) && x < size.x; ++index) {
        const int width = WidthOf(fields[index]);
        names.MoveStr(x, CenterStr(fields[index].name, width).substr(0, std::max(size.x - x, 0)), header);
        x += width + 1;
    }
    WriteLine(0, names);

    for (int row = 1; row < size.y; ++row) {
        const std::int64_t record = place_.topRecord + row - 1;
        TDrawBuffer line(data);
        const std::string_view bytes = table_->GetRecord(record);
        // Nothing comes back for a record past the end or one that cannot be read, and its row
        // stays blank.
        if (!bytes.empty()) {
            // The first byte of a DBF record is its deletion mark, which takes column 0. It is
            // used before `ShownText` calls the table again, as that call may end the life of
            // `bytes`.
            line.MoveChar(0, bytes.front(), data);
            for (int x = kFirstFieldColumn, index = place_.leftField; index < std::ssize(fields) && x < size.x;
                 ++index) {
                const int width = WidthOf(fields[index]);
                const bool isCursor = record == place_.currentRecord && index == place_.currentField;
                const Attr color = isCursor ? cursorColor : data;
                // Padding lets the cursor's colour cover the whole width of the field.
                std::string text = PadRight(ShownText(record, fields[index]), width);
                line.MoveStr(x, text.substr(0, std::min<std::size_t>(width, std::max(size.x - x, 0))), color);
                x += width + 1;
            }
        }
        WriteLine(row, line);
    }
}

void TDbfView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case EventKind::KeyDown: HandleKey(event); break;
        case EventKind::MouseDown: {
            const TPoint where = MakeLocal(event.where);
            // A click acts as an arrow key. In a view 80 wide, `x` below 20 is Left and from 60 on
            // Right; between them the upper half is Up and the lower half Down.
            const Key key = where.x < size.x / 4             ? Key::Left
                            : where.x >= size.x - size.x / 4 ? Key::Right
                            : where.y < size.y / 2           ? Key::Up
                                                             : Key::Down;
            do {
                // `HandleKey` clears the event it is given, so each repeat gets a new one and the
                // mouse event stays intact for the wait.
                TEvent moved = TEvent::OfKey(key);
                HandleKey(moved);
            } while (WaitMouseEvent(event, kMouseHeld));
            ClearEvent(event);
            break;
        }
        case EventKind::Command:
            if (HandleCommand(event.command)) ClearEvent(event);
            break;
        default: break;
    }
}

void TDbfView::HandleKey(TEvent& event) {
    const int fieldCount = static_cast<int>(table_->Fields().size());
    // One less than the visible rows, so a row of the old page stays in sight: a height of 22
    // shows 21 records and moves by 20.
    const int page = std::max(size.y - 2, 1);
    DbfPlace& at = place_;
    switch (event.keyCode) {
        case Key::Esc: PutCommand(Cmd::Close); break;
        case Key::Enter:
            // Enter walks through the fields and on to the next record. After the last field of
            // the last record, clamping leaves the cursor on that record's first field.
            if (++at.currentField == fieldCount) {
                at.currentField = 0;
                ++at.currentRecord;
            }
            break;
        case Key::Home: at.currentField = 0; break;
        case Key::End: at.currentField = fieldCount - 1; break;
        case Key::Left: at.currentField = std::max(at.currentField - 1, 0); break;
        case Key::Right: at.currentField = std::min(at.currentField + 1, fieldCount - 1); break;
        // This and the moves below may leave the table; `Changed` brings the record back.
        case Key::Up: --at.currentRecord; break;
        case Key::Down: ++at.currentRecord; break;
        case Key::PgUp: at.currentRecord -= page; break;
        case Key::PgDn: at.currentRecord += page; break;
        case Key::CtrlPgUp: at.currentRecord = 0; break;
        case Key::CtrlPgDn: at.currentRecord = table_->recordCount - 1; break;
        // An unknown key leaves the event uncleared for other views.
        default: return;
    }
    ClearEvent(event);
    Changed();
}

bool TDbfView::HandleCommand(CommandId command) {
    switch (command) {
        case Cmd::DbfSearch: SearchDialog(); break;
        case Cmd::DbfSearchAgain: Search(false); break;
        case Cmd::DbfSearchBack: SearchBack(); break;
        case Cmd::DbfStructure: ShowStructure(); break;
        case Cmd::DbfMemo: ShowMemo(); break;
        case Cmd::DbfEditField: EditField(); break;
        case Cmd::DbfToggleDeleted: ToggleDeleted(); break;
        case Cmd::DbfGoto: GotoDialog(); break;
        case Cmd::ChooseXltTable: ChooseXltTable(); break;
        case Cmd::NextCodePage: NextCodePage(); break;
        case Cmd::DbfMenu: OpenMenu(); break;
        default: return false;
    }
    // A command may have changed the place, the data or the translation, so all is redrawn
    // whichever it was.
    Changed();
    return true;
}

std::string TDbfView::FromScreen(std::string_view text) const {
    std::string stored(text);
    // One byte for one byte, so the text keeps its length.
    for (char& c : stored) c = translation_.FromScreen(c);
    return stored;
}

// The offset counts from the start of the record, deletion mark included, and not from the start
// of a field.
bool TDbfView::WriteField(int offset, std::string_view bytes) {
    if (!table_->MakeWritable()) {
        ShowError(Text::DbfCannotWrite);
        return false;
    }
    if (!table_->Write(place_.currentRecord, offset, bytes)) {
        ShowError(Text::DbfWriteFailed, table_->FileName());
        return false;
    }
    return true;
}

}  // namespace desk
