/*
 * Implements the base of what a panel can show, and in itself the directory of a disk. Drives form
 * a chain through prev: Leave puts the previous one, or a new disk drive, back into the panel, and
 * calls such as SetOwner and RefreshFiles run down the chain. The member directory is the state
 * that most methods share; ChangeDir and GetCurrentDir keep it in step with the process's current
 * directory. ReadDirectory also stores the description file's name, which EditDescription uses
 * later.
 */
#include "panels/drives/drive.h"

#include <algorithm>

#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "panels/descriptions/descriptions.h"
#include "panels/drives/branch_scan.h"
#include "panels/drives/directory_scan.h"
#include "panels/drives/list_drive.h"
#include "panels/info/disk_space.h"
#include "panels/info/info_lines.h"
#include "panels/tools/copy_tool.h"
#include "panels/tools/erase_tool.h"
#include "panels/tree/make_directories.h"
#include "resources/app/commands.h"
#include "resources/panels/drives.h"
#include "tui/events/keyboard.h"
#include "tui/program/all_views.h"
#include "tui/program/program.h"
#include "tui/program/system_error.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;
using app::CaseRule;
using app::PanelOption;

constexpr int kLastDrive = 26;

// How the case rules are stored, in their order.
constexpr std::array<std::uint16_t, 6> kCaseWords{0x00, 0x40, 0x80, 0x20, 0xFFFF, 0xFFFE};

CaseRule ReadCaseRule(TStream& stream) {
    const auto found = std::find(kCaseWords.begin(), kCaseWords.end(), stream.Read<std::uint16_t>());
    // A word that is not in the table is read as AsStored instead of failing the load.
    return found == kCaseWords.end() ? CaseRule::AsStored : static_cast<CaseRule>(found - kCaseWords.begin());
}

void WriteCaseRule(TStream& stream, CaseRule rule) {
    const auto index = static_cast<std::size_t>(rule);
    // Rule 3 is written as 0x20, and ReadCaseRule finds that word at position 3 again. A value
    // beyond the table is written as its first word.
    stream.Write<std::uint16_t>(index < kCaseWords.size() ? kCaseWords[index] : kCaseWords.front());
}

// Nothing when the user gives up.
std::optional<char> AskForDrive() {
    Dlg::ChooseDriveData data{.letter = std::string{GetDriveLetter()}};
    // The dialog comes back until a drive can be selected or the user cancels; an empty letter
    // just asks again.
    while (ExecResource(Dlg::ChooseDrive, data) == Cmd::Ok) {
        if (!data.letter.empty() && SelectDriveLetter(UpCase(data.letter.front()))) return GetDriveLetter();
    }
    return std::nullopt;
}

// Reading descriptions costs a pass through the file, so it is done only if a column, the sort
// order, a row or the setting calls for them.
bool WantsDescriptions(DisplayFlags flags, SortMode sortMode, PanelOptions options) {
    return flags.Has(DisplayFlag::Description) || sortMode == SortMode::Description ||
           options.Has(PanelOption::DescriptionRow) ||
           app::GetPanelSettings().fileManager.Has(app::FileManagerOption::AlwaysReadDescriptions);
}

}  // namespace

TDrive::TDrive(DriveKind driveKind, DriveOwner* panel, int mode) : owner(panel), kind(driveKind), initMode(mode) {
    // The qualified call runs the version of this class, since the part of a derived class does
    // not exist yet at this point.
    TDrive::SetViewMode(mode);
    prevViewMode = viewMode;
}

TDrive::TDrive(int drive, DriveOwner* panel, int mode) : TDrive(DriveKind::Disk, panel, mode) {
    // Any number outside 0 to 26 leaves the directory empty, and GetCurrentDir fills it in on
    // first use.
    if (drive >= 0 && drive <= kLastDrive) directory = GetDirEx(drive);
}

// Members are initialized in the order of their declaration, so prev has to be declared before
// directory to match what Store writes. The owner is not in the stream and has to be set with
// SetOwner.
TDrive::TDrive(TStream& stream) : prev(stream.Get<TDrive>()), directory(stream.ReadStr()) { LoadLayout(stream); }

TDrive::~TDrive() = default;

