/*
 * Presents an archive as a drive in a panel, and passes copying, packing, erasing and extraction
 * on to other modules. Opening reads all entries into `listing_` and keeps the format's descriptor
 * in `archiver_`; directories, branches and totals are then worked out from the listing without
 * touching the file. The place inside is `directory`, empty at the root and otherwise like
 * "\docs", to which path comparisons add a closing backslash. The listing has one read position,
 * so a walk rewinds it first and two walks cannot be interleaved. When an external archiver has
 * run, `pendingRun` causes the archive to be read again.
 */
#include "archives/drive/arc_drive.h"

#include <unordered_map>

#include "app/history/histories.h"
#include "app/run/run_command.h"
#include "archives/archive_reading.h"
#include "archives/detection.h"
#include "archives/drive/archive_operations.h"
#include "archives/entry_names.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/streams/file_stream.h"
#include "core/streams/stream.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "panels/drives/archived_entries.h"
#include "panels/drives/directory_scan.h"
#include "panels/drives/list_drive.h"
#include "panels/info/info_lines.h"
#include "panels/panel/file_panel.h"
#include "panels/records/pseudo_path.h"
#include "panels/tools/archive_tool.h"
#include "panels/tools/copy_tool.h"
#include "resources/app/commands.h"
#include "resources/archives/archive_drive.h"
#include "resources/fileops/erase.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace archives {
namespace {

using namespace core;
using namespace panels;
using namespace tui;

constexpr int kNameWidth = 40;
constexpr std::uint32_t kProgressEvery = 256;
constexpr std::int64_t kProgressDelay = 3;  // ticks
constexpr int kProgressBarWidth = 25;

// "\docs" from "docs\", "\docs\" or "/docs/"; "" for the root.
std::string NormalInner(std::string_view inner) {
    std::string dir(inner);
    // The slashes are turned first so that the trimming below sees them: "/" becomes "\" and then
    // "", the root.
    std::replace(dir.begin(), dir.end(), '/', '\\');
    while (!dir.empty() && dir.back() == '\\') dir.pop_back();
    // The root must stay empty, as callers append a backslash of their own.
    if (!dir.empty() && dir.front() != '\\') dir.insert(0, 1, '\\');
    return dir;
}

}  // namespace

host::FileAttrs EntryFileAttrs(ArcAttrs attr) {
    host::FileAttrs file;
    file.Set(host::FileAttr::ReadOnly, attr.Has(ArcAttr::ReadOnly));
    file.Set(host::FileAttr::Archive, attr.Has(ArcAttr::Archive));
    // What the lists and the extraction take for an encrypted entry.
    file.Set(host::FileAttr::Hidden, attr.Has(ArcAttr::Encrypted));
    file.Set(host::FileAttr::Directory, attr.Has(ArcAttr::Directory));
    return file;
}

TArcDrive::TArcDrive(std::string_view archive, int mode)
    : TDrive(DriveKind::Archive, nullptr, mode), arcFileName_(archive) {}

std::unique_ptr<TArcDrive> TArcDrive::Open(std::string_view archive, std::string_view inner, int mode,
                                           std::optional<ExternalLister>* lister) {
    std::unique_ptr<TArcDrive> drive(new TArcDrive(FExpandEx(archive), mode));
    if (!drive->TakeArchiveTime()) return nullptr;
    if (!drive->ReadArchiveDirectory()) {
        // The lister is set only if reading ended with a format that needs an external one. After
        // other failures it is empty, which is how the caller tells the cases apart.
        if (lister) *lister = std::move(drive->lister_);
        return nullptr;
    }
    // The inner path is not checked against the listing. A directory that does not exist shows as
    // an empty one, with only its ".." row.
    drive->directory = NormalInner(inner);
    return drive;
}

std::unique_ptr<TArcDrive> TArcDrive::WithListing(std::string_view archive, std::unique_ptr<TArcListing> listing) {
    std::unique_ptr<TArcDrive> drive(new TArcDrive(FExpandEx(archive), 1));
    // The entries come from the caller, but the descriptor must still be found from the file
    // itself. A failure drops the listing together with the half-made drive.
    if (!listing || !drive->TakeArchiveTime() || !drive->Redetect()) return nullptr;
    drive->listing_ = std::move(listing);
    return drive;
}

