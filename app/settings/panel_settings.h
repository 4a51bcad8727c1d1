#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/flags.h"

namespace app {

enum class FileManagerOption : std::uint16_t {
    TreeChangesDirectory = 0x0001,  // the other panel follows the tree's cursor
    DragFiles = 0x0002,
    DoneSound = 0x0004,  // at the end of a long job
    EnterOpensArchives = 0x0008,
    SpaceSelects = 0x0010,
    DelErases = 0x0020,
    ArrowsStayInPanel = 0x0040,  // with a typed command, only shifted Left, Right, Home and End edit it
    AltDigitsChooseSide = 0x0080,
    CtrlArrowsChooseSide = 0x0100,
    CtrlArrowsChoosePassive = 0x0200,  // the left Ctrl key means the passive half, not the left one
    BackspaceGoesUp = 0x0400,
    KeepDescriptions = 0x0800,  // of erased and moved files
    EraseEmptyDescriptionFile = 0x1000,
    AlwaysReadDescriptions = 0x2000,  // and copy them by default
};

// What every file panel shows around its entries.
enum class PanelFeature : std::uint16_t {
    ColumnHeader = 0x01,
    DriveLetterBar = 0x02,
    InfoDivider = 0x04,  // the top row of the info line
    SelectionMark = 0x08,
};

enum class QuickSearchKey : std::uint16_t { AltTap, CtrlTap, CapsLock };

// The options that each panel keeps for itself.
enum class PanelOption : std::uint16_t {
    DirectorySizes = 0x0001,
    DetailsRow = 0x0002,
    SelectionRow = 0x0004,
    TotalsRow = 0x0008,
    FreeSpaceRow = 0x0010,
    ColorGroups = 0x0020,
    ExecutablesFirst = 0x0040,
    ArchivesFirst = 0x0080,
    ExecutablesBeforeArchives = 0x0100,
    LongNameRow = 0x0200,
    DescriptionRow = 0x0400,
    SelectionInDivider = 0x0800,
    LongNameInDivider = 0x1000,
};

// The sort orders as the setup dialogs list them.
enum class SortItem : std::uint16_t {
    Name,
    LongName,
    Extension,
    LongExtension,
    Size,
    Date,
    Description,
    Group,
    Unsorted,
};

// What the left half of a new two-panel window shows.
enum class StartMode : std::uint16_t { Files, Information, Tree, Hidden };

struct PanelDefaults {
    SortItem sort = SortItem::LongName;
    host::Flags<PanelOption> options{PanelOption::DetailsRow, PanelOption::FreeSpaceRow, PanelOption::ColorGroups,
                                     PanelOption::SelectionInDivider};
    StartMode startMode = StartMode::Files;
};

// The panel options as the four clusters of the panel dialogs hold them.
struct PanelOptionClusters {
    std::uint16_t order = 0;
    std::uint16_t rows = 0;
    std::uint16_t selection = 0;
    std::uint16_t longName = 0;
};
PanelOptionClusters ToClusters(host::Flags<PanelOption> options);
host::Flags<PanelOption> FromClusters(const PanelOptionClusters& clusters);

enum class InfoPanelOption : std::uint16_t {
    Path = 0x0001,
    Contents = 0x0002,
    TotalSpace = 0x0004,
    FreeSpace = 0x0008,
    VolumeLabel = 0x0010,
    TotalMemory = 0x0020,
    UserMemory = 0x0040,
    FreeHeap = 0x0080,
    Ems = 0x0100,
    Xms = 0x0200,
    InfoFile = 0x0400,
    SerialNumber = 0x0800,
    FileSystem = 0x1000,
};

// The details that the drive menu shows.
enum class DriveInfo : std::uint8_t {
    Type = 0x01,
    Directory = 0x02,
    CdDirectory = 0x04,
    ServerPath = 0x08,
    QuickDirs = 0x10,
    TempListCounts = 0x20,
};

enum class CaseChange : std::uint16_t { None, Lower, Capital, CapitalWords, Upper };

struct CaseChangeModes {
    CaseChange name = CaseChange::None;
    CaseChange extension = CaseChange::None;

    bool operator==(const CaseChangeModes&) const = default;
};

enum class ShowLongName : std::uint8_t { Never, UnlessShort, UnlessShortAndUpper };
enum class NameAlignment : std::uint8_t { Center, Left, Right };
enum class CutSide : std::uint8_t { End, Start, Middle };

inline constexpr int kQuickDirCount = 9;

// The settings of the file panels and of the window that holds them.
struct PanelSettings {
    host::Flags<FileManagerOption> fileManager{
        FileManagerOption::TreeChangesDirectory,
        FileManagerOption::EnterOpensArchives,
        FileManagerOption::SpaceSelects,
        FileManagerOption::DelErases,
        FileManagerOption::ArrowsStayInPanel,
        FileManagerOption::BackspaceGoesUp,
        FileManagerOption::EraseEmptyDescriptionFile,
        FileManagerOption::AlwaysReadDescriptions,
    };
    host::Flags<PanelFeature> features{PanelFeature::ColumnHeader, PanelFeature::InfoDivider,
                                       PanelFeature::SelectionMark};
    QuickSearchKey quickSearchKey = QuickSearchKey::AltTap;
    std::string descriptionFiles = "descript.ion;files.bbs";
    PanelDefaults defaults;
    host::Flags<InfoPanelOption> infoPanel{
        InfoPanelOption::Path,        InfoPanelOption::Contents, InfoPanelOption::TotalSpace,
        InfoPanelOption::FreeSpace,   InfoPanelOption::InfoFile, InfoPanelOption::FileSystem,
        InfoPanelOption::VolumeLabel,
    };
    CaseChangeModes caseChangeModes;
    std::array<std::string, kQuickDirCount> quickDirs;  // an empty text is a free slot

    // From QV.INI.
    bool cutDriveInfo = true;
    host::Flags<DriveInfo> driveInfoType = DriveInfo::Directory;
    bool driveSelectVCenter = false;
    bool reflectCopyDirection = false;
    bool showFileMask = true;
    ShowLongName showLongName = ShowLongName::UnlessShort;
    NameAlignment alignLfnInBottom = NameAlignment::Left;
    CutSide lfnCutSide = CutSide::Start;
    bool quickRenameInDialog = false;
    bool quickSearchByMask = false;  // the key QuickSearchType
};

PanelSettings& GetPanelSettings();

}  // namespace app
