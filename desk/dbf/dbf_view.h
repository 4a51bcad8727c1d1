#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "desk/dbf/dbf_table.h"
#include "editor/xlt/translation.h"
#include "tui/resources/ids.h"
#include "tui/views/view.h"

namespace tui {
class TScrollBar;
}

namespace desk {

// Where the cursor of a table stands, and what lies at the top left.
struct DbfPlace {
    int currentField = 0;
    std::int64_t currentRecord = 0;
    int leftField = 0;
    std::int64_t topRecord = 0;
};

// The search of a database window, shared by all of them for the program's run.
struct DbfSearchSettings {
    enum class Scope : std::uint8_t { CurrentField, AllFields };
    enum class Direction : std::uint8_t { Forward, Backward, FromFirst };

    std::string text;
    bool matchCase = false;
    Scope scope = Scope::CurrentField;
    Direction direction = Direction::Forward;
};

DbfSearchSettings& DbfSearch();

// The fields of a table, in a dialog with the title and the file's name.
void ShowDbfStructure(const TDbfTable& table, tui::TextId title);

// A table as a grid: a header of field names, a row for each record, and the cursor on one field of one record.
class TDbfView : public tui::TView {
public:
    TDbfView(const core::TRect& bounds, std::unique_ptr<TDbfTable> table);

    TDbfTable& Table() { return *table_; }
    const TDbfTable& Table() const { return *table_; }
    const DbfPlace& Place() const { return place_; }
    void SetPlace(const DbfPlace& place);
    const editor::Translation& Translation() const { return translation_; }
    editor::Translation& Translation() { return translation_; }
    const TDbfFieldItem& CurrentField() const { return table_->Fields()[place_.currentField]; }

    void SetScrollBars(tui::TScrollBar* records, tui::TScrollBar* fields);
    // The scroll bars and the line of the frame follow.
    void Changed();

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

    // The commands of the window.
    void SearchDialog();
    void Search(bool first);
    void SearchBack();
    void GotoDialog();
    void EditField();
    void ToggleDeleted();
    void ShowStructure() const;
    void ShowMemo();
    void NextCodePage();
    void ChooseXltTable();
    void OpenMenu();

private:
    void Clamp();
    int VisibleRows() const { return size.y - 1; }
    // The fields that fit from the left field on; the last may be cut.
    int ShownFields() const;
    std::string ShownText(std::int64_t record, const TDbfFieldItem& field);
    void HandleKey(tui::TEvent& event);
    bool HandleCommand(tui::CommandId command);
    // True when nothing was found, false when it was or the user stopped the search.
    bool FindFrom(std::int64_t record, int field, const std::string& pattern);
    // Puts bytes of the current record into the file, and tells when that failed.
    bool WriteField(int offset, std::string_view bytes);
    std::string ToScreen(std::string_view text) const { return translation_.ToScreen(text); }
    std::string FromScreen(std::string_view text) const;

    std::unique_ptr<TDbfTable> table_;
    DbfPlace place_;
    editor::Translation translation_;
    tui::TScrollBar* records_ = nullptr;
    tui::TScrollBar* fields_ = nullptr;
};

}  // namespace desk
