/*
 * Shows entries from many directories as one flat list, and saves and restores that list through a
 * stream. ReadDirectory builds what the panel shows: it filters Files(), may drop the last entries
 * when memory is short, sorts the rest and puts the parent entry in front. Copying, erasing and
 * opening depend on where the entries lie: a list inside an archive passes the request to prev,
 * while other lists part the entries on disk from those in archives. The full list and the shown
 * one share their records, so a change to a shown record is a change to both.
 */
#include "panels/drives/list_drive.h"

#include <algorithm>
#include <new>

#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/system/memory.h"
#include "core/text/strings.h"
#include "panels/drives/archived_entries.h"
#include "panels/drives/directory_scan.h"
#include "panels/info/info_lines.h"
#include "panels/records/busy_glyph.h"
#include "panels/records/pseudo_path.h"
#include "panels/records/stored_entries.h"
#include "panels/tools/copy_tool.h"
#include "resources/panels/drives.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

constexpr std::string_view kAnyName = "*.*";
constexpr int kTitleMargin = 12;
constexpr int kLeastTitlePart = 5;  // the name formatter gives nothing but cut marks below this
constexpr int kShedMargin = 100;

// The colon of the drive itself does not count: "C:\dir" is on disk, "C:\a.zip:\dir" is in an
// archive.
bool IsArchived(const TFileRec& rec) { return HasColonAfterDrive(rec.Directory()); }

struct SplitEntries {
    explicit SplitEntries(const TFileRecList& files) {
        for (const FileRecPtr& rec : files) (IsArchived(*rec) ? archived : onDisk).Append(rec);
    }

    TFileRecList onDisk;
    TFileRecList archived;
};

std::int64_t TotalSize(const TFileRecList& files) {
    std::int64_t total = 0;
    for (const FileRecPtr& rec : files) total += rec->IsDirectory() ? 0 : rec->size;
    return total;
}

// A text beyond the limit is written as an empty one rather than left out, because the reader
// takes the strings by position.
void WriteIfItFits(TStream& stream, std::string_view text) {
    stream.WriteStr(text.size() <= TStream::kMaxStrLength ? text : std::string_view());
}

}  // namespace

TListDrive::TListDrive(DriveKind listKind, std::string_view title, int mode)
    : TDrive(listKind, nullptr, mode), upDir_(NewParentRec(SharePath(GetDirEx()))) {
    directory = title;
}

TListDrive::TListDrive(std::string_view title, TFileRecList entries, int mode)
    : TListDrive(DriveKind::FoundFiles, title, mode) {
    files_.Items() = std::move(entries.Items());
}

// Does not set upDir_; the derived constructor has to fill it from its own part of the stream.
TListDrive::TListDrive(DriveKind listKind, TStream& stream) : TDrive(stream) { kind = listKind; }

// The reads follow Store step by step, so a change to the order or the fields of one needs the
// same change in the other.
TListDrive::TListDrive(TStream& stream) : TDrive(stream) {
    kind = stream.Read<DriveKind>();
    // Temp is a list kind too, but its record has another layout, which TTempDrive reads.
    if (!IsListKind(kind) || kind == DriveKind::Temp) stream.Reject();
    findMask = stream.ReadStr();
    findText = stream.ReadStr();

    const EntryReader reader(stream);
    // A negative index is raised to 0. When the reader gives no directory for it, the current one
    // stands in.
    const SharedPath origin = reader.Directory(std::max(stream.Read<std::int32_t>(), 0));
    upDir_ = NewParentRec(origin ? origin : SharePath(GetDirEx()));
    reader.LoadEntries(stream, files_);
    listFile = stream.ReadStr();
}

void TListDrive::Store(TStream& stream) const {
    TDrive::Store(stream);
    stream.Write(kind);
    WriteIfItFits(stream, findMask);
    WriteIfItFits(stream, findText);

    const EntryWriter writer(files_, upDir_->Directory());
    writer.StoreDirs(stream);
    stream.Write<std::int32_t>(writer.IndexOf(upDir_->Directory()));
    writer.StoreEntries(stream);
    WriteIfItFits(stream, listFile);
}

void TListDrive::SetArchivePath(std::string_view path) {
    kind = DriveKind::ListInArchive;
    // The parent entry carries the archive's path, and ArchiveName takes it from there, so no
    // second field has to be kept in step.
    upDir_->owner = SharePath(path);
}

std::string TListDrive::ArchiveName() const { return GetContainerPath(upDir_->Directory()); }