void TDrive::Store(TStream& stream) const {
    stream.Put(prev.get());
    // A path too long for the stream is stored as an empty one; after loading, GetCurrentDir
    // replaces that with the current directory of a disk drive.
    stream.WriteStr(directory.size() <= TStream::kMaxStrLength ? directory : std::string());
    StoreLayout(stream);
}

// LoadLayout reads these fields in the same order and widths, so the two must be changed together.
void TDrive::StoreLayout(TStream& stream) const {
    stream.Write(displayFlags);
    stream.WriteChecked<std::uint8_t>(nameWidth);
    stream.WriteChecked<std::uint8_t>(extWidth);
    WriteCaseRule(stream, dirCase);
    WriteCaseRule(stream, fileCase);
    stream.WriteChecked<std::uint8_t>(viewMode);
}

void TDrive::LoadLayout(TStream& stream) {
    displayFlags = stream.Read<DisplayFlags>();
    nameWidth = std::min<int>(stream.Read<std::uint8_t>(), kMaxNameWidth);
    extWidth = std::min<int>(stream.Read<std::uint8_t>(), kMaxNameWidth);
    dirCase = ReadCaseRule(stream);
    fileCase = ReadCaseRule(stream);
    viewMode = prevViewMode = stream.Read<std::uint8_t>();
    // Widths that are too large were cut to the limit above, but a name width of 0 or a view mode
    // outside 1 to kViewModeCount makes the stream invalid. An extension width of 0 is allowed.
    if (nameWidth == 0 || viewMode < 1 || viewMode > app::kViewModeCount) stream.Reject();
}

void TDrive::SetOwner(DriveOwner* panel) {
    // The drives below are told as well, since each of them may come back into the panel.
    for (TDrive* drive = this; drive; drive = drive->prev.get()) drive->owner = panel;
}

void TDrive::ReleaseFiles() {
    if (prev) prev->ReleaseFiles();
}

host::Status TDrive::ChangeDir(std::string_view path) {
    std::string target = WithoutSeparator(path);
    const bool fromRoot = !target.empty() && IsSeparator(target.front());
    // A path from the root takes the drive of the active directory: with C:\work active, \tmp
    // becomes C:\tmp. Two leading separators begin a network path, which stays as it is.
    if (fromRoot && !(target.size() > 1 && IsSeparator(target[1]))) {
        if (const std::string active = GetActiveDir(); HasDrive(active)) target.insert(0, active, 0, 2);
    }
    const host::Status changed = ChDirEx(target);
    // The directory is read back from the system after a successful change; after a failure the
    // old one stays.
    if (changed) directory = GetDirEx();
    return changed;
}

std::string TDrive::GetDirText() const { return GetLongName(directory); }

std::string TDrive::GetDirectory() const { return GetDirText(); }

std::string TDrive::GetCurrentDir() {
    if (kind != DriveKind::Disk) return GetDirText();
    if (directory.empty()) directory = GetDirEx();

    // A directory that a damaged image holds, as a saved desktop may bring back, says what is wrong with the image
    // once, before the panel shows the nearest one that can be read.
    bool told = false;
    // Each round tries the nearest existing directory above, and only if that is unusable too asks
    // for a drive. Selecting a drive makes GetDirEx answer for it. If the user gives up, the loop
    // ends with a directory that still cannot be used.
    while (!DirUsable(directory)) {
        if (!told) told = tui::ShowDirectoryDamage(directory);
        const std::string remainder = WithoutSeparator(NearestExistingDir(directory));
        if (DirUsable(remainder)) {
            directory = remainder;
        } else if (AskForDrive()) {
            directory = GetDirEx();
        } else {
            break;
        }
    }
    return directory = GetLongName(directory);
}

std::string TDrive::GoUpDir() {
    // Taken before the change, which overwrites directory: going up from C:\a\b gives "b". A
    // failed change gives an empty name.
    std::string left = GetFileName(directory);
    return ChangeDir(MakePath(directory, "..")) ? left : std::string();
}

void TDrive::GoRoot() { static_cast<void>(ChangeDir(GetRootPath(directory))); }

