/*
 * Builds a menu of local drives and, if asked, the temporary list, the linked computer's drives
 * and the quick directories, runs it, and turns the choice into a text for the caller. The choice
 * travels as a command number: the functions that add items encode a letter or an entry in it, and
 * AnswerOf decodes it, so both sides must agree on the number ranges. Drives and settings are
 * looked up each time the menu is built, and nothing is kept between calls.
 */
#include "panels/drives/drive_menu.h"

#include <algorithm>

#include "core/files/file_utils.h"
#include "core/files/name_column.h"
#include "core/system/drive_class.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "panels/drives/temp_drive.h"
#include "panels/quick/quick_dirs.h"
#include "panels/tools/link_tool.h"
#include "panels/tools/network_tool.h"
#include "resources/panels/drive_menu.h"
#include "resources/panels/drives.h"
#include "tui/menus/menu_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/settings.h"
#include "tui/text/format.h"
#include "tui/text/hot_text.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;
using app::DriveInfo;

// These never leave the menu. A drive's is its base plus the code of its letter.
constexpr CommandId kLocalDrives{1000};
// Must stay above the highest code of a local drive, 1000 + 'Z' = 1090, and below the remote ones.
constexpr CommandId kTempDrive{1200};
constexpr CommandId kRemoteDrives{2000};

constexpr std::string_view kItemStart = "  ~%c:~ ";
constexpr char kTempDriveMark = '*';
constexpr char kFirstHardDisk = 'C';
constexpr std::size_t kRootLength = 3;
constexpr int kDirectoryWidth = 30;
constexpr int kQuickDirWidth = 25;
constexpr int kBoxMargins = 6;

bool Shows(DriveInfo detail) { return app::GetPanelSettings().driveInfoType.Has(detail); }
std::string ItemStart(char mark) { return FormatStr(kItemStart, {mark}); }
// Counts from 1 for A:, so 'C' gives 3. The letter must be upper case.
int DriveNumber(char letter) { return letter - 'A' + 1; }

// "C:\WORK\SRC" gives "WORK\SRC", and a root gives an empty text. The limit matters for a result
// shorter than a root, where substr would throw if it started past the end.
std::string DirectoryBelowRoot(char letter) {
    const std::string dir = GetDirEx(DriveNumber(letter));
    return dir.substr(std::min(kRootLength, dir.size()));
}

// Splits a server path into the place that the drive letter stands for and the directory below it.
// For server "FS1", path "DATA/SRC" and current directory "SRC", the ending is taken off, then the
// slash, and a colon is added: "FS1/DATA: <SRC>". A path that already has a colon gets no second
// one.
std::string ServerDetail(const ServerPath& place, char letter) {
    const std::string below = ReplaceAllCopy(DirectoryBelowRoot(letter), "\\", "/");
    std::string root = place.path;
    if (EndsWithNoCase(root, below)) root.resize(root.size() - below.size());
    if (root.ends_with('/')) root.pop_back();
    if (root.find(':') == root.npos) root += ':';
    return Literal(place.server + '/' + root + (below.empty() ? "" : " <" + below + '>'));
}

std::string DirectoryDetail(char letter, DriveClass driveClass) {
    const bool wanted = Shows(driveClass == DriveClass::CdRom ? DriveInfo::CdDirectory : DriveInfo::Directory);
    // For A: and B: the current directory is not even asked for, whatever the settings say.
    const std::string below = wanted && letter >= kFirstHardDisk ? DirectoryBelowRoot(letter) : std::string();
    if (below.empty()) return {};
    const bool cut = app::GetPanelSettings().cutDriveInfo;
    return '<' + (cut ? FormatNameColumnAlt(below, kDirectoryWidth) : Literal(below)) + '>';
}

std::string DriveDetails(char letter) {
    // Returns before the drive is classified, so a plain menu asks nothing about the drive here.
    if (UiSettings().Has(InterfaceOption::PlainDriveMenu)) return {};
    const DriveClass driveClass = ClassifyDrive(DriveNumber(letter));
    // The class is added to the first text's number, so the texts from UnknownDrive on must stand
    // in the order of DriveClass.
    const std::string type = Shows(DriveInfo::Type) ? GetString(Text::UnknownDrive + int(driveClass)) + ' ' : "";

    // The tool is looked up only if server paths are wanted, and may be absent. Without it, or
    // without a path for this letter, the local directory is shown instead.
    NetworkTool* network = Shows(DriveInfo::ServerPath) ? Wired<NetworkTool>() : nullptr;
    const std::optional<ServerPath> place = network ? network->ServerPathOf(letter) : std::nullopt;
    return type + (place ? ServerDetail(*place, letter) : DirectoryDetail(letter, driveClass));
}