std::string TListDrive::DescribeSearch() const {
    const int room = panelWidth - static_cast<int>(GetString(Text::FoundTitle).size()) - kTitleMargin;
    const auto fit = [](std::string_view text, int width) {
        return FormatNameColumn(text, std::max(width, kLeastTitlePart));
    };
    if (findText.empty()) return findMask.empty() ? std::string(kAnyName) : fit(findMask, room);
    if (findMask.empty() || findMask == kAnyName) return std::string(kAnyName) + '|' + fit(findText, room);
    // With a room of 20 the mask gets 20 / 3 = 6 columns and the text the other 14. With a room of
    // 9 the mask's 3 are raised to 5 and the text keeps 6.
    return fit(findMask, room / 3) + '|' + fit(findText, room - room / 3);
}

std::string TListDrive::GetDirText() const {
    if (!listFile.empty()) return GetString(Text::ListFileTitle) + listFile;
    // A branch stored before its title gained the blank still reads as a branch.
    if (kind == DriveKind::Temp || directory.starts_with(TrimRightCopy(GetString(Text::BranchTitle)))) return directory;
    return GetString(Text::FoundTitle) + DescribeSearch();
}

std::string TListDrive::GoUpDir() {
    // listFile is still read after leaving, so what Leave returns is held until the method ends.
    const auto self = Leave();
    return GetFileName(listFile);
}

void TListDrive::GoRoot() {
    if (kind == DriveKind::ListFile) return directory.clear();
    if (!prev) prev = std::make_unique<TDrive>(0, owner, initMode);
    // Bound before Leave, so that the drive to go on with can be reached without going through
    // prev of a drive that has been left.
    TDrive& next = *prev;
    const auto self = Leave();
    if (self) next.GoRoot();
}

// A step of the list's growth can be larger than the room that the memory test keeps, so a failed one also ends it.
TFileRecList TListDrive::Filtered(std::string_view mask, bool& shortOfMemory) {
    const bool filters = !MasksEverything(mask);
    TFileRecList shown;
    BusyGlyph busy;
    shortOfMemory = false;
    try {
        for (const FileRecPtr& rec : Files()) {
            busy.Turn();
            // Stopping here keeps the entries gathered so far; ReadDirectory works out from their
            // number how many the list may hold.
            if ((shortOfMemory = LowMemory())) break;
            if (!filters || rec->IsDirectory() || MatchFilterList(rec->longName, mask)) shown.Append(rec);
        }
        // With room for the parent entry too.
        shown.Items().reserve(shown.Items().size() + 1);
    } catch (const std::bad_alloc&) {
        shortOfMemory = true;
    }
    shortOfMemory = shortOfMemory || LowMemory();
    return shown;
}

// False when there was nothing to shed.
bool TListDrive::ShedEntries(int kept) {
    // Each success leaves the list strictly shorter, which is what makes the loops in
    // ReadDirectory end: at 0 entries nothing more can be shed.
    if (!trimmable || kept >= Files().Count()) return false;
    Files().Items().resize(static_cast<std::size_t>(kept));
    return true;
}

