#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desk/sheet/cell_search.h"
#include "desk/sheet/sheet.h"
#include "desk/sheet/sheet_files.h"
#include "tui/events/event.h"
#include "tui/input/input_line.h"
#include "tui/views/view.h"

namespace tui {
class TScrollBar;
}

namespace desk {

class TSheetView;

// The line above the grid, in which the current cell is edited.
class TCellInputLine : public tui::TInputLine {
public:
    static constexpr int kMaxLength = 240;

    explicit TCellInputLine(const core::TRect& bounds);

    void SetSheet(TSheetView* sheet) { sheet_ = sheet; }
    // The cell's text, when the line is not being edited.
    void ShowCell(std::string_view text);

    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;

private:
    // Hands the key to the grid, which moves once the text is stored.
    void AcceptAndReturn(tui::TEvent& event);

    TSheetView* sheet_ = nullptr;
    std::string restore_;  // the text from before the editing
};

// The name of the current cell, at the top left of the grid.
class TSheetCorner : public tui::TView {
public:
    explicit TSheetCorner(const core::TRect& bounds) : TView(bounds) {}

    void SetText(std::string text);
    void Draw() override;
    tui::Palette GetPalette() const override;

private:
    std::string text_;
};

// Where the grid stands: its top left cell, its cursor and the other corner of the block.
struct SheetPlace {
    CellAddress first;
    CellAddress cursor;
    CellAddress anchor;
};

// The grid of a sheet, with the block between its anchor and its cursor.
class TSheetView : public tui::TView {
public:
    TSheetView(const core::TRect& bounds, TCellInputLine* input, TSheetCorner* corner);

    void SetScrollBars(tui::TScrollBar* horizontal, tui::TScrollBar* vertical);

    Sheet& GetSheet() { return sheet_; }
    const std::string& FileName() const { return fileName_; }
    bool IsUntitled() const;
    CellAddress Cursor() const { return cursor_; }
    CellRange Block() const { return CellRange::Between(anchor_, cursor_); }
    SheetPlace Place() const;
    // A place that lies off the sheet is not taken.
    void SetPlace(const SheetPlace& place);

    // A file that is a copy of something else shows that in the title.
    void SetShownName(std::string path, std::string title) {
        shownPath_ = std::move(path);
        shownTitle_ = std::move(title);
    }
    // Opens a WKZ file, or starts a new sheet under a name that no file has. False when the file cannot be read.
    bool LoadSheet(const std::string& path);
    // Takes a sheet that was read elsewhere.
    void SetSheet(Sheet sheet, std::string path);
    // False when the sheet still differs from its file.
    bool SaveSheet();
    bool SaveSheetAs();
    // Saves, drops or keeps the changes; false when the user keeps them.
    bool AskSaveSheet();

    // Stores the text of the input line in the current cell. False when it is refused and stays in the line.
    bool AcceptCellInput(std::string_view text);
    void GotoCell(CellAddress cell);

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;

private:
    void HandleKey(tui::TEvent& event);
    bool HandleCommand(tui::CommandId command);
    void MoveCursor(CellAddress to, bool extending);
    // The cell under a point of the view, when the point lies in the grid.
    std::optional<CellAddress> CellAt(core::TPoint where) const;
    void TrackMouse(tui::TEvent& event);
    void ScrollToCursor();
    int GridRows() const { return size.y - 2; }
    // The columns that fit from the first one on, of which the last may be cut.
    int VisibleColumns() const;
    void TitleChanged();

    void ShowProblems(const CellProblems& problems);
    void ShowCellError(tui::TextId text, CellAddress cell);

    // The commands of the grid.
    void ChangeColumnWidth();
    void FormatDialog();
    void GotoDialog();
    void FindDialog();
    void ReplaceDialog();
    void FindNext();
    void OpenDialog();
    void ImportCsvFile();
    void ImportDbfFile();
    void ExportCsvFile();
    void ExportDbfFile();
    void ExportTextFile();
    void OpenMenu();
    bool Search();
    std::optional<std::string> AskExportName(std::string_view mask);
    void TakeImport(std::optional<ImportedCells> imported, const std::string& path);

    Sheet sheet_;
    std::string fileName_;
    std::string shownPath_;
    std::string shownTitle_;
    TCellInputLine* input_;
    TSheetCorner* corner_;
    tui::TScrollBar* horizontal_ = nullptr;
    tui::TScrollBar* vertical_ = nullptr;
    CellAddress first_;
    CellAddress cursor_;
    CellAddress anchor_;
    CellAddress searchFrom_{-1, 0};
    bool replacing_ = false;
    bool replaceAll_ = false;
    bool askEach_ = true;
};

}  // namespace desk
