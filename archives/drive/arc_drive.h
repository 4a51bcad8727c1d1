#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archives/archiver.h"
#include "archives/listing/arc_listing.h"
#include "panels/drives/drive.h"

namespace archives {

inline constexpr std::int32_t kArcDriveType = 4356;

// An entry's attributes as a panel's record has them; an encrypted entry is marked hidden.
host::FileAttrs EntryFileAttrs(ArcAttrs attr);

// The drive of a file panel that shows the inside of an archive as a tree of directories. The archive's directory is
// read once into a listing; moving about only walks that. Whatever takes entries out or changes the archive runs
// its archiver, after which the program comes back and reads the archive again.
class TArcDrive : public panels::TDrive {
public:
    // The archive file, and the directory inside it that the drive starts in ("\docs"; empty for the root). Null,
    // after a message unless the file is of no known format, when there is nothing to show.
    // For an archive that only its own archiver can list, `lister` gets the job that has it write the listing.
    static std::unique_ptr<TArcDrive> Open(std::string_view archive, std::string_view inner, int mode,
                                           std::optional<ExternalLister>* lister = nullptr);
    // Over a listing that was filled elsewhere, as from an archiver's own listing. Null when the file has gone.
    static std::unique_ptr<TArcDrive> WithListing(std::string_view archive, std::unique_ptr<TArcListing> listing);
    explicit TArcDrive(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // Reads the archive into a new listing. False, after a message, when it gives no entry.
    bool ReadArchiveDirectory();

    // "C:\a.zip:\docs", as lists and histories name a place in an archive.
    std::string PlacePath() const;
    const std::string& ArchiveFile() const { return arcFileName_; }
    const TArchiver* Archiver() const { return archiver_.get(); }
    const TArcListing* Listing() const { return listing_.get(); }
    // The inner directory: "" at the root, else "\docs".
    const std::string& InnerDir() const { return directory; }

    void ReleaseFiles() override;
    bool Valid() const override { return listing_ != nullptr; }
    host::Status ChangeDir(std::string_view path) override;
    std::string GetDirText() const override;
    std::string GetDirectory() const override { return PlacePath(); }
    std::string GetCurrentDir() override { return PlacePath(); }
    bool HandlesUpDir() const override { return true; }
    std::string GoUpDir() override;
    void GoRoot() override { directory.clear(); }

    panels::DirectoryContents ReadDirectory(panels::SortMode sortMode, panels::PanelOptions options,
                                            std::string_view mask) override;
    void RefreshFiles(std::string_view path) override;
    std::string GetFreeSpaceText() const override { return {}; }
    void FillInfoPanel(panels::TInfoLines& lines) override;
    bool CountDirSize(panels::TFileRec&) override { return true; }
    std::unique_ptr<panels::TDrive> MakeBranchDrive(std::string_view dir) override;

    void CopyFiles(const panels::TFileRecList& files, tui::TView* panel, bool move) override;
    void AcceptFiles(const panels::TFileRecList& files, tui::TView* panel, bool move) override;
    void EraseFiles(const panels::TFileRecList& files) override;
    void OpenFile(const panels::TFileRec& rec, tui::CommandId command) override;
    std::string MakeDirectory() override { return {}; }
    void EditDescription(panels::TFileRec&) override {}
    void HandleCommand(tui::CommandId command, const panels::TFileRecList* files) override;

    panels::DisplayFlags GetDefaultFlags() const override;
    int GetInfoColumnsWidth() const override;
    int GetItemWidth() const override;
    void FormatItem(tui::TDrawBuffer& line, const panels::TFileRec& rec, tui::ColorPair colors,
                    tui::Cell separator) const override;
    void DrawSeparators(tui::TDrawBuffer& line, tui::Cell separator) const override;
    std::string GetColumnHeader() const override;

    bool deleteOnRelease = false;  // the archive is a copy taken out of another one, and goes with this drive
    bool pendingRun = false;       // an archiver that changes the archive is about to run
    std::string password;          // given for this archive's encrypted entries; never stored

private:
    TArcDrive(std::string_view archive, int mode);
    bool TakeArchiveTime();
    bool Redetect();
    // Whether the archive may be changed now; tells the user why not.
    bool Changeable() const;
    std::string OtherTarget() const;
    // Asks for a mask, and lists the entries that fit in the panel.
    void FindInArchive();
    void ExtractWith(const panels::TFileRecList& files, bool test);
    // Reads the archive again after it has changed, or leaves it when it is gone.
    void ReadAgainOrLeave();

    std::string arcFileName_;
    std::optional<ExternalLister> lister_;  // found by the last reading
    std::unique_ptr<TArchiver> archiver_;
    std::unique_ptr<TArcListing> listing_;
    host::CalendarTime arcTime_{};
    std::uint32_t arcPackedTime_ = 0;
};

}  // namespace archives
