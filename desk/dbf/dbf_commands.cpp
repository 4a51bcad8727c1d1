// The commands of the database window: search, go to, edit, delete, structure, memo and code pages.

#include <algorithm>
#include <chrono>

#include "app/settings/editor_settings.h"
#include "core/files/name_column.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/dbf/dbf_memo.h"
#include "desk/dbf/dbf_memo_view.h"
#include "desk/dbf/dbf_values.h"
#include "desk/dbf/dbf_view.h"
#include "resources/desk/database.h"
#include "resources/editor/common.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_box.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr int kLongestEdit = 252;
constexpr int kDateLength = 10;
// The prompts for texts, dates and numbers share this history.
constexpr HistoryId kEditHistory = 146;
constexpr int kFittedSearchText = 40;
constexpr int kFittedName = 20;
constexpr std::int64_t kRecordsBetweenBars = 512;
// The mark of a record that is not deleted, as `AppendRecord` writes it too.
constexpr char kLive = ' ';

// Empty for a letter that has no name here, so the structure still lists such a field, with its
// type left blank.
std::string TypeName(DbfType type) {
    switch (type) {
        case DbfType::Character: return GetString(Text::DbfTypeCharacter);
        case DbfType::Numeric: return GetString(Text::DbfTypeNumeric);
        case DbfType::Float: return GetString(Text::DbfTypeFloat);
        case DbfType::Date: return GetString(Text::DbfTypeDate);
        case DbfType::Logical: return GetString(Text::DbfTypeLogical);
        case DbfType::Memo: return GetString(Text::DbfTypeMemo);
        case DbfType::Picture: return GetString(Text::DbfTypePicture);
        default: return {};
    }
}

std::string StructureLine(int index, const TDbfFieldItem& field) {
    // A character field has decimals only when `ReadFields` took its length from a single byte.
    // The second byte is then shown instead of being lost.
    const bool showDecimals = field.type == DbfType::Numeric || field.type == DbfType::Float ||
                              (field.type == DbfType::Character && field.decimals != 0);
    const std::string type = TypeName(field.type);
    return FormatStr(" %-4d%-12s%-13s%-11d%-8s",
                     {index + 1, field.name, type, field.length, showDecimals ? IntToStr(field.decimals) : ""});
}

int ThisYear() {
    const auto today =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    return static_cast<int>(today.year());
}

// Asks until the answer is a date, or the user gives up.
std::optional<std::string> AskDate(std::string shown) {
    // `InputBox` edits `shown` itself, so after an error the prompt opens again with what the user
    // typed. An answer other than Ok ends the loop, and the caller then writes nothing.
    while (InputBox(GetString(Text::DbfEditTitle), GetString(Text::DbfEditLabel), shown, kDateLength, kEditHistory) ==
           Cmd::Ok) {
        if (auto stored = ParseDbfDate(shown, ThisYear())) return stored;
        ShowError(Text::DbfInvalidDate);
    }
    return std::nullopt;
}

// Asks until the number fits the room that its field has: a number is never cut.
std::optional<std::string> AskNumber(std::string shown, const TDbfFieldItem& field, int room) {
    while (InputBox(GetString(Text::DbfEditTitle), GetString(Text::DbfEditLabel), shown, room, kEditHistory) ==
           Cmd::Ok) {
        // `room` may be less than the field's length when the record ends early, so the number is
        // formatted for the room and not for `field.length`.
        if (auto stored = FormatDbfNumber(shown, room, field.decimals)) return stored;
        ShowError(Text::DbfNumberTooWide, room);
    }
    return std::nullopt;
}

}  // namespace

