#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "archives/tape/tape_catalog.h"
#include "core/streams/file_stream.h"
#include "panels/drives/drive.h"

// A tape catalogue shown in a file panel as if it were a disk. Copying out of it writes a restore job and copying
// into it a backup job, for the tape program to carry out; an AVT catalogue that belongs to no tape takes entries,
// new directories and erasures at once. The file stays open for reading only, except while it is being changed.

namespace archives {

class TTapeDrive : public panels::TDrive {
public:
    static constexpr std::uint16_t kObjType = 4358;

    enum class OpenError : std::uint8_t { None, CannotOpen, Truncated, TooLarge };

    // On "C:\ARVID\TAPE7.AVT" or "C:\ARVID\TAPE7.AVT:GAMES\OLD", in the deepest directory of that path that exists.
    static std::unique_ptr<TTapeDrive> Open(std::string_view path, int mode, OpenError* why = nullptr);
    // Null when the catalogue can no longer be read; the panel then shows a disk.
    static std::unique_ptr<TTapeDrive> Load(core::TStream& stream);
    ~TTapeDrive() override;
    void Store(core::TStream& stream) const override;

    const std::string& CatalogName() const { return catalogName_; }
    TTapeCatalog& Catalog() { return *catalog_; }
    bool IsAvt() const { return catalog_->IsAvt(); }

    void ReleaseFiles() override;
    host::Status ChangeDir(std::string_view path) override;
    // "AVT:TAPE7\GAMES"
    std::string GetDirText() const override;
    // "C:\ARVID\AVT:TAPE7\GAMES", the form that copy targets take.
    std::string GetDirectory() const override;
    bool HandlesUpDir() const override { return true; }
    std::string GoUpDir() override;
    void GoRoot() override;

    panels::DirectoryContents ReadDirectory(panels::SortMode sortMode, panels::PanelOptions options,
                                            std::string_view mask) override;
    void RefreshFiles(std::string_view path) override;
    std::string GetFreeSpaceText() const override;
    void FillInfoPanel(panels::TInfoLines& lines) override;
    bool CountDirSize(panels::TFileRec& rec) override;
    std::unique_ptr<TDrive> MakeBranchDrive(std::string_view) override { return nullptr; }

    void CopyFiles(const panels::TFileRecList& files, tui::TView* panel, bool move) override;
    void AcceptFiles(const panels::TFileRecList& files, tui::TView* panel, bool move) override;
    void EraseFiles(const panels::TFileRecList& files) override;
    // Files inside a catalogue cannot be viewed, edited or run.
    void OpenFile(const panels::TFileRec&, tui::CommandId) override {}
    std::string MakeDirectory() override;
    void EditDescription(panels::TFileRec& rec) override;
    void HandleCommand(tui::CommandId command, const panels::TFileRecList* files) override;
    // Keeps the mode to go back to, which a catalogue does not change.
    void SetViewMode(int mode) override;

    // Takes files into the directory of the catalogue (a path inside it), and comes back to its own.
    void AcceptFilesAt(std::string_view inside, const panels::TFileRecList& files, tui::TView* panel, bool move);
    // Moves to another catalogue of the same directory, or leaves the drive when it cannot be read. False then.
    bool SwitchCatalog(std::string_view fileName);
    // Shows the directory inside the catalogue in the panel, with the cursor on the name.
    void ShowEntry(std::string_view inside, std::string_view name);

    std::int64_t ListedFiles() const { return listedFiles_; }
    std::int64_t ListedBytes() const { return listedBytes_; }

private:
    TTapeDrive(std::string catalogName, int mode);
    explicit TTapeDrive(core::TStream& stream);

    OpenError OpenCatalog(std::string_view path);
    void Position(std::string_view inside);
    void Remember() const;
    std::string RootPath() const;
    // Opens the file for writing in place of the reading stream; false, after a message, when it cannot be.
    bool BeginWrite();
    // Writes the header back, closes the file and opens it again for reading.
    void EndWrite();
    void ReopenForReading();
    void RereadPanels();

    void CopyInsideCatalog(const panels::TFileRecList& files, std::string_view target, std::string_view mask,
                           bool move);
    void WriteRestoreJob(const panels::TFileRecList& files, std::string_view target, std::string_view mask);
    void WriteBackupJob(const panels::TFileRecList& files, std::string_view sourceDir);
    void AddFromDisk(const panels::TFileRecList& files, std::string_view sourceDir);
    void ReportDamage() const;

    std::string catalogName_;
    std::unique_ptr<core::TBufStream> stream_;
    std::unique_ptr<TTapeCatalog> catalog_;
    bool tempCatalog_ = false;
    bool holdReread_ = false;
    bool rereadHeld_ = false;
    std::int64_t listedFiles_ = 0;
    std::int64_t listedBytes_ = 0;
};

// True when the target names a place in a catalogue that a panel shows, which has then taken the files.
bool CopyToTapeCatalog(std::string_view target, const panels::TFileRecList& files, bool move, tui::TView* sourcePanel);

// For ".TDR" and ".AVT" files. A catalogue that fails is named in a message.
std::unique_ptr<panels::TDrive> OpenTapeCatalog(std::string_view path, int mode);

}  // namespace archives