namespace {

// False when the sort found no room beside the list, which it then leaves as it was.
bool SortedWithRoomForParent(TFileRecList& shown) {
    try {
        shown.Sort();
        // With this slot reserved, putting the parent entry in front later needs no new memory.
        shown.Items().reserve(shown.Items().size() + 1);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

DirectoryContents TListDrive::ReadDirectory(SortMode sortMode, PanelOptions options, std::string_view mask) {
    const int listed = Files().Count();
    bool shortOfMemory = false;
    TFileRecList shown = Filtered(mask, shortOfMemory);
    for (;;) {
        while (shortOfMemory) {
            incomplete = true;
            // If memory ran out after 250 shown entries, the list is cut to 150; after 100 or
            // fewer, it is emptied. When nothing can be shed, the partial result is used as it is.
            if (!ShedEntries(std::max(shown.Count() - kShedMargin, 0))) break;
            // The old result is released before the new pass, so that both never take up memory
            // together.
            shown = {};
            shown = Filtered(mask, shortOfMemory);
        }
        for (const FileRecPtr& rec : shown) {
            if (!rec->IsDirectory()) continue;
            // The record also belongs to Files() and may still hold a size from an earlier
            // reading, which must not show when sizes are not asked for now.
            rec->size = 0;
            rec->sizeCounted = false;
        }
        if (options.Has(app::PanelOption::DirectorySizes)) TakeSizesFromTree(shown);
        shown.mode = sortMode;
        shown.panelOptions = options;
        if (SortedWithRoomForParent(shown)) break;
        // Sorting needs room beside the list, so half of it goes; a list that may not shed is shown as it is.
        incomplete = true;
        if (!ShedEntries(shown.Count() / 2)) break;
        shown = {};
        shown = Filtered(mask, shortOfMemory);
    }

    // A list that is shown shorter than it was is never taken for the whole of it.
    if (const int shed = listed - Files().Count(); shed > 0) ShowWarning(Text::ListEntriesShed, shed);
    // Counted before the parent entry goes in, so that the totals leave it out.
    std::string totals = FormatTotalsText(shown.Count(), shown.Count(), TotalSize(shown));
    if (kind != DriveKind::Temp) shown.Items().insert(shown.Items().begin(), upDir_);
    return {.files = std::move(shown), .totalsText = std::move(totals)};
}

void TListDrive::RefreshFiles(std::string_view path) {
    const auto window = ShowMessageWindow(GetString(Text::Reading));
    TDrive::RefreshFiles(path);
    if (kind != DriveKind::ListInArchive) {
        RefreshFileRecs(Files());
    } else if (!GetFileInfo(ArchiveName())) {
        // For such a list only the archive itself is looked up, not its entries; when that fails,
        // the list is emptied.
        Files().Items().clear();
    }
}

void TListDrive::FillInfoPanel(TInfoLines& lines) {
    const bool isTemp = kind == DriveKind::Temp;
    // A title such as "Found:*.c" gives "*.c". Without a colon, find returns npos, and npos + 1
    // wraps round to 0, so the whole title is kept.
    const std::string subject = listFile.empty() ? directory.substr(directory.find(':') + 1) : listFile;
    lines = {.title = GetString(isTemp ? Text::TempListHeading : Text::FileListHeading),
             .path = isTemp ? directory : GetString(Text::MaskLabel) + subject,
             .contents = FormatContentsLine(Files().Count(), TotalSize(Files()))};
}

void TListDrive::CopyFiles(const TFileRecList& files, TView* panel, bool move) {
    if (kind == DriveKind::ListInArchive) {
        if (prev) prev->CopyFiles(files, panel, move);
        return;
    }

    // The copy may end this drive, and uses the preset up.
    const SplitEntries entries(files);
    const CopyPreset preset = GetCopyPreset();
    if (!entries.onDisk.Empty()) {
        const CopySource moving = kind == DriveKind::Temp ? CopySource::Directory : CopySource::List;
        CopyFileCollection(entries.onDisk, panel, move, move ? moving : CopySource::ListCopy);
    }
    // Cleared here as well, because with no entries on disk no copy ran that would have used the
    // preset up, and it would still be set for a later one.
    GetCopyPreset() = {};
    if (!entries.archived.Empty()) ExtractArchivedEntries(entries.archived, panel, preset);
}

void TListDrive::EraseFiles(const TFileRecList& files) {
    if (kind == DriveKind::ListInArchive) {
        if (prev) prev->EraseFiles(files);
        return;
    }

    // A mixed selection is not refused as a whole: the entries on disk are erased, and the
    // archived ones only bring up a message.
    const SplitEntries entries(files);
    if (!entries.onDisk.Empty()) TDrive::EraseFiles(entries.onDisk);
    if (!entries.archived.Empty()) ShowInformation(Text::CannotEraseArchived);
}

void TListDrive::OpenFile(const TFileRec& rec, CommandId command) {
    if (kind == DriveKind::ListInArchive) {
        if (prev) prev->OpenFile(rec, command);
    } else if (IsArchived(rec)) {
        OpenArchivedEntry(rec, command);
    } else {
        TDrive::OpenFile(rec, command);
    }
}

void TListDrive::HandleCommand(CommandId command, const TFileRecList* files) {
    const bool forArchive =
        command == Cmd::ArchivePassword || command == Cmd::TestArchivedFiles || command == Cmd::ExtractArchivedFiles;
    if (forArchive && kind == DriveKind::ListInArchive && prev) prev->HandleCommand(command, files);
}

void TListDrive::SetViewMode(int mode) {
    // Whatever the base method does to prevViewMode is undone, so a mode chosen in a list does not
    // replace the one remembered before it.
    const int before = prevViewMode;
    TDrive::SetViewMode(mode);
    prevViewMode = before;
}

DisplayFlags TListDrive::GetDefaultFlags() const { return TDrive::GetDefaultFlags() | DisplayFlag::Path; }

void TListDrive::FormatItem(TDrawBuffer& line, const TFileRec& rec, ColorPair colors, Cell separator) const {
    TDrive::FormatItem(line, rec, colors, separator);
    if (!displayFlags.Has(DisplayFlag::Path) || IsFullWidth()) return;
    // With a name column of 12 and info columns of 20, the path starts at 12 + 1 + 20 = 33. The
    // padding blanks out whatever the base method left behind a short path.
    const int x = NameColumnWidth() + 1 + GetInfoColumnsWidth();
    line.MoveStr(x, PadRight(rec.Directory(), kMaxItemWidth - 1 - x), colors.highlighted);
}

std::string TListDrive::GetColumnHeader() const {
    const std::string header = GetNameAndInfoHeader();
    if (IsFullWidth() || !displayFlags.Has(DisplayFlag::Path)) return header;
    return WithLastHeading(header, GetString(Text::PathHeading));
}

}  // namespace panels