void TDbfView::SearchDialog() {
    DbfSearchSettings& search = DbfSearch();
    // The dialog and the settings have enums of their own that are converted by value, so matching
    // members must keep the same numbers.
    Dlg::DbfSearchDialogData data{
        .text = search.text,
        .scope = static_cast<Dlg::DbfSearchDialogData::Scope>(search.scope),
        .direction = static_cast<Dlg::DbfSearchDialogData::Direction>(search.direction),
    };
    if (search.matchCase) data.options.Set(Dlg::DbfSearchDialogData::Options::MatchCase);
    if (ExecResource(Dlg::DbfSearchDialog, data) != Cmd::Ok) return;
    search.text = data.text;
    search.matchCase = data.options.Has(Dlg::DbfSearchDialogData::Options::MatchCase);
    search.scope = static_cast<DbfSearchSettings::Scope>(data.scope);
    search.direction = static_cast<DbfSearchSettings::Direction>(data.direction);
    Search(true);
}

void TDbfView::SearchBack() {
    DbfSearchSettings& search = DbfSearch();
    const DbfSearchSettings::Direction before = search.direction;
    // `Search` reads the direction from the shared settings, so it is turned round for this one
    // call and then put back. Forward and FromFirst both turn into Backward.
    search.direction = before == DbfSearchSettings::Direction::Backward ? DbfSearchSettings::Direction::Forward
                                                                        : DbfSearchSettings::Direction::Backward;
    Search(false);
    search.direction = before;
}

void TDbfView::Search(bool first) {
    const DbfSearchSettings& search = DbfSearch();
    // Without case matching, the pattern is put in capitals once here, and `FindFrom` does the
    // same to each field text. Both sides must be treated alike.
    const std::string pattern = search.matchCase ? search.text : UpStrCopy(search.text);
    const bool allFields = search.scope == DbfSearchSettings::Scope::AllFields;
    const int step = search.direction == DbfSearchSettings::Direction::Backward ? -1 : 1;

    std::int64_t record =
        search.direction == DbfSearchSettings::Direction::FromFirst && first ? 0 : place_.currentRecord;
    int field = place_.currentField;
    // A repeated search must step off the match it stands on. From field 2 of record 7 going
    // forward, it resumes at field 3 of record 7 when all fields are searched, and at record 8
    // when only one is. With a field past either edge the inner loop of `FindFrom` runs zero
    // times, and the search goes on in the next record.
    if (!first && allFields) field += step;
    if (!first && !allFields) record += step;

    if (!FindFrom(record, field, pattern)) return;
    ShowError(Text::SearchTextNotFound);
}

// False when the user stops the search.
bool TDbfView::FindFrom(std::int64_t record, int field, const std::string& pattern) {
    const DbfSearchSettings& search = DbfSearch();
    const auto& fields = table_->Fields();
    const bool allFields = search.scope == DbfSearchSettings::Scope::AllFields;
    const int firstField = allFields ? 0 : place_.currentField;
    const int lastField = allFields ? static_cast<int>(fields.size()) - 1 : place_.currentField;
    const int step = search.direction == DbfSearchSettings::Direction::Backward ? -1 : 1;

    TProgressBox box({0, 0, 30, 9},
                     GetString(Text::Searching) + " \"" + FormatNameColumn(search.text, kFittedSearchText) + '"');
    box.OpenAfter(1);
    // Only the first record is entered at the given field. Later ones are entered at the first
    // field, or at the last one when going backward.
    for (; record >= 0 && record<table_->recordCount; record += step, field = step> 0 ? firstField : lastField) {
        // The record count is above 0 here, or the loop would not have been entered, so the
        // division holds. Record 1024 of 4096 shows 25%.
        if (record % kRecordsBetweenBars == 0) {
            box.SetBar(0, record, table_->recordCount);
            box.SetLine(1, IntToStr(record * 100 / table_->recordCount) + '%');
        }
        if (box.CheckCancel()) return false;
        for (; field >= firstField && field <= lastField; field += step) {
            const TDbfFieldItem& item = fields[field];
            const std::string_view stored = table_->FieldText(record, item);
            std::string text = item.type == DbfType::Date ? FormatDbfDate(stored) : std::string(stored);
            // An empty pattern looks for a blank field, so the spaces that pad the field must go
            // first.
            if (pattern.empty()) text = DelSpacesCopy(text);
            // The text is translated before it is put in capitals, because the pattern was typed
            // in the code page of the screen.
            text = ToScreen(text);
            if (!search.matchCase) text = UpStrCopy(text);
            if (pattern.empty() ? text.empty() : text.find(pattern) != text.npos) {
                place_.currentRecord = record;
                place_.currentField = field;
                // A match gives false too: true means that the records ran out, which is when
                // `Search` reports that nothing was found. The cursor moves only at a match, so a
                // stopped search leaves it in place.
                return false;
            }
        }
    }
    return true;
}

