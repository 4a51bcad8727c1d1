#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "comm/link/link_session.h"
#include "fileops/copy/special_targets.h"
#include "panels/drives/drive.h"
#include "panels/info/info_lines.h"
#include "panels/tools/link_tool.h"

namespace comm {

// A panel's view of a drive of the computer at the other end of the link. Its directory is the full remote path, as
// "C:\" or "C:\dir"; the title shows it after "LINK:".
class TLinkDrive final : public panels::TDrive {
public:
    static constexpr std::uint16_t kObjType = 20302;

    TLinkDrive(char letter, panels::DriveOwner* panel, int mode);
    explicit TLinkDrive(core::TStream& stream);

    host::Status ChangeDir(std::string_view path) override;
    std::string GetDirText() const override;
    std::string GetDirectory() const override;
    std::string GetCurrentDir() override { return GetDirectory(); }
    bool HandlesUpDir() const override { return true; }
    std::string GoUpDir() override;
    void GoRoot() override;
    panels::DirectoryContents ReadDirectory(panels::SortMode sortMode, panels::PanelOptions options,
                                            std::string_view mask) override;
    void RefreshFiles(std::string_view path) override;
    std::string GetFreeSpaceText() const override { return {}; }
    void FillInfoPanel(panels::TInfoLines& lines) override;
    bool CountDirSize(panels::TFileRec&) override { return false; }
    std::unique_ptr<panels::TDrive> MakeBranchDrive(std::string_view) override { return nullptr; }
    void CopyFiles(const panels::TFileRecList& files, tui::TView* panel, bool move) override;
    void AcceptFiles(const panels::TFileRecList&, tui::TView*, bool) override {}
    void EraseFiles(const panels::TFileRecList& files) override;
    void OpenFile(const panels::TFileRec& rec, tui::CommandId command) override;
    std::string MakeDirectory() override;
    void EditDescription(panels::TFileRec&) override {}
};

// The information panel's lines for `directory` of the other computer ("C:\dir"), whose path shows as `shown`.
panels::TInfoLines LinkInfoLines(std::string_view directory, std::string shown, const LinkDriveInfo& info);

// The link as the panels and the copy dialog reach it.
class LinkDrives final : public panels::LinkTool, public fileops::LinkTargetTool {
public:
    std::string GetLinkDriveSet() override;
    std::unique_ptr<panels::TDrive> NewLinkDrive(char letter, panels::DriveOwner* panel, int mode) override;
    void CopyFilesOverLink(const panels::CopyRequest& request, std::string_view dir, std::string_view mask,
                           fileops::CopyMode mode) override;
};

LinkDrives& TheLinkDrives();

}  // namespace comm