TArcDrive::TArcDrive(TStream& stream) : TDrive(stream) {
    kind = DriveKind::Archive;
    // The fields must be read in the order in which Store writes them.
    arcFileName_ = stream.ReadStr();
    deleteOnRelease = stream.Read<bool>();
    listing_ = stream.Get<TArcListing>();
    pendingRun = stream.Read<bool>();
    if (!stream.Ok() || !listing_) {
        stream.Reject();
        return;
    }
    // The archive may have gone while the program was away; the drive then shows what it had, and the next read
    // tells the user.
    if (const auto info = GetFileInfo(arcFileName_)) arcPackedTime_ = host::ToDosTime(info->modified);
    // The result may be ignored: without a descriptor the drive still works from its stored
    // listing, and GetDirText leaves out the sign.
    Redetect();
}

void TArcDrive::Store(TStream& stream) const {
    TDrive::Store(stream);
    stream.WriteStr(arcFileName_);
    stream.Write(deleteOnRelease);
    stream.Put(listing_.get());
    // Kept in the stream so that a run begun before a restart is still followed by a fresh
    // reading. The descriptor and the archive's time are not stored; the constructor gets them
    // from the file.
    stream.Write(pendingRun);
}

bool TArcDrive::TakeArchiveTime() {
    const auto info = GetFileInfo(arcFileName_);
    if (!info || info->kind != host::FileKind::Regular) {
        ShowError(Text::CannotOpenArchive, FitName(arcFileName_, kNameWidth));
        return false;
    }
    // Directories that the archive implies but does not list have no time of their own and show
    // this one, as does the ".." row.
    arcPackedTime_ = host::ToDosTime(info->modified);
    return true;
}

bool TArcDrive::Redetect() {
    // The callback refuses the first entry, so the reading stops once the format is known and no
    // listing is built.
    ArchiveReading reading = ReadArchive(arcFileName_, [](const ArcEntry&) { return false; });
    archiver_ = std::move(reading.archiver);
    return archiver_ != nullptr;
}

bool TArcDrive::ReadArchiveDirectory() {
    // Entries go into a local listing, and `listing_` and `archiver_` are replaced only at the
    // very end. A reading that fails leaves the earlier ones in place.
    auto listing = std::make_unique<TArcListing>();
    core::TBufStream stream(arcFileName_, core::StreamMode::Read);
    if (!stream.Ok()) {
        ShowError(Text::CannotOpenArchive, FitName(arcFileName_, kNameWidth));
        return false;
    }
    const std::int64_t total = stream.GetSize();
    ArcScan scan(stream, arcFileName_);
    // It shows only when the reading lasts.
    TProgressBox box({0, 0, 34, 9}, GetString(Text::ReadingArchive));
    box.OpenAfter(kProgressDelay);
    std::uint32_t count = 0;
    bool cancelled = false;
    bool full = false;
    ArchiveReading reading = ReadArchive(scan, [&](const ArcEntry& entry) {
        const EntryPath path = MakeEntryPath(entry.name, entry.attr.Has(ArcAttr::Directory));
        // Returning true carries on with the next entry; the root itself needs no record.
        if (path.NamesRoot()) return true;
        ArcAttrs attr = entry.attr;
        // The closing backslash of the finished path decides, so the attribute and the path cannot
        // disagree.
        attr.Set(ArcAttr::Directory, path.path.ends_with('\\'));
        // A name that a record cannot hold is left out, never cut.
        if (!listing->AddEntry(path.path, path.key, entry.size, entry.packedSize, entry.dateTime, attr) &&
            listing->Failed()) {
            // Failed tells a listing that can take no more from a single refused entry. Only the
            // former ends the reading.
            full = true;
            return false;
        }
        // Its own record is passed over by readers that look for names, so an empty directory would vanish; the
        // record of its ".." keeps it.
        if (attr.Has(ArcAttr::Directory)) {
            // For "docs\" this adds "docs\..", a record lying inside the directory. ReadDirectory
            // meets it from the level above and makes a row for "docs", but leaves the ".." itself
            // out.
            listing->AddEntry(path.path + "..", path.key + "..", 0, 0, entry.dateTime, {});
        }
        // The box is drawn and Cancel is looked at only once in 256 entries, to keep both from
        // slowing the reading.
        if (++count % kProgressEvery == 0) {
            box.SetLine(1, GetString(Text::Reading));
            // The stream's position need not lie within the file after a seek, and the bar needs a
            // value from 0 to `total`.
            box.SetBar(2, std::clamp<std::int64_t>(stream.GetPos(), 0, total), total, kProgressBarWidth);
            box.SetLine(3, FormatLongSize(count) + GetString(Text::ArchiveEntriesRead));
            if (box.CheckCancel()) cancelled = true;
        }
        return !cancelled && !LowMemory();
    });

    switch (reading.outcome) {
        case ReadOutcome::CannotOpen:
            ShowError(Text::CannotOpenArchive, FitName(arcFileName_, kNameWidth));
            return false;
        // No message here: the file simply is not an archive, and the caller decides what that
        // means.
        case ReadOutcome::NotArchive: return false;
        case ReadOutcome::External: lister_ = std::move(reading.lister); return false;
        // After the message the entries read before the damage are still used, as they are after a
        // stop by the user.
        case ReadOutcome::Damaged: ShowError(Text::ArchiveDamaged); break;
        case ReadOutcome::Stopped:
            if (cancelled) ShowInformation(Text::ArchiveReadingStopped);
            if (full) incomplete = true;
            break;
        case ReadOutcome::Listed: break;
    }
    if (listing->EntryCount() == 0) {
        ShowError(Text::ArchiveEmpty);
        return false;
    }
    archiver_ = std::move(reading.archiver);
    listing_ = std::move(listing);
    return true;
}