// Files are whatever is not a directory: 5 records with 2 directories give 3 files. A kind of
// which there are none is left out, and an empty list has a text of its own.
std::string TempListCounts() {
    const auto directories =
        std::count_if(TempList().begin(), TempList().end(), [](const FileRecPtr& rec) { return rec->IsDirectory(); });
    const auto files = TempList().Count() - directories;
    if (files > 0 && directories > 0) return Format(Text::FilesAndDirectories, files, directories);
    if (files > 0) return IntToStr(files) + ' ' + GetString(files == 1 ? Text::File : Text::Files);
    return directories > 0 ? IntToStr(directories) + ' ' + GetString(Text::Directories) : GetString(Text::EmptyList);
}

void AddTempList(TMenu& menu) {
    const std::string counts = Shows(DriveInfo::TempListCounts) ? TempListCounts() : std::string();
    menu.NewLine();
    menu.NewItem(ItemStart(kTempDriveMark) + std::string(kTempDriveName) + ' ' + counts, {}, Key::Space, kTempDrive,
                 Help::TempList);
}

void AddLinkDrives(TMenu& menu) {
    LinkTool* link = Wired<LinkTool>();
    TMenu drives;
    for (char letter : link ? link->GetLinkDriveSet() : "") drives.NewItem(ItemStart(letter), kRemoteDrives + letter);
    // The submenu is added only if it has something in it, so a link that is absent or offers no
    // drives leaves no trace in the menu.
    if (drives.Count() > 0) menu.NewSubMenu(ItemStart(kLinkDriveMark) + "LINK", kNoHelp, std::move(drives));
}

void AddQuickDirs(TMenu& menu) {
    const int before = menu.Count();
    for (int slot = 0; slot < app::kQuickDirCount; ++slot) {
        if (QuickDir(slot).empty()) continue;
        // The dividing line waits for the first slot that is in use, so no line is left hanging
        // when all are empty. Once it is added the count differs, and it is not added again.
        if (menu.Count() == before) menu.NewLine();
        AddQuickDirItem(menu, slot, kItemStart, kQuickDirWidth);
    }
}

TMenu BuildMenu(DriveChoice choice) {
    TMenu menu;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (ValidDrive(letter)) menu.NewItem(ItemStart(letter) + DriveDetails(letter), kLocalDrives + letter);
    }
    // With letters only, the answer can be just a letter with a colon, or empty.
    if (choice == DriveChoice::LettersOnly) return menu;

    AddTempList(menu);
    AddLinkDrives(menu);
    if (Shows(DriveInfo::QuickDirs)) AddQuickDirs(menu);
    return menu;
}

// The width is that of the widest item, without its "~" marks, plus the margins. A menu of 12
// items and width 30 around local point (40, 10) starts at (25, 5). Around row 3 it would start at
// -2, and is moved to row 1.
TPoint CornerOf(const TMenu& menu, TPoint centre) {
    int width = 0;
    for (const TMenuItem& item : menu.items) width = std::max(width, CStrLen(item.name) + kBoxMargins);
    const TPoint local = Desktop()->MakeLocal(centre);
    return {local.x - width / 2, std::max(local.y - menu.Count() / 2 + 1, 1)};
}

// Each range is tested by its lower end alone, so the higher one must come first: 2067 gives "+C"
// and 1067 gives "C:". A command that fits no range, as when nothing was chosen, gives an empty
// text.
std::string AnswerOf(CommandId command) {
    if (const auto slot = QuickDirSlotOf(command)) return QuickDir(*slot);
    if (command > kRemoteDrives) return {kLinkDriveMark, static_cast<char>(command - kRemoteDrives)};
    if (command == kTempDrive) return std::string(kTempDriveName);
    if (command > kLocalDrives) return {static_cast<char>(command - kLocalDrives), ':'};
    return {};
}

}  // namespace

std::string DriveMenu(TPoint centre, char preselected, DriveChoice choice) {
    TMenu menu = BuildMenu(choice);
    const TPoint corner = CornerOf(menu, centre);
    TMenuBox box({corner, corner}, menu);
    box.helpCtx = choice == DriveChoice::Everything ? Help::DriveMenu : Help::DriveLetterMenu;

    const int wanted = box.FindItem(preselected);
    // The cursor starts on the preselected drive, or on the current one if that is not in the
    // menu, and on the first item if neither is.
    menu.defaultItem = std::max(wanted != TMenu::kNone ? wanted : box.FindItem(GetDriveLetter()), 0);
    return AnswerOf(Desktop()->ExecView(box));
}

}  // namespace panels