std::unique_ptr<TDrive> TDrive::Leave() {
    if (!owner) return nullptr;
    // Moving prev out detaches the rest of the chain from this drive, so it lives on under the new
    // one.
    std::unique_ptr<TDrive> next = prev ? std::move(prev) : std::make_unique<TDrive>(0, owner, initMode);
    next->SetOwner(owner);
    // The directory may have vanished in the meantime, so GetCurrentDir first finds one that can
    // be used, asking the user if it must.
    if (next->kind == DriveKind::Disk) static_cast<void>(next->ChangeDir(next->GetCurrentDir()));

    // The drive that the panel gives up is passed to the caller. Destroying it here would delete
    // this object while its own method still runs.
    std::unique_ptr<TDrive> self = owner->ExchangeDrive(std::move(next));
    MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
    return self;
}

DirectoryContents TDrive::ReadDirectory(SortMode sortMode, PanelOptions options, std::string_view mask) {
    // Sorting by description has to wait until the records have theirs.
    const bool byDescription = sortMode == SortMode::Description;
    // In the long-name view the mask tests long names, otherwise the short ones where they exist.
    ScannedDirectory scan = ScanDirectory(directory, mask, byDescription ? SortMode::Unsorted : sortMode, options,
                                          displayFlags.Has(DisplayFlag::LongName));
    incomplete = scan.incomplete;
    // Kept even when no descriptions are read, because EditDescription needs to know the file.
    descriptionFile = std::move(scan.descriptionFile);
    if (!descriptionFile.empty() && WantsDescriptions(displayFlags, sortMode, options)) {
        AttachDescriptions(scan.files, descriptionFile);
    }
    // The scan may have run as Unsorted, so the list is given the mode that was asked for before
    // it is sorted.
    scan.files.mode = sortMode;
    if (byDescription) scan.files.Sort();

    // The totals are formed before the list is moved into the result, as the count is gone
    // afterwards.
    std::string totals = FormatTotalsText(scan.files.Count(), scan.fileCount, scan.totalSize);
    return {.files = std::move(scan.files),
            .totalsText = std::move(totals),
            .freeText = options.Has(PanelOption::FreeSpaceRow) ? GetFreeSpaceText() : std::string(),
            .status = scan.status};
}

void TDrive::RefreshFiles(std::string_view path) {
    if (prev) prev->RefreshFiles(path);
}

std::string TDrive::GetFreeSpaceText() const { return '~' + FormatSize(GetDiskFreeSpace(directory)); }

void TDrive::FillInfoPanel(TInfoLines& lines) { FillInfoLines(directory, lines, displayFlags); }

bool TDrive::CountDirSize(TFileRec& rec) {
    // Sizes taken from the tree do not set sizeCounted, so such a directory is still counted here.
    if (rec.sizeCounted || rec.kind != FileKind::Directory) return true;
    const auto counted = CountDirectorySize(rec.IsParent() ? std::string(rec.Directory()) : rec.FullName(), true);
    // When the count gives no result the record stays unchanged, and a later call can try again.
    if (!counted) return false;
    rec.size = counted->bytes;
    rec.sizeCounted = true;
    return true;
}

std::unique_ptr<TDrive> TDrive::MakeBranchDrive(std::string_view dir) {
    ScannedBranch branch = ScanBranch(dir);
    auto drive = std::make_unique<TListDrive>(GetString(Text::BranchTitle) + std::string(dir), std::move(branch.files),
                                              viewMode);
    // The list drive cannot know that the scan ran out of memory, so the mark is carried over.
    drive->incomplete = branch.incomplete;
    return drive;
}

void TDrive::CopyFiles(const TFileRecList& files, TView* panel, bool move) {
    if (Valid()) CopyFileCollection(files, panel, move);
}

void TDrive::AcceptFiles(const TFileRecList& files, TView* panel, bool move) { CopyFileCollection(files, panel, move); }

void TDrive::EraseFiles(const TFileRecList& files) {
    // Without an erase tool, or when the drive is not valid, nothing happens.
    if (EraseTool* tool = Wired<EraseTool>(); tool && Valid()) tool->EraseFileCollection(files);
}

void TDrive::OpenFile(const TFileRec& rec, CommandId command) {
    // A record without an owner is sent as an empty name.
    SendCommand(Application(), command, rec.owner ? rec.FullName() : std::string());
}

std::string TDrive::MakeDirectory() { return MakeDirectories(); }

void TDrive::EditDescription(TFileRec& rec) {
    // The file name is the one that the last ReadDirectory stored. The parent record and drives of
    // other kinds are left alone.
    if (kind == DriveKind::Disk && !rec.IsParent()) EditFileDescription(rec, descriptionFile);
}

}  // namespace panels