// The colon parts the file from the place inside it: "C:\A.ZIP:\docs", or "C:\A.ZIP:\" at the
// root.
std::string TArcDrive::PlacePath() const { return arcFileName_ + ":" + (directory.empty() ? "\\" : directory); }

// A copy taken out of another archive stays across a restart, which gives up files too; it goes when the drive is
// left, and with the instance's own directory when the program ends.
void TArcDrive::ReleaseFiles() { TDrive::ReleaseFiles(); }

host::Status TArcDrive::ChangeDir(std::string_view path) {
    if (path.empty() || path == kSamePlace) return {};
    if (path == "..") {
        // "\a\b" becomes "\a", and "\a" becomes the root. At the root rfind finds nothing, and the
        // limit turns the erase into one of no characters instead of an exception.
        directory.erase(std::min(directory.rfind('\\'), directory.size()));
        return {};
    }
    // A path with a drive but no second colon names a place on disk, which this drive cannot go
    // to.
    if (HasDrive(path) && !HasColonAfterDrive(path)) return host::DosError::PathNotFound;
    std::string inner = HasColonAfterDrive(path) ? GetInnerPath(path) : std::string(path);
    // "\a\b\.." first loses its last three characters and then "\b", which leaves "\a".
    if (inner.ends_with("\\..")) {
        inner.resize(inner.size() - 3);
        inner.erase(std::min(inner.rfind('\\'), inner.size()));
    }
    // A relative path goes below the current place: "b" in "\a" becomes "\a\b".
    if (!inner.empty() && inner.front() != '\\' && inner.front() != '/') inner = directory + "\\" + inner;
    directory = NormalInner(inner);
    // Only a drive shown in a panel adds to the history, and the plain ".." above has returned
    // before this.
    if (owner) app::AddDirHistory(PlacePath(), kind);
    return {};
}

std::string TArcDrive::GetDirText() const {
    const std::string sign = archiver_ ? std::string(archiver_->GetSign()) : std::string();
    return sign + GetFileName(arcFileName_) + directory;
}

std::string TArcDrive::GoUpDir() {
    if (!directory.empty()) {
        // Taken before ChangeDir shortens `directory`, so that the caller learns which directory
        // was left.
        const std::string name = directory.substr(directory.rfind('\\') + 1);
        static_cast<void>(ChangeDir(".."));
        return name;
    }
    const std::string name = GetFileName(arcFileName_);
    // What is needed after Leave is copied out of the drive first. The temporary archive is erased
    // only if the drive really was left, since it would otherwise still be in use.
    const bool erase = deleteOnRelease;
    const std::string archive = arcFileName_;
    const auto self = Leave();
    if (self && erase) EraseTempArchive(archive);
    return name;
}

