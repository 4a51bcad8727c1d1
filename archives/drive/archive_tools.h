#pragma once

#include "fileops/copy/special_targets.h"
#include "panels/tools/archive_tool.h"
#include "panels/tools/file_tools.h"
#include "panels/tools/unpack_tool.h"

namespace archives {

// What the panels, the lists and the copy engine ask of archives.
class TArchiveTools : public panels::ArchiveTool,
                      public panels::UnpackTool,
                      public panels::PackTool,
                      public fileops::ArchiveTargetTool {
public:
    std::unique_ptr<panels::TDrive> OpenContainer(std::string_view path, int viewMode) override;
    std::string ArchivePathOf(const panels::TDrive& archive) override;
    bool ReadArchiveDirectory(panels::TDrive& archive) override;
    void ExtractArchive(std::string_view path) override;

    bool AddUnpackSteps(host::Job& job, const panels::UnpackRequest& request) override;
    void RunArchiverOnFiles(std::string_view archiveName, const panels::TFileRecList& files,
                            tui::TView& panel) override;
    bool CopyToArchive(std::string_view target, const panels::CopyRequest& request) override;
};

// Reads the listing that an archiver wrote while the program was away, and offers its drive to the panel that waits.
void ImportExternalListing(std::string_view action);
// Shows an archive that was unpacked from another one, in the active panel, and erases it when it is left.
void OpenArchiveCopy(std::string_view text);

}  // namespace archives
