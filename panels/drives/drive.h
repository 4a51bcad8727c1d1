#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/drive_kind.h"
#include "app/settings/view_modes.h"
#include "core/objects/object.h"
#include "host/result.h"
#include "panels/records/file_rec_list.h"
#include "tui/resources/ids.h"
#include "tui/views/draw_buffer.h"

namespace tui {
class TView;
}

namespace panels {

class TDrive;
struct TInfoLines;

using app::DisplayFlag;
using app::DriveKind;
using DisplayFlags = host::Flags<DisplayFlag>;

inline constexpr int kMaxNameWidth = 252;
inline constexpr int kMaxItemWidth = 256;

constexpr bool IsListKind(DriveKind kind) { return kind >= DriveKind::FoundFiles && kind <= DriveKind::ListInArchive; }
// Whether the records of such a drive name files of this computer's disks.
constexpr bool HoldsDiskFiles(DriveKind kind) { return kind <= DriveKind::ListFile; }

// A file panel, as its drive sees it.
class DriveOwner {
public:
    virtual tui::TView& PanelView() = 0;
    virtual PanelOptions GetPanelOptions() const = 0;
    // Takes another drive, without reading it, and hands back the old one. A drive that is left calls this, and lives
    // on in the result until it returns. A focused panel that gets a disk drive becomes the active one.
    virtual std::unique_ptr<TDrive> ExchangeDrive(std::unique_ptr<TDrive> drive) = 0;

protected:
    ~DriveOwner() = default;
};

// What reading a drive's directory gives.
struct DirectoryContents {
    TFileRecList files;
    std::string totalsText;
    std::string freeText;
    // Why the directory could not be read. The list then holds only "..", and the panel tells the user.
    host::Status status;
};

// A column after the name: the flag that shows it, its width without its separator, and its heading.
struct InfoColumn {
    DisplayFlag flag;
    int length;
    tui::TextId heading;
};
// The size, date and time columns, in that order, as wide as the country's clock makes them.
std::array<InfoColumn, 3> InfoColumns();
// The date or the time of a record, for its column.
std::string DateOrTimeText(const InfoColumn& column, const TFileRec& rec);

// The source of a panel's entries, and what carries out its operations. This type is the disk drive; lists, archives,
// tape catalogues and the link derive from it.
class TDrive : public core::TObject {
public:
    // On the current directory of a drive: 1 is A:, and 0 the current one. View mode 0 means 1.
    TDrive(int drive, DriveOwner* panel, int mode);
    explicit TDrive(core::TStream& stream);
    ~TDrive() override;
    void Store(core::TStream& stream) const override;
    // How its entries are laid out (view mode, columns, case rules), which a panel keeps also when it stores no drive.
    void StoreLayout(core::TStream& stream) const;
    void LoadLayout(core::TStream& stream);

    // Sets the owner of this drive and of those before it.
    void SetOwner(DriveOwner* panel);
    // Gives up open and temporary files before the program ends or restarts.
    virtual void ReleaseFiles();
    // Whether the entries may be operated on now.
    virtual bool Valid() const { return true; }

    // Where it stands. A disk drive that moves takes the program's current directory along; after a failure both stay.
    virtual host::Status ChangeDir(std::string_view path);
    // For the panel's title.
    virtual std::string GetDirText() const;
    // For other views, histories and the copy engine.
    virtual std::string GetDirectory() const;
    // A disk drive whose directory has gone moves up to what is left of it, or asks for another drive.
    virtual std::string GetCurrentDir();
    // Whether the panel is to call `GoUpDir` rather than enter "..".
    virtual bool HandlesUpDir() const { return false; }
    // Gives the name to put the cursor on. These two may end the drive, and leave its owner with another.
    virtual std::string GoUpDir();
    virtual void GoRoot();

    // Reading
    virtual DirectoryContents ReadDirectory(SortMode sortMode, PanelOptions options, std::string_view mask);
    // A path has changed (any, if it is empty), and the panel is about to read again.
    virtual void RefreshFiles(std::string_view path);
    virtual std::string GetFreeSpaceText() const;
    virtual void FillInfoPanel(TInfoLines& lines);
    // Gives a directory the size of its tree. False when the user stopped that, or it failed.
    virtual bool CountDirSize(TFileRec& rec);
    // All the files in and below a directory; null where the kind has no such thing.
    virtual std::unique_ptr<TDrive> MakeBranchDrive(std::string_view dir);