DirectoryContents TArcDrive::ReadDirectory(SortMode sortMode, PanelOptions options, std::string_view mask) {
    TFileRecList shown;
    const SharedPath owned = SharePath(arcFileName_ + ":" + directory + "\\");
    // The closing backslash makes the prefix test work on whole names: "\DOC\" does not match
    // "\DOCS\". Both sides are put in capitals, so case does not matter.
    const std::string below = UpStrCopy(directory + "\\");
    const bool everything = MasksEverything(mask);
    std::unordered_map<std::string, std::size_t> fileAt;  // where each file name stands in `shown`
    std::unordered_map<std::string, FileRecPtr> subdirs;
    std::int64_t totalSize = 0;
    std::int64_t totalPacked = 0;
    std::int64_t fileCount = 0;
    const auto add = [](std::int64_t& sum, std::uint64_t value) {
        sum = static_cast<std::int64_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(sum) + value, INT64_MAX));
    };

    if (listing_) {
        listing_->Rewind();
        while (!listing_->AtEnd() && listing_->ReadNext()) {
            if (LowMemory()) {
                // The rows gathered so far are still shown, and the flag records that some are
                // missing.
                incomplete = true;
                break;
            }
            const ListingRecord& entry = listing_->Current();
            const std::string& dir = listing_->CurDir();
            if (dir.size() < below.size() || UpStrCopy(std::string_view(dir).substr(0, below.size())) != below) {
                continue;
            }
            // Everything below this directory counts, at whatever depth and whether or not the
            // mask shows it.
            add(totalSize, entry.size);
            add(totalPacked, entry.packedSize);
            // As the prefix matches, equal lengths mean that the entry lies directly in this
            // directory. Longer ones belong to a subdirectory and are handled further down.
            if (dir.size() == below.size()) {
                if (entry.name.empty() || entry.name == "..") continue;
                if (entry.isDirectory) {
                    // A directory that the archive lists by itself, as well as by what lies in it.
                    if (subdirs.contains(entry.name)) continue;
                } else if (!everything && !MatchFilterList(entry.name, mask)) {
                    continue;
                }
                const host::FileAttrs attr = EntryFileAttrs(entry.attr);
                FileRecPtr rec = NewFileRecFromSearch(entry.name, {}, static_cast<std::int64_t>(entry.size),
                                                      entry.dateTime, attr, owned);
                rec->altSize = static_cast<std::int64_t>(std::min<std::uint64_t>(entry.packedSize, INT64_MAX));
                if (entry.isDirectory) {
                    // The size starts at 0 and grows as deeper entries are met, so one stored with
                    // the directory itself is not added.
                    rec->size = rec->altSize = 0;
                    rec->sizeCounted = true;
                    // The map and the list share one record, so sizes added later through the map
                    // reach the row already in the list.
                    subdirs.emplace(entry.name, rec);
                } else if (const auto [seen, isNew] = fileAt.try_emplace(entry.name, shown.Items().size()); !isNew) {
                    // The same name again, as tar appends a newer copy: the later one is what unpacks.
                    shown.Items()[seen->second] = std::move(rec);
                    continue;
                } else {
                    // Only new names are counted; a replaced older copy does not make a second
                    // file.
                    ++fileCount;
                }
                shown.Append(std::move(rec));
                continue;
            }
            const std::string_view rest = std::string_view(dir).substr(below.size());
            // Seen from "\a", an entry in "\a\b\c\" leaves "b\c\", and its first part "b" is the
            // row that it counts towards.
            const std::string name(rest.substr(0, rest.find('\\')));
            auto [place, isNew] = subdirs.try_emplace(name);
            if (isNew) {
                // No record for the directory itself has been met yet, so the row takes the
                // archive's time. If that record comes later it is passed over, and this row
                // stays.
                place->second =
                    NewFileRecFromSearch(name, {}, 0, arcPackedTime_,
                                         host::FileAttrs{host::FileAttr::Directory, host::FileAttr::Archive}, owned);
                place->second->altSize = 0;
                place->second->sizeCounted = true;
                shown.Append(place->second);
            }
            TFileRec& sub = *place->second;
            // The room left is computed first and the addition held to it, so the signed sum
            // cannot overflow, whatever sizes the archive claims.
            sub.size += static_cast<std::int64_t>(std::min<std::uint64_t>(entry.size, INT64_MAX - sub.size));
            sub.altSize +=
                static_cast<std::int64_t>(std::min<std::uint64_t>(entry.packedSize, INT64_MAX - sub.altSize));
        }
    }

    shown.mode = sortMode;
    shown.panelOptions = options;
    // Sorting moves the rows, so the positions in `fileAt` hold only up to this point.
    shown.Sort();
    // Made before the ".." row goes in, which would otherwise be counted.
    std::string totals = FormatTotalsText(shown.Count(), fileCount, totalSize);

    FileRecPtr up = NewParentRec(owned);
    up->size = totalSize;
    up->altSize = totalPacked;
    up->time = TFileRecTime::FromPacked(arcPackedTime_);
    // Inserted after sorting, so that it stands first in any sort mode.
    shown.Items().insert(shown.Items().begin(), std::move(up));
    return {.files = std::move(shown), .totalsText = std::move(totals)};
}