void TDbfView::GotoDialog() {
    const std::string recordText = IntToStr(place_.currentRecord + 1);
    const std::string fieldName = CurrentField().name;
    Dlg::DbfGotoDialogData data{.record = recordText, .field = fieldName};
    if (ExecResource(Dlg::DbfGotoDialog, data) != Cmd::Ok) return;

    const std::string name = UpStrCopy(DelSpacesCopy(data.field));
    // An unchanged name keeps the current field even if an earlier one has the same name, where
    // `find` would stop at the first. An unknown name changes nothing.
    if (name != fieldName) {
        const auto& fields = table_->Fields();
        const auto found = std::ranges::find(fields, name, &TDbfFieldItem::name);
        if (found != fields.end()) place_.currentField = static_cast<int>(found - fields.begin());
    }
    if (DelSpacesCopy(data.record) != recordText) {
        // The user counts records from 1 and the table from 0, so 12 typed here is record 11.
        place_.currentRecord = ParseInt(DelSpacesCopy(data.record)).value_or(0) - 1;
    }
}

void TDbfView::EditField() {
    const TDbfFieldItem& field = CurrentField();
    if (field.type == DbfType::Memo || table_->GetRecord(place_.currentRecord).empty()) return;
    if (!table_->MakeWritable()) return ShowError(Text::DbfCannotWrite);

    // A header that gives records shorter than their fields leaves the last ones only the rest of the record.
    const std::string stored(table_->FieldText(place_.currentRecord, field).substr(0, kLongestEdit));
    // At most `kLongestEdit` characters are edited. The same length is written back, so the rest
    // of a longer field keeps its bytes.
    const int length = static_cast<int>(stored.size());
    if (length == 0) return;
    std::string shown = field.type == DbfType::Date ? stored : TrimRightCopy(stored);
    // Leading spaces are part of a text, but mere alignment in a number.
    if (field.type != DbfType::Character && field.type != DbfType::Date) TrimLeft(shown);
    shown = ToScreen(shown);

    std::optional<std::string> text;
    switch (field.type) {
        case DbfType::Character:
            if (InputBox(GetString(Text::DbfEditTitle), GetString(Text::DbfEditLabel), shown, length, kEditHistory) ==
                Cmd::Ok) {
                text = FromScreen(shown);
            }
            break;
        case DbfType::Numeric: text = AskNumber(shown, field, length); break;
        case DbfType::Date: text = AskDate(FormatDbfDate(stored)); break;
        // A logical field has no prompt: T becomes F, and F or a blank becomes T.
        case DbfType::Logical: text = UpStrCopy(shown) == "T" ? "F" : "T"; break;
        default: break;
    }
    // The padding covers the old value in full: Lee over Smith in a field of 10 is written with
    // seven spaces after it.
    if (text) WriteField(field.offset, PadRight(*text, length));
}

void TDbfView::ToggleDeleted() {
    const std::string_view record = table_->GetRecord(place_.currentRecord);
    if (record.empty()) return;
    // The mark is the first byte of the record, at offset 0. Deleting changes that byte alone, so
    // the fields stay intact and a second call brings the record back.
    WriteField(0, std::string(1, record.front() == kDbfDeletedMark ? kLive : kDbfDeletedMark));
}