    // Operations. `panel` is the view that the files come from, which is told of each one that is done; it may be null.
    virtual void CopyFiles(const TFileRecList& files, tui::TView* panel, bool move);
    // Takes files that are dropped or copied onto this drive.
    virtual void AcceptFiles(const TFileRecList& files, tui::TView* panel, bool move);
    virtual void EraseFiles(const TFileRecList& files);
    // Has the application view, edit or run the file.
    virtual void OpenFile(const TFileRec& rec, tui::CommandId command);
    // Asks for a name. Gives the path to put the cursor on; empty when nothing was made.
    virtual std::string MakeDirectory();
    virtual void EditDescription(TFileRec& rec);
    // For the commands that only some kinds know. `files` is null for those that take none.
    virtual void HandleCommand(tui::CommandId /*command*/, const TFileRecList* /*files*/) {}

    // Layout. An item is written from cell 0 of the line, with a separator after each of its columns.
    virtual void SetViewMode(int mode);
    virtual DisplayFlags GetDefaultFlags() const;
    virtual int GetInfoColumnsWidth() const;
    // With its separator; at most `kMaxItemWidth`.
    virtual int GetItemWidth() const;
    virtual void FormatItem(tui::TDrawBuffer& line, const TFileRec& rec, tui::ColorPair colors,
                            tui::Cell separator) const;
    virtual void DrawSeparators(tui::TDrawBuffer& line, tui::Cell separator) const;
    // With "~" around each separator.
    virtual std::string GetColumnHeader() const;
    virtual void FormatInfoLine(tui::TDrawBuffer& line, tui::Attr attr, const TFileRec& rec) const;

    // Whether the name comes after the other columns and fills the line.
    bool IsFullWidth() const;
    // The width of the name's column, without its separator.
    int NameColumnWidth() const;
    // The width of the extension's own column; 0 when the mode has none.
    int ExtColumnWidth() const;

    DriveOwner* owner = nullptr;
    std::unique_ptr<TDrive> prev;  // what the panel showed before, and gets back when this drive is left
    DriveKind kind = DriveKind::Disk;
    std::string directory;        // without a final separator, except at a root
    std::string descriptionFile;  // of the directory read last; empty when it has none
    bool incomplete = false;      // the last read ran out of memory

    DisplayFlags displayFlags;
    int nameWidth = 0;
    int extWidth = 0;
    app::CaseRule dirCase = app::CaseRule::AsStored;
    app::CaseRule fileCase = app::CaseRule::AsStored;
    int viewMode = 1;
    int prevViewMode = 1;
    int initMode = 0;
    int panelWidth = 0;  // the panel keeps it up to date

protected:
    // For the other kinds. The kind chooses the table of view modes.
    TDrive(DriveKind driveKind, DriveOwner* panel, int mode);

    // Gives the panel `prev`, or a disk drive if there is none. The result is this drive: keep it until returning.
    // Nothing happens without an owner.
    [[nodiscard]] std::unique_ptr<TDrive> Leave();

    // The name's column and the size, date and time columns, as `FormatItem` writes them. Each gives the next cell.
    int FormatName(tui::TDrawBuffer& line, int x, const TFileRec& rec, tui::ColorPair colors) const;
    int FormatInfoColumns(tui::TDrawBuffer& line, int x, const TFileRec& rec, tui::ColorPair colors,
                          tui::Cell separator) const;
    // The header of those columns alone.
    std::string GetNameAndInfoHeader() const;
    // The header over the name and those of the columns that the display flags show.
    std::string HeaderOver(std::span<const InfoColumn> columns) const;
    // A header with the heading of a column that fills the rest of the line.
    static std::string WithLastHeading(std::string header, std::string_view heading);
};

// Has every panel that shows the path read it again.
void RereadPanelsForPath(std::string_view path);

// For long scans: lets the application do its idle work, and tells whether the next key is Esc.
bool EscPressed();

}  // namespace panels