void TArcDrive::RefreshFiles(std::string_view path) {
    if (prev) prev->RefreshFiles(path);
}

void TArcDrive::FillInfoPanel(TInfoLines& lines) {
    lines = {.title = GetString(Text::ArchiveInfoHeading), .path = arcFileName_};
    if (!listing_) return;
    lines.contents = GetString(Text::ArchiveEntries) + FormatLongSize(listing_->EntryCount()) + "~";
    lines.freeSpace =
        GetString(Text::ArchiveSize) + FormatLongSize(static_cast<std::int64_t>(listing_->TotalSize())) + "~";
    lines.totalSpace =
        GetString(Text::ArchivePacked) + FormatLongSize(static_cast<std::int64_t>(listing_->TotalPacked())) + "~";
}

std::unique_ptr<TDrive> TArcDrive::MakeBranchDrive(std::string_view dir) {
    if (!listing_) return nullptr;
    const auto window = ShowMessageWindow(GetString(Text::Reading));
    const std::string below = UpStrCopy(directory + "\\");
    TFileRecList found;
    // One shared path for each directory, used by all its files, instead of a copy for each file.
    std::unordered_map<std::string, SharedPath> owners;
    listing_->Rewind();
    while (!listing_->AtEnd() && listing_->ReadNext() && !LowMemory()) {
        const ListingRecord& entry = listing_->Current();
        const std::string& entryDir = listing_->CurDir();
        // The result is a flat list of files, so records that only stand for directories are left
        // out.
        if (entry.name.empty() || entry.name == ".." || entry.isDirectory) continue;
        // A directory shorter than `below` gives a shorter text here and so never matches; no
        // separate length test is needed.
        if (UpStrCopy(std::string_view(entryDir).substr(0, below.size())) != below) continue;
        SharedPath& owned = owners[entryDir];
        // Unlike `directory`, the listing's path already ends with a backslash.
        if (!owned) owned = SharePath(arcFileName_ + ":" + entryDir);
        FileRecPtr rec = NewFileRecFromSearch(entry.name, {}, static_cast<std::int64_t>(entry.size), entry.dateTime,
                                              EntryFileAttrs(entry.attr), owned);
        rec->altSize = static_cast<std::int64_t>(std::min<std::uint64_t>(entry.packedSize, INT64_MAX));
        found.Append(std::move(rec));
    }
    auto list =
        std::make_unique<TListDrive>(GetString(Text::BranchTitle) + std::string(dir), std::move(found), initMode);
    list->SetArchivePath(PlacePath());
    return list;
}

bool TArcDrive::Changeable() const {
    // A temporary copy is erased when the drive is left, and changes made to it would go with it.
    // The message is shown here, so callers just return.
    if (!deleteOnRelease) return true;
    ShowError(Text::ArchiveChangesRefused);
    return false;
}

