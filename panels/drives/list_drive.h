#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "panels/drives/drive.h"

namespace panels {

// A flat list of files from many directories: what a search found, a branch, or the names in a list file.
class TListDrive : public TDrive {
public:
    TListDrive(std::string_view title, TFileRecList entries, int mode);
    explicit TListDrive(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // All the entries. A search appends to them while the panel shows the drive.
    virtual TFileRecList& Files() { return files_; }

    bool Valid() const override { return ready; }

    host::Status ChangeDir(std::string_view) override { return {}; }
    std::string GetDirText() const override;
    std::string GetDirectory() const override { return {}; }
    bool HandlesUpDir() const override { return true; }
    std::string GoUpDir() override;
    void GoRoot() override;

    DirectoryContents ReadDirectory(SortMode sortMode, PanelOptions options, std::string_view mask) override;
    void RefreshFiles(std::string_view path) override;
    std::string GetFreeSpaceText() const override { return {}; }
    void FillInfoPanel(TInfoLines& lines) override;
    std::unique_ptr<TDrive> MakeBranchDrive(std::string_view) override { return nullptr; }

    void CopyFiles(const TFileRecList& files, tui::TView* panel, bool move) override;
    void AcceptFiles(const TFileRecList&, tui::TView*, bool) override {}
    void EraseFiles(const TFileRecList& files) override;
    void OpenFile(const TFileRec& rec, tui::CommandId command) override;
    std::string MakeDirectory() override { return {}; }
    void HandleCommand(tui::CommandId command, const TFileRecList* files) override;

    void SetViewMode(int mode) override;
    DisplayFlags GetDefaultFlags() const override;
    void FormatItem(tui::TDrawBuffer& line, const TFileRec& rec, tui::ColorPair colors,
                    tui::Cell separator) const override;
    std::string GetColumnHeader() const override;

    // Makes this a list of entries found inside an archive. The path is like "C:\a.zip:\dir".
    void SetArchivePath(std::string_view path);
    // The archive of such a list.
    std::string ArchiveName() const;

    bool ready = true;      // a search clears it while it runs
    bool trimmable = true;  // it may shed its last entries when memory runs out
    std::string listFile;
    std::string findMask;
    std::string findText;

protected:
    // For the temporary list, which keeps its entries elsewhere and stores none of the fields above.
    TListDrive(DriveKind listKind, std::string_view title, int mode);
    TListDrive(DriveKind listKind, core::TStream& stream);

    FileRecPtr upDir_;  // its directory is the one that was current when the list was made

private:
    TFileRecList Filtered(std::string_view mask, bool& shortOfMemory);
    bool ShedEntries(int kept);
    std::string DescribeSearch() const;

    TFileRecList files_{SortMode::Group};
};

// Reads the names and masks in a text file. Null, after a message, when it gives no entries.
std::unique_ptr<TListDrive> NewListFileDrive(std::string_view name, int mode);

}  // namespace panels