void TDbfView::ShowStructure() const { ShowDbfStructure(*table_, Text::DbfStructureTitle); }

void TDbfView::ShowMemo() {
    const TDbfFieldItem& field = CurrentField();
    if (field.type != DbfType::Memo || table_->GetRecord(place_.currentRecord).empty()) return;
    const std::string_view blockText = table_->FieldText(place_.currentRecord, field);
    auto memo = OpenDbfMemo(table_->FileName(), blockText);
    if (!memo) {
        // A field without a block number in a table without a memo file is no error, so nothing is
        // shown. When there is a memo file, such a field gives an empty memo and the dialog opens.
        if (StrToInt(DelSpacesCopy(blockText)) > 0) ShowError(Text::DbfMemoUnreadable);
        return;
    }
    std::string text(static_cast<std::size_t>(memo->GetSize()), '\0');
    memo->Read(AsWritableBytes(text));
    // After a failed read the buffer may still hold the zeros it was made with, so it must not be
    // shown as text.
    if (!memo->Ok()) return ShowError(Text::DbfMemoUnreadable);
    RunMemoDialog(ToScreen(text));
}

void TDbfView::NextCodePage() {
    // The order is Dos, Windows, Koi8 and Dos again. Koi8 takes part only while the editor setting
    // is on, and any other code page goes to Dos.
    CodePage next = CodePage::Dos;
    if (translation_.codePage == CodePage::Dos) next = CodePage::Windows;
    if (translation_.codePage == CodePage::Windows && app::GetEditorSettings().koi8rKeyMap) next = CodePage::Koi8;
    translation_.SetCodePage(next);
}

void TDbfView::ChooseXltTable() { translation_.ChooseXltTable(); }

void TDbfView::OpenMenu() {
    TMenu menu;
    const auto item = [&](TextId name, std::string_view key, CommandId command) {
        menu.NewItem(GetString(name), key, host::Key::None, command, Help::DatabaseWindow);
    };
    item(Text::DbfMenuEdit, "F4", Cmd::DbfEditField);
    item(Text::DbfMenuDelete, "F8", Cmd::DbfToggleDeleted);
    item(Text::DbfMenuMemo, "F6", Cmd::DbfMemo);
    menu.NewLine();
    item(Text::DbfMenuGoto, "F5", Cmd::DbfGoto);
    item(Text::DbfMenuSearch, "F7", Cmd::DbfSearch);
    item(Text::DbfMenuSearchAgain, "Shift+F7", Cmd::DbfSearchAgain);
    item(Text::DbfMenuSearchBack, "Alt+F7", Cmd::DbfSearchBack);
    menu.NewLine();
    item(Text::DbfMenuStructure, "F9", Cmd::DbfStructure);
    item(Text::DbfMenuCodePage, "Ctrl+T", Cmd::NextCodePage);
    item(Text::DbfMenuXlt, "Ctrl+X", Cmd::ChooseXltTable);

    TMenuBox box({}, menu);
    box.options.Set(kCentered);
    box.helpCtx = Help::DatabaseWindow;
    const CommandId choice = Application()->ExecView(box);
    // The choice is handled after the menu box has ended, so an item that opens a dialog does not
    // run inside the menu.
    if (choice != kNoCommand && choice != Cmd::Cancel) HandleCommand(choice);
}

void ShowDbfStructure(const TDbfTable& table, TextId title) {
    auto dialog = LoadDialog(Dlg::DbfStructureDialog);
    if (!dialog) return;
    dialog->title = GetString(title) + FormatNameColumn(table.FileName(), kFittedName);
    Dlg::DbfStructureDialogData data;
    for (int index = 0; const TDbfFieldItem& field : table.Fields()) {
        data.fields.items.push_back(StructureLine(index++, field));
    }
    dialog.Exec(data);
}

}  // namespace desk