// The other panel's directory. One that shows the directory of this archive does not answer, as it seems to be this
// panel's own; this panel answers in its place.
std::string TArcDrive::OtherTarget() const {
    std::string target;
    SendCommand(Application(), Cmd::GetOtherDirectory, &target);
    if (target.empty() || (HasColonAfterDrive(target) && GetContainerPath(target) == arcFileName_)) {
        target = ActivePanelDir();
    }
    // Without another panel to go by, the files go beside the archive.
    return target.empty() ? WithoutSeparator(GetDirPart(arcFileName_)) : target;
}

void TArcDrive::CopyFiles(const TFileRecList& files, TView* panel, bool move) {
    CopyPreset preset = GetCopyPreset();
    // The preset serves one copy only. It is cleared before anything can return, so a refused move
    // does not leave it behind for the next.
    GetCopyPreset() = {};
    if (preset.target.empty()) preset.target = OtherTarget();
    // Copying only reads the archive and is allowed from a temporary one too; moving also takes
    // the files out of it.
    if (move && !Changeable()) return;
    CopyOutOfArchive(*this, files, panel, preset, move);
}

void TArcDrive::AcceptFiles(const TFileRecList& files, TView* panel, bool move) {
    if (!Changeable()) return;
    PackIntoArchive(*this, files, panel, move);
}

void TArcDrive::EraseFiles(const TFileRecList& files) {
    if (files.Empty() || !Changeable()) return;
    const bool one = files.Count() == 1;
    const TextId asked = files.At(0)->IsDirectory() ? Text::EraseDirectoryQuestion : Text::EraseFileQuestion;
    const std::string question = one ? GetString(asked) + FitName(files.At(0)->longName, kNameWidth) + " ?"
                                     : GetString(Text::EraseSelectedQuestion);
    const auto confirm = [](const std::string& text) {
        // The text goes in as an argument of "%s", so a percent sign in a file name is not taken
        // for a format.
        return MessageBoxStr("%s", {text}, kConfirmationBox) == Cmd::Yes;
    };
    if (!confirm(question)) return;
    // More than one selected item needs a second consent, which states the number.
    if (!one && !confirm(GetString(Text::ReallyEraseQuestion) + std::to_string(files.Count()) + " " +
                         GetString(Text::Files) + " ?")) {
        return;
    }
    EraseFromArchive(*this, files);
}

void TArcDrive::OpenFile(const TFileRec& rec, CommandId command) { OpenArchivedEntry(rec, command); }

void TArcDrive::ExtractWith(const TFileRecList& files, bool test) {
    const auto job = PlanExtraction(files, test ? UnpackAction::Test : UnpackAction::ExtractWithPaths, {}, password);
    // Without a plan there is nothing to run.
    if (job) app::RunJob(*job);
}

void TArcDrive::ReadAgainOrLeave() {
    // Looked up before the drive may be left, as it is needed afterwards. It stays null without an
    // owner, or when the owner's view is not a file panel.
    auto* panel = owner ? dynamic_cast<TFilePanel*>(&owner->PanelView()) : nullptr;
    // The time comes first because that call also makes sure that the file is still there. A
    // successful reading keeps `directory` as it was.
    if (TakeArchiveTime() && ReadArchiveDirectory()) {
        if (panel) panel->Reread();
        return;
    }
    directory.clear();
    // Holds what Leave hands back until the panel has been read again.
    const auto self = Leave();
    if (panel) panel->Reread();
}

void TArcDrive::HandleCommand(CommandId command, const TFileRecList* files) {
    switch (command) {
        case Cmd::ArchivePassword: {
            Dlg::PasswordData data{.password = password};
            // The dialog works on a copy, so leaving it by anything but OK keeps the old password.
            if (ExecResource(Dlg::Password, data) == Cmd::Ok) password = data.password;
            break;
        }
        case Cmd::TestArchivedFiles:
            if (files) ExtractWith(*files, true);
            break;
        case Cmd::ExtractArchivedFiles:
            if (files) ExtractWith(*files, false);
            break;
        case Cmd::FindFiles: FindInArchive(); break;
        case Cmd::ArchiverWillRun: pendingRun = true; break;
        case Cmd::DesktopLoaded:
            // The flag is cleared before the reading starts, so one run leads to one reading, even
            // if the command comes again meanwhile.
            if (std::exchange(pendingRun, false)) ReadAgainOrLeave();
            break;
        default: break;
    }
}

}  // namespace archives
