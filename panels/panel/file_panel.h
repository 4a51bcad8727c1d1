#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "panels/drives/drive.h"
#include "panels/quick/quick_search.h"
#include "panels/records/file_rec_list.h"
#include "panels/window/collapsible_view.h"

namespace panels {

class RecordIndex;
class TDriveLetterBar;
class TFilePanelScrollBar;
class TPanelInfoLine;
class TPanelTitle;

inline constexpr std::string_view kAllFiles = "*.*";

struct SelectionTotals {
    int count = 0;
    std::int64_t size = 0;
    std::int64_t altSize = 0;
};

// The entries of one directory of a drive, as a grid of columns with a cursor and a selection.
//
// Its commands are rows in panel_commands.cpp; navigation.h moves it to other directories and drives.
class TFilePanel : public TCollapsibleView, public DriveOwner {
public:
    static constexpr std::uint16_t kObjType = 3350;

    // Inserts a panel and its small views. It reads the current directory of a drive: 1 is A:, and 0 the current one.
    static TFilePanel& InsertInto(tui::TGroup& window, const core::TRect& bounds, int driveNumber);

    TFilePanel(const core::TRect& bounds, int driveNumber);
    explicit TFilePanel(core::TStream& stream);
    ~TFilePanel() override;
    void Store(core::TStream& stream) const override;
    void Awaken() override;

    // The drive
    TDrive& Drive() const { return *drive_; }
    DriveKind Kind() const { return drive_->kind; }
    bool OnDisk() const { return Kind() == DriveKind::Disk; }
    std::unique_ptr<TDrive> ExchangeDrive(std::unique_ptr<TDrive> drive) override;
    tui::TView& PanelView() override { return *this; }
    PanelOptions GetPanelOptions() const override { return panelOptions; }

    // Reads the drive's directory afresh, and leaves the cursor's index alone.
    void ReadDirectory();
    // Reads it again, keeping the cursor and the selection on the same names.
    void Reread();
    // While it is locked, the panel puts off redrawing and takes no notice of changed directories. See `UpdateLock`.
    void LockUpdate() { ++updateLock_; }
    void UnlockUpdate();
    bool IsLocked() const { return updateLock_ > 0; }

    // The cursor
    int Current() const { return files.current; }
    // Null in an empty list.
    FileRecPtr CurrentRec() const { return files.At(Current()); }
    // An index outside the list means its nearest end.
    void SetCurrent(int index);
    // Tells the quick view or the information panel of the other half, if one wants to know.
    void NotifyCurrentFile();

    // The selection. Whoever sets the records' flags directly calls `RecountSelection`, which redraws too.
    const SelectionTotals& Selection() const { return selection_; }
    // Keeps the totals, never selects "..", and does not draw.
    void SetSelected(TFileRec& rec, bool selected);
    void RecountSelection();
    // Unselects the panel's record of the same file.
    void FileDone(const TFileRec& rec);

    // To be called after records were added to `files`, or taken out of it.
    void FilesChanged();
    void AppendFile(FileRecPtr rec);

    // Layout
    int HeaderRows() const;
    int Rows() const;
    int ItemWidth() const { return drive_->GetItemWidth(); }
    int PageSize() const;
    // The index that a cell of the panel stands for. It may lie outside the list.
    int IndexAt(core::TPoint local) const;
    // Where the current item begins, for a line that edits it in place.
    core::TPoint CurrentCell() const;
    // The colours of an entry where it stands, of the cursor and of the lines between the columns: what a line laid
    // over the entry to edit its name is drawn in.
    tui::Attr ItemColor(const TFileRec& rec) const { return ItemColors(rec, false).normal; }
    tui::Attr CursorColor() const;
    tui::Attr SeparatorColor() const;
    // Takes its half anew, after a change in what it shows below the files.
    void Relayout();
    // Draws the panel and its small views.
    void DrawAll();

    void ChangeBounds(const core::TRect& bounds) override;
    void Collapse() override;
    void Expand() override;
    void Draw() override;
    tui::Palette GetPalette() const override;
    tui::PasteMode GetPasteMode() const override;
    void HandleEvent(tui::TEvent& event) override;
    void ReloadTexts() override;
    void SetState(tui::State bit, bool enable) override;
    bool Valid(tui::CommandId command) override;

    TFileRecList files;
    SortMode sortMode = SortMode::LongName;
    PanelOptions panelOptions;
    std::string fileMask{kAllFiles};
    std::string dirText;  // the directory as the title shows it
    std::string totalsText;
    std::string freeSpaceText;

    int topItem = 0;  // drawing moves it so that the cursor shows
    int hScroll = 0;  // in a column that is wider than the panel

    std::optional<TQuickSearch> quickSearch;  // while the user is typing one
    std::optional<bool> dragSelect;           // what a drag with the right button makes of the items that it passes
    bool notifyCurrent = false;               // a view has asked to be told the current file
    bool awaitingDrive = false;               // it takes the next drive that `Cmd::DriveOffered` brings

    TFilePanelScrollBar* scrollBar = nullptr;
    TPanelTitle* title = nullptr;
    TPanelInfoLine* infoLine = nullptr;
    TDriveLetterBar* driveBar = nullptr;

private:
    friend class TFilePanelScrollBar;

    void Read();
    // The drive's directory, or the nearest that can be read when it is gone.
    std::string ReadableDir();
    void AnnounceDirectory();
    void AddToTotals(const TFileRec& rec, int sign);
    void Activate();
    void CursorMoved();
    void UpdateScrollBar();
    bool WantsCurrentFileKnown() const;
    bool StoresDrive() const;

    void ScrollToCursor();
    void DrawHeader();
    void DrawRow(int row);
    void DrawItem(tui::TDrawBuffer& line, int index) const;
    tui::ColorPair ItemColors(const TFileRec& rec, bool isCurrent) const;
    void PlaceCursor();

    std::unique_ptr<TDrive> drive_;
    SelectionTotals selection_;
    std::unique_ptr<RecordIndex> index_;  // built for the first file that a job reports
    int updateLock_ = 0;
    bool readPending_ = false;               // it was loaded, and holds only its selected records and the current one
    std::optional<tui::TextId> unreadable_;  // why the directory is not shown, written across the panel
};

// Keeps a panel locked for a scope.
class UpdateLock {
public:
    explicit UpdateLock(TFilePanel* panel) : panel_(panel) {
        if (panel) panel->LockUpdate();
    }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    ~UpdateLock() {
        if (panel_) panel_->UnlockUpdate();
    }

private:
    tui::ViewRef<TFilePanel> panel_;
};

// The file panel that had the focus last; null when there is none.
TFilePanel* ActivePanel();
// The last disk directory of an active panel. The program's current directory is kept on it.
std::string& ActivePanelDir();

}  // namespace panels
