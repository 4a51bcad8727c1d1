/*
 * Shows a tape catalogue, AVT or TDR, as a drive of a file panel. The drive owns a stream and a
 * catalogue object reading through it, and `Position` moves that object and copies its canonical
 * path into `directory`, so that the two agree. Changes to the catalogue run between `BeginWrite`,
 * which swaps in a read-write stream, and `EndWrite`, which writes the header, closes, reopens for
 * reading and has the panels reread. Copies to and from the tape itself become lines of a job file
 * instead. Both constructors enter the drive in a shared list, through which a copy started in
 * another panel finds the catalogue it is aimed at.
 */
#include "archives/tape/tape_drive.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "app/history/histories.h"
#include "app/run/pending_open.h"
#include "app/settings/confirmations.h"
#include "app/settings/system_settings.h"
#include "archives/tape/avt_editor.h"
#include "archives/tape/tape_find_dialog.h"
#include "archives/tape/tape_jobs.h"
#include "archives/tape/tape_paths.h"
#include "archives/tape/tdr_editor.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "fileops/copy/copy_dialog.h"
#include "panels/descriptions/descriptions.h"
#include "panels/drives/directory_scan.h"
#include "panels/info/info_lines.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/navigation.h"
#include "panels/tools/archive_tool.h"
#include "panels/tools/copy_tool.h"
#include "panels/tree/make_directories.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/archives/tape.h"
#include "resources/editor/viewer.h"
#include "resources/fileops/copy.h"
#include "resources/fileops/erase.h"
#include "resources/fileops/uue.h"
#include "resources/panels/descriptions.h"
#include "resources/panels/drives.h"
#include "resources/panels/tree.h"
#include "resources/tui/commands.h"
#include "resources/tui/file_dialog.h"
#include "tui/program/all_views.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

using namespace core;
using namespace tui;
using panels::FileRecPtr;
using panels::TFileRec;
using panels::TFileRecList;

namespace archives {
namespace {

constexpr std::size_t kCatalogBuffer = 2048;
constexpr int kQuestionNameWidth = 40;
constexpr HistoryId kDescriptionHistory = 138;
constexpr int kDescriptionLimit = 255;
// Upper case and with the dot, because `IsCatalogFile` compares them with the upper-cased
// extension of a path.
constexpr std::string_view kAvtExtension = ".AVT";
constexpr std::string_view kTdrExtension = ".TDR";

// The speed by which the tape's time becomes its capacity, and how the tape's mode is named.
struct RecordingMode {
    // As `RecMode` gives it. With 0 there is no tape to write jobs for: restoring is refused, and
    // files dropped on an AVT go straight into the catalogue.
    std::uint16_t mode;
    // Multiplies seconds of tape into kilobytes, so the 0 of the first mode makes the capacity
    // show as 0.
    int kbPerSecond;
    TextId text;
};
constexpr std::array kRecordingModes{
    RecordingMode{0, 0, Text::NoTapeSpeed},          RecordingMode{2, 100, Text::TapeSpeed100Crc16},
    RecordingMode{4, 100, Text::TapeSpeed100Crc32},  RecordingMode{8, 200, Text::TapeSpeed200Crc32},
    RecordingMode{16, 200, Text::TapeSpeed200To300},
};
// Kept out of the table because it also answers for each mode the table lacks: 32 is not found
// there and gives 325, and so would 64.
constexpr RecordingMode kFastestMode{32, 325, Text::TapeSpeed325To500};

// The reference is to a constant of static lifetime, so callers may hold on to it.
const RecordingMode& ModeOf(std::uint16_t mode) {
    const auto found = std::ranges::find(kRecordingModes, mode, &RecordingMode::mode);
    return found == kRecordingModes.end() ? kFastestMode : *found;
}

// The open tape drives, which copy targets inside catalogues are looked up in.
std::vector<TTapeDrive*>& TapeDrives() {
    // The pointers do not own the drives. Each drive adds itself when constructed and takes itself
    // out when destroyed, so an entry lives no longer than its drive.
    static std::vector<TTapeDrive*> drives;
    return drives;
}

// Goes by the extension alone, in either case; whether the file exists and reads as a catalogue
// shows later, in `OpenCatalog`.
bool IsCatalogFile(std::string_view path) {
    const std::string ext = UpStrCopy(SplitPath(path).ext);
    return ext == kAvtExtension || ext == kTdrExtension;
}

// "C:\DIR" with one colon, after the drive's letter.
bool IsPlainDosPath(std::string_view path) {
    // Counting the colons keeps out places inside a catalogue: "C:\ARVID\AVT:TAPE7" has two.
    // Upper-casing first lets "c:\dir" pass like "C:\DIR".
    const std::string upper = UpStrCopy(path);
    return std::ranges::count(upper, ':') == 1 && upper.size() >= 2 && upper[1] == ':' && upper[0] >= 'A' &&
           upper[0] <= 'Z';
}

// Gives null for a null view as well as for a view of another kind, so callers need to check just
// the result.
panels::TFilePanel* PanelOf(TView* view) { return dynamic_cast<panels::TFilePanel*>(view); }

// What the other half of the panel's window shows: the copy's target unless the user types another.
std::string OtherPanelDirectory(const panels::TFilePanel* panel) {
    // Empty when there is no panel, when its owner is not a panel window, or when the other half
    // is hidden.
    const auto* window = panel ? dynamic_cast<const panels::TPanelWindow*>(panel->owner) : nullptr;
    if (!window) return {};
    const panels::Side other = &window->Panel(panels::Side::Left) == panel ? panels::Side::Right : panels::Side::Left;
    return window->IsShown(other) ? window->Panel(other).Drive().GetDirectory() : std::string();
}

// The name goes in as an argument and not as part of the format, so a percent sign in a file name
// is printed as it stands.
void ShowWithName(TextId text, std::string_view name, BoxStyle style = kErrorBox) {
    MessageBoxStr("%s%s", {GetString(text), FitName(name, kQuestionNameWidth)}, style);
}

// What the editing asks of the user, with the texts of the questions and refusals.
class EditEvents final : public TAvtEditEvents {
public:
    AvtEraseAnswer AskEraseDirectory(std::string_view name) override {
        // The user is not busy while the question waits for an answer.
        TProgram* program = Application();
        // Null when no program is running; the count is then left alone both here and after the
        // box, which keeps the two steps paired.
        if (program) --program->busyCount;
        const CommandId answer = MessageBoxStr(
            "\x03%s %s%s",
            {GetString(Text::Directory), FormatNameColumn(name, kQuestionNameWidth), GetString(Text::NotEmptyQuestion)},
            {BoxKind::Confirmation, kYesNoAllCancel});
        if (program) ++program->busyCount;
        // The button for all answers with `Ok`. Whatever is not `Ok`, `Yes` or `No`, such as
        // closing the box, ends as `Cancel`, so an unclear answer does not erase.
        if (answer == Cmd::Ok) return AvtEraseAnswer::All;
        if (answer == Cmd::Yes) return AvtEraseAnswer::Yes;
        return answer == Cmd::No ? AvtEraseAnswer::No : AvtEraseAnswer::Cancel;
    }

    // Reports the refusal and returns nothing, so it has no say in whether the editing goes on.
    // `path` is the entry that was turned down.
    void Refused(AvtRefusal why, std::string_view path) override {
        switch (why) {
            case AvtRefusal::BadName:
            case AvtRefusal::NeedDirectory:
                ShowError(Text::CannotMakeDirectory, FitName(path, kQuestionNameWidth));
                break;
            case AvtRefusal::FileExists: ShowWithName(Text::CannotCreateOutput, path); break;
            case AvtRefusal::IntoItself:
                MessageBoxStr("\x03%s%s", {FitName(path, kQuestionNameWidth), GetString(Text::IntoItself)}, kErrorBox);
                break;
            case AvtRefusal::NotCopied: ShowWithName(Text::CannotPutIntoCatalog, path); break;
            case AvtRefusal::TooLarge: ShowWithName(Text::TooLargeForCatalog, path); break;
            case AvtRefusal::Damaged: ShowWithName(Text::CatalogDamaged, path); break;
        }
    }
};

// Null records and the parent entry are skipped, so the result can be empty although `files` is
// not.
std::vector<TapeJobEntry> JobEntries(const TFileRecList& files) {
    std::vector<TapeJobEntry> entries;
    for (const FileRecPtr& rec : files) {
        // Restored files take their real names: the 8.3 field is for display only.
        if (rec && !rec->IsParent()) entries.push_back({rec->longName, rec->longName, rec->IsDirectory()});
    }
    return entries;
}

// One box tells of all refused names together: "A" and "B" are shown as "A, B".
void ShowRefusedNames(const std::vector<std::string>& refused) {
    if (refused.empty()) return;
    std::string names;
    for (const std::string& name : refused) names += (names.empty() ? "" : ", ") + name;
    ShowWithName(Text::UnsafeJobNames, names, kWarningBox);
}

// The refused names are reported even if no line is left to write; in that case no job file is
// touched.
void WriteJob(std::string_view catalogName, TapeJob job, const TapeJobPlan& plan) {
    ShowRefusedNames(plan.refused);
    if (plan.lines.empty()) return;
    const std::string jobFile = TapeJobFileName(catalogName, job);
    TapeJobWritten written;
    {
        // The inner block ends the busy state and takes the message window away before the box
        // with the outcome opens.
        const BusyScope busy;
        const auto window = ShowMessageWindow(GetString(Text::Working));
        written = WriteTapeJob(jobFile, plan.lines);
    }
    if (!written.status) return FileMessageBox(jobFile);
    ShowWithName(written.created ? Text::NewJobFile : Text::JobAppended, jobFile, kInformationBox);
}

// A directory's size is given as 0 whatever the record holds, because a panel may have put the
// counted total of its contents there, as `CountDirSize` does.
AvtNewEntry DiskEntry(const TFileRec& rec) {
    return {.description = std::string(rec.DescriptionText()),
            .isDirectory = rec.IsDirectory(),
            .size = rec.IsDirectory() ? 0 : rec.size,
            .time = panels::PackFileRecTime(rec),
            .attr = rec.attr.Bits()};
}

}  // namespace

// Does not open the catalogue: `catalog_` stays null until `OpenCatalog` succeeds, so `Open` and
// `Load` must call that before most other methods can be used.
TTapeDrive::TTapeDrive(std::string catalogName, int mode)
    : TDrive(panels::DriveKind::Tape, nullptr, mode == 0 ? 1 : mode), catalogName_(std::move(catalogName)) {
    // Keeps the mode as it was given, 0 included, while the base class gets 1 in place of 0.
    initMode = mode;
    TapeDrives().push_back(this);
}

// Reads the fields in the order in which `Store` writes them: the base part, the flag, then the
// name. A failed read is noticed in `Load`, which checks the stream.
TTapeDrive::TTapeDrive(TStream& stream) : TDrive(stream) {
    kind = panels::DriveKind::Tape;
    tempCatalog_ = stream.Read<std::uint8_t>() != 0;
    catalogName_ = stream.ReadStr();
    TapeDrives().push_back(this);
}

TTapeDrive::~TTapeDrive() { std::erase(TapeDrives(), this); }

// `why`, when given, is set on success too. On failure the unfinished drive is destroyed on
// return, which also removes it from the list of open drives.
std::unique_ptr<TTapeDrive> TTapeDrive::Open(std::string_view path, int mode, OpenError* why) {
    const TapeLocation where = SplitCatalogPath(path);
    auto drive = std::unique_ptr<TTapeDrive>(new TTapeDrive(ExpandPath(where.catalogName), mode));
    const OpenError error = drive->OpenCatalog(drive->catalogName_);
    if (why) *why = error;
    if (error != OpenError::None) return nullptr;
    // Marks a catalogue that is itself a temporary copy, so that `ReleaseFiles` erases the file
    // when the drive is left.
    drive->tempCatalog_ = app::IsTempCopy(drive->catalogName_);
    drive->Position(where.innerPath);
    drive->Remember();
    return drive;
}

// Null if the stream fails or the catalogue can no longer be opened. If the stored directory has
// gone from the catalogue, the drive stands on the nearest one above it that exists. Unlike
// `Open`, this adds nothing to the directory history.
std::unique_ptr<TTapeDrive> TTapeDrive::Load(TStream& stream) {
    auto drive = std::unique_ptr<TTapeDrive>(new TTapeDrive(stream));
    if (!stream.Ok()) return nullptr;
    const std::string inside = drive->directory;
    if (drive->OpenCatalog(drive->catalogName_) != OpenError::None) return nullptr;
    drive->Position(inside);
    return drive;
}

void TTapeDrive::Store(TStream& stream) const {
    TDrive::Store(stream);
    stream.Write<std::uint8_t>(tempCatalog_ ? 1 : 0);
    // A name over the length limit is stored as empty and not cut, since a shortened path could
    // name a different file.
    stream.WriteStr(catalogName_.size() <= TStream::kMaxStrLength ? catalogName_ : std::string());
}

// Works on locals and fills the members only after the header has been read, so a failure leaves
// the drive with the catalogue it had. It does not set `directory`; the caller must position the
// drive afterwards.
TTapeDrive::OpenError TTapeDrive::OpenCatalog(std::string_view path) {
    auto stream = std::make_unique<TBufStream>(path, StreamMode::Read, kCatalogBuffer);
    if (!stream->Ok()) return OpenError::CannotOpen;
    auto catalog = std::make_unique<TTapeCatalog>(*stream);
    switch (catalog->Open()) {
        case TapeCatalogError::None: break;
        case TapeCatalogError::Truncated: return OpenError::Truncated;
        case TapeCatalogError::TooLarge: return OpenError::TooLarge;
    }
    // Moving the pointer leaves the stream object where it is, so the reference the new catalogue
    // was built with stays valid.
    stream_ = std::move(stream);
    catalog_ = std::move(catalog);
    return OpenError::None;
}

// The result can be shorter than what was asked: for "GAMES\OLD" in a catalogue that has just
// GAMES, `directory` becomes "GAMES". Methods that step elsewhere for a moment come back through
// here with the path they kept.
void TTapeDrive::Position(std::string_view inside) {
    catalog_->SeekDirectory(inside);
    directory = catalog_->Directory();
}

// The history entry holds the file's own path, a colon and the inner directory, as in
// "C:\ARVID\TAPE7.AVT:GAMES".
void TTapeDrive::Remember() const { app::AddDirHistory(catalogName_ + ":" + directory, panels::DriveKind::Tape); }

std::string TTapeDrive::RootPath() const { return TapeDirectoryPath(catalogName_, IsAvt(), {}); }

// The stream is closed first so that the erasing does not meet a file this drive still holds open.
// A catalogue that is not a temporary copy stays on disk, and its stream stays open.
void TTapeDrive::ReleaseFiles() {
    TDrive::ReleaseFiles();
    if (!tempCatalog_) return;
    if (stream_) static_cast<void>(stream_->Close());
    app::EraseTempCopy(catalogName_);
}

// Reports success in each case: a path that does not exist leads to its deepest existing part.
// Staying in the same place returns early and so adds nothing to the history.
host::Status TTapeDrive::ChangeDir(std::string_view path) {
    if (path == panels::kSamePlace) return {};
    std::string target(path);
    // The form that other views see, "C:\ARVID\AVT:TAPE7\GAMES", names a place in this catalogue too.
    if (const std::string root = RootPath(); UpStrCopy(target).starts_with(UpStrCopy(root))) {
        target.erase(0, root.size());
    }
    if (target == ".." || target.ends_with("\\..")) {
        // The parent of the directory before the "..", or of the current one.
        std::string base = target.size() > 2 ? target.substr(0, target.size() - 2) : directory;
        // The leading backslash gives the search below something to find when the base is a single
        // name.
        if (!base.starts_with('\\')) base.insert(0, 1, '\\');
        while (base.size() > 1 && base.ends_with('\\')) base.pop_back();
        // From "GAMES\OLD\.." the base is "\GAMES\OLD" and the target "\GAMES". From ".." in
        // "GAMES" the base is "\GAMES" and the target empty, the root. At the root the base is "\"
        // and the target again empty, so ".." stays there.
        target = base.substr(0, base.rfind('\\'));
    }
    Position(target);
    Remember();
    return {};
}

std::string TTapeDrive::GetDirText() const { return TapeDirText(catalogName_, IsAvt(), directory); }

std::string TTapeDrive::GetDirectory() const { return TapeDirectoryPath(catalogName_, IsAvt(), directory); }

// Returns the name of what was left: the inner directory, or at the root the catalogue file. The
// name is taken before the move, which changes `directory`. An empty result means there was no
// drive to go back to.
std::string TTapeDrive::GoUpDir() {
    if (!directory.empty()) {
        std::string name = GetFileName(directory);
        static_cast<void>(ChangeDir(".."));
        return name;
    }
    std::string name = GetFileName(catalogName_);
    // Held until the method returns, because `ReleaseFiles` still works on members of the drive
    // after `Leave` has given it up.
    const std::unique_ptr<TDrive> self = Leave();
    if (!self) return {};
    ReleaseFiles();
    return name;
}

// Leaves no entry in the history, unlike `ChangeDir`.
void TTapeDrive::GoRoot() { Position({}); }

panels::DirectoryContents TTapeDrive::ReadDirectory(panels::SortMode sortMode, panels::PanelOptions options,
                                                    std::string_view mask) {
    const bool showHidden = app::GetSystemSettings().flags.Has(app::SystemFlag::ShowHidden);
    // The damage flag stays set once raised, so its earlier value is kept to show the message when
    // this listing raises it and not at each reread.
    const bool damagedBefore = catalog_->Damaged();
    TTapeCatalog::Listing listing = catalog_->ListDirectory(panels::MasksEverything(mask) ? "*.*" : mask, showHidden);
    listedFiles_ = listing.files;
    listedBytes_ = listing.bytes;

    TFileRecList files(sortMode);
    files.panelOptions = options;
    const panels::SharedPath owner = panels::SharePath(GetDirectory());
    files.Items().reserve(listing.entries.size() + 1);
    bool unaddressable = false;
    for (TTapeEntry& entry : listing.entries) {
        // A name that a path cannot address would pass for another entry: it is left out, and the user told.
        if (IsDotName(entry.name) || entry.name.find('\\') != std::string::npos) {
            unaddressable = true;
            continue;
        }
        // Only the low byte of the stored attributes is used: 0x0120 becomes 0x20.
        const auto attr = host::FileAttrs::FromBits(static_cast<std::uint8_t>(entry.attr));
        FileRecPtr rec = panels::NewFileRecFromSearch(entry.name, {}, entry.size, entry.time, attr, owner);
        // The entry's position in the catalogue travels in the `lineNo` field. `EditDescription`
        // and `CopyInsideCatalog` read it back from there to find the record, so it must not be
        // replaced by a real line number.
        rec->description = std::make_unique<panels::TDescriptionRef>(
            panels::TDescriptionRef{nullptr, std::move(entry.description), entry.position});
        files.Append(std::move(rec));
    }
    // Sorting and the totals come before the parent entry is inserted, which keeps that entry
    // first in any sort mode and out of the count.
    files.Sort();
    std::string totals = panels::FormatTotalsText(files.Count(), listedFiles_, listedBytes_);
    FileRecPtr up = panels::NewParentRec(owner);
    // The parent entry shows the time of the directory being listed.
    up->time = panels::TFileRecTime::FromPacked(catalog_->DirTime());
    files.Items().insert(files.Items().begin(), std::move(up));
    if ((catalog_->Damaged() && !damagedBefore) || unaddressable) ReportDamage();
    return {.files = std::move(files), .totalsText = std::move(totals), .freeText = GetFreeSpaceText()};
}

void TTapeDrive::ReportDamage() const { ShowWithName(Text::CatalogDamaged, catalogName_); }

// An AVT is opened again, so its header and directory are read afresh from the file; for a TDR the
// base class's work is all that happens.
void TTapeDrive::RefreshFiles(std::string_view path) {
    TDrive::RefreshFiles(path);
    if (!IsAvt()) return;
    ReopenForReading();
}

std::string TTapeDrive::GetFreeSpaceText() const {
    const int speed = ModeOf(catalog_->RecMode()).kbPerSecond;
    // A TDR keeps these figures in its header, and just the low 16 bits of the value read there
    // belong to them.
    const int total =
        catalog_->IsAvt() ? catalog_->TapeSeconds() : catalog_->TdrHeaderValue(tdr::kTapeSeconds) & 0xFFFF;
    const int used = catalog_->IsAvt() ? catalog_->UsedSeconds() : catalog_->TdrHeaderValue(tdr::kUsedSeconds) & 0xFFFF;
    // A tape marked as used beyond its length counts as having no minutes free, not a negative
    // number.
    const std::int64_t minutes = std::max(0, (total - used) / 60);
    // With 10800 seconds in all, 3600 used and 200 KB per second, 120 minutes are free, and 120 *
    // 60 * 200 / 1024 gives 1406 megabytes. Part minutes are dropped before the capacity is worked
    // out.
    return Format(Text::TapeFree, minutes, minutes * 60 * speed / 1024);
}

void TTapeDrive::FillInfoPanel(panels::TInfoLines& lines) {
    const RecordingMode& mode = ModeOf(catalog_->RecMode());
    const std::string file = GetFileName(catalogName_);
    // For an AVT these are the sums of the last `ReadDirectory`, so they cover the listed
    // directory and not the whole tape.
    std::int64_t count = listedFiles_;
    std::int64_t kilobytes = listedBytes_ / 1024;
    if (!IsAvt()) {
        // A TDR gives figures for the whole catalogue: the entries its table has room for by size,
        // and the used seconds turned into kilobytes by the speed.
        count = catalog_->TdrHeaderValue(tdr::kTableSize) / tdr::kEntrySize;
        kilobytes = std::int64_t{catalog_->TdrHeaderValue(tdr::kUsedSeconds) & 0xFFFF} * mode.kbPerSecond;
    }
    std::string contents = GetString(Text::NoFiles);
    if (count > 0) {
        contents = "~" + FormatSize(count) + "~ " + GetString(count == 1 ? Text::File : Text::Files) +
                   GetString(Text::With) + "~" + FormatSize(kilobytes) + "~K " + GetString(Text::Bytes);
    }
    const int tape = catalog_->TapeSeconds();
    const std::int64_t free = std::max(0, (tape - catalog_->UsedSeconds()) / 60);
    // The title leaves out the extension, "TAPE7.AVT" giving "TAPE7"; a name without a dot is
    // shown whole, because `substr` takes everything when `find` finds nothing.
    lines = {.title = GetString(Text::TapeInfoTitle),
             .path = file.substr(0, file.find('.')),
             .contents = std::move(contents),
             .freeSpace = Format(Text::TapeFree, free, free * 60 * mode.kbPerSecond / 1024),
             .totalSpace = Format(Text::TapeLength, tape / 60, std::int64_t{tape} * mode.kbPerSecond / 1024),
             .fileSystem = GetString(Text::TapeSpeedLabel) + GetString(mode.text)};
}

// Returns true in all cases, also when there is nothing to count. The total is stored in the
// record and `sizeCounted` set, so a second call does not walk the directory again.
bool TTapeDrive::CountDirSize(TFileRec& rec) {
    if (rec.sizeCounted || !rec.IsDirectory() || rec.IsParent()) return true;
    const std::string kept = directory;
    // Both ways of counting start from where the catalogue stands, so the drive steps into the
    // directory first. In "GAMES" the record "OLD" leads to "GAMES\OLD"; at the root the name is
    // used alone, without a leading backslash.
    Position(directory.empty() ? rec.longName : directory + "\\" + rec.longName);
    std::int64_t total = 0;
    {
        const BusyScope busy;
        const auto window = ShowMessageWindow(GetString(Text::Working));
        if (IsAvt()) {
            EditEvents events;
            total = TAvtEditor(*catalog_, events).SumSizes(catalog_->DirPos());
        } else {
            total = CountTdrDirSize(*catalog_);
        }
    }
    rec.size = total;
    rec.sizeCounted = true;
    // Without this the drive would stay inside the counted directory while the panel still shows
    // the one above it.
    Position(kept);
    return true;
}

// On failure the user has been told and the reading stream is still in place, so the caller just
// returns. After true, `EndWrite` must follow on every path, or the drive would keep a writable
// stream and an unwritten header.
bool TTapeDrive::BeginWrite() {
    auto writable = std::make_unique<TBufStream>(catalogName_, StreamMode::ReadWrite, kCatalogBuffer);
    if (!writable->Ok()) {
        FileMessageBox(catalogName_);
        return false;
    }
    stream_ = std::move(writable);
    // Replacing `stream_` destroyed the old stream, so the catalogue has to be given the new one
    // before it reads or writes again.
    catalog_->Attach(*stream_);
    return true;
}

void TTapeDrive::EndWrite() {
    // Editing can change the header copy in memory; it reaches the file here and must do so before
    // the stream is closed.
    const bool headerWritten = catalog_->WriteHeader();
    stream_->Flush();
    // `Close` stands first in the condition so that it runs even if the header could not be
    // written.
    if (!stream_->Close() || !headerWritten) ShowWithName(Text::CatalogNotWritten, catalogName_);
    ReopenForReading();
    RereadPanels();
}

void TTapeDrive::ReopenForReading() {
    // A copy is needed because `Position` overwrites `directory`.
    const std::string kept = directory;
    auto stream = std::make_unique<TBufStream>(catalogName_, StreamMode::Read, kCatalogBuffer);
    // The catalogue is turned to the new stream before the old one is destroyed by the assignment
    // below. Where the file cannot be opened, the header is not read again and the earlier figures
    // stay.
    catalog_->Attach(*stream);
    stream_ = std::move(stream);
    if (stream_->Ok()) static_cast<void>(catalog_->Open());
    Position(kept);
}

void TTapeDrive::RereadPanels() {
    // While `AcceptFilesAt` holds rereading back, this just notes that one is due. Called again
    // after the hold is lifted, it clears the note and sends the command.
    rereadHeld_ = holdReread_;
    if (!holdReread_) MessageAllViews(EventKind::Command, Cmd::Reread);
}

void TTapeDrive::EditDescription(TFileRec& rec) {
    if (rec.IsParent() || !rec.description) return;
    std::string text = rec.description->text;
    if (InputBoxWide(GetString(Text::DescriptionTitle), GetString(Text::DescriptionLabel), text, kDescriptionLimit,
                     kDescriptionHistory) != Cmd::Ok) {
        return;
    }
    if (!BeginWrite()) return;
    // The position was put into `lineNo` by `ReadDirectory` and tells which record to change.
    const auto position = static_cast<std::uint32_t>(rec.description->lineNo);
    bool written = false;
    if (IsAvt()) {
        EditEvents events;
        written = TAvtEditor(*catalog_, events).SetDescription(position, text);
    } else {
        // The TDR routine is given the old text along with the new one, which is why the input box
        // worked on a copy.
        written = SetTdrDescription(*catalog_, position, rec.description->text, text);
    }
    if (!written) ShowWithName(Text::CatalogNotWritten, catalogName_);
    // Runs after a failed change too, since the drive must go back to its reading stream.
    EndWrite();
}

// Sorts the copy by its target: a place in this catalogue is edited in directly, a plain DOS
// directory gets a restore job, and other targets are refused.
void TTapeDrive::CopyFiles(const TFileRecList& given, TView* panel, bool move) {
    TFileRecList files;
    for (const FileRecPtr& rec : given) {
        if (rec && !rec->IsParent()) files.Append(rec);
    }
    if (files.Empty()) return;
    TView* source = panel ? panel : (owner ? &owner->PanelView() : nullptr);
    // A target that has already been preset is kept; the other panel is just the fallback.
    if (panels::CopyPreset& preset = panels::GetCopyPreset(); preset.target.empty()) {
        preset.target = OtherPanelDirectory(PanelOf(source));
    }
    const std::optional<fileops::CopyPlan> plan =
        fileops::CopyDialog({files, source, move}, fileops::SpecialTargets::NotServed);
    if (!plan) return;
    // With the separator at its end, the catalogue's root itself also matches the prefix test
    // below.
    const std::string target = WithSeparator(plan->targetDir);

    if (const std::string own = RootPath(); target.starts_with(own)) {
        if (!IsAvt()) return ShowInformation(Text::TdrCannotChange);
        return CopyInsideCatalog(files, "\\" + target.substr(own.size()), plan->mask, move);
    }
    // A second colon means a place inside some other catalogue. Moving is refused because a
    // restore job reads from the tape and does not take the files off it.
    if (plan->kind == fileops::TargetKind::Device || move || std::ranges::count(target, ':') > 1) {
        return ShowError(Text::TapeCopyRefused);
    }
    if (catalog_->RecMode() == 0) return ShowError(Text::NoTape);
    if (!IsPlainDosPath(target)) return ShowError(Text::TapeCopyRefused);
    WriteRestoreJob(files, target, plan->mask);
    RereadPanels();
}

// The names in the job are relative to `directory`, so the drive must still stand where the files
// were listed.
void TTapeDrive::WriteRestoreJob(const TFileRecList& files, std::string_view target, std::string_view mask) {
    const std::vector<TapeJobEntry> entries = JobEntries(files);
    const TapeJobPlan plan = PlanRestoreJob(directory, entries, target, mask);
    // The tape program restores a directory into one that is there; one that is there already is fine.
    for (const std::string& dir : plan.directoriesToMake) static_cast<void>(MkDirEx(dir));
    WriteJob(catalogName_, TapeJob::Restore, plan);
}

void TTapeDrive::CopyInsideCatalog(const TFileRecList& files, std::string_view target, std::string_view mask,
                                   bool move) {
    std::string dir = WithoutSeparator(target);
    std::string nameMask(mask);
    // A plain name that is a directory of the catalogue is where the entries go, as on a disk.
    if (!HasWildcards(nameMask) && !nameMask.empty()) {
        const std::string kept = directory;
        const std::string candidate = MakePath(dir, nameMask);
        catalog_->SeekDirectory(candidate);
        // The seek stops at the deepest directory that exists, so the two paths agree only if the
        // whole candidate is there. With just GAMES present, "\GAMES\OLD" leads to "\GAMES", the
        // paths differ, and OLD remains the new name for the copy.
        if (UpStrCopy("\\" + catalog_->Directory()) == UpStrCopy(candidate)) {
            dir = candidate;
            nameMask = "*.*";
        }
        // The test above moved the catalogue. The names in `files` belong to the directory kept,
        // so it has to be restored before editing.
        Position(kept);
    }
    if (nameMask.empty()) nameMask = "*.*";
    std::vector<TTapeEntry> entries;
    for (const FileRecPtr& rec : files) {
        TTapeEntry entry;
        entry.name = rec->longName;
        entry.isDirectory = rec->IsDirectory();
        // An entry without a description reference gets position 0, which names no record.
        entry.position = rec->description ? static_cast<std::uint32_t>(rec->description->lineNo) : 0;
        entries.push_back(std::move(entry));
    }
    if (!BeginWrite()) return;
    {
        const BusyScope busy;
        const auto window = ShowMessageWindow(GetString(Text::Working));
        EditEvents events;
        // An empty directory stands for the root and is passed as "\".
        TAvtEditor(*catalog_, events).CopyInside(entries, dir.empty() ? "\\" : dir, nameMask, move);
    }
    if (catalog_->Damaged()) ReportDamage();
    EndWrite();
}

// With a recording mode set, the files go into a backup job. Without one an AVT takes them as
// entries, and a TDR refuses them. Files from another tape drive are passed over without a
// message.
void TTapeDrive::AcceptFiles(const TFileRecList& files, TView* panel, bool move) {
    panels::TFilePanel* source = PanelOf(panel);
    if (!source || source->Kind() == panels::DriveKind::Tape) return;
    const std::string sourceDir = source->Drive().GetDirectory();
    if (move || !IsPlainDosPath(sourceDir)) return ShowError(Text::TapeCopyRefused);
    if (catalog_->RecMode() != 0) {
        WriteBackupJob(files, sourceDir);
    } else if (!IsAvt()) {
        ShowInformation(Text::NoTape);
        return ShowInformation(Text::TdrCannotChange);
    } else {
        AddFromDisk(files, sourceDir);
    }
    RereadPanels();
}

void TTapeDrive::AcceptFilesAt(std::string_view inside, const TFileRecList& files, TView* panel, bool move) {
    const std::string kept = directory;
    // The panels read again once the drive stands where it was: this one would show the other directory.
    holdReread_ = true;
    Position(inside);
    AcceptFiles(files, panel, move);
    Position(kept);
    holdReread_ = false;
    // Set when the work inside asked for a reread; a refusal before that point leaves the panels
    // alone.
    if (rereadHeld_) RereadPanels();
}

void TTapeDrive::WriteBackupJob(const TFileRecList& files, std::string_view sourceDir) {
    // `directory` is where the files go on the tape, so `AcceptFilesAt` positions the drive before
    // this is reached.
    WriteJob(catalogName_, TapeJob::Backup, PlanBackupJob(sourceDir, directory, JobEntries(files)));
}

void TTapeDrive::AddFromDisk(const TFileRecList& files, std::string_view sourceDir) {
    std::vector<AvtDiskEntry> selected;
    for (const FileRecPtr& rec : files) {
        if (rec && !rec->IsParent()) selected.push_back({rec->longName, DiskEntry(*rec)});
    }
    // A link to a directory is added as a directory, but nothing is read through it.
    std::unordered_set<std::string> links;
    for (const FileRecPtr& rec : files) {
        if (rec && rec->IsDirectory() && rec->kind == host::FileKind::Link) links.insert(rec->longName);
    }
    const std::string from(sourceDir);
    // Lists one directory of the disk for the editor, `below` being its path under `sourceDir`. It
    // refers to `links` and `from` in this method and so must not be kept after it returns.
    const AvtDiskLister list = [&](std::string_view below) {
        std::vector<AvtDiskEntry> found;
        // An empty list makes a link an empty directory in the catalogue, and a link that points
        // back to a directory above it cannot send the walk round in circles.
        if (links.contains(std::string(below))) return found;
        panels::ScannedDirectory scan = panels::ScanDirectory(MakePath(from, below), "*.*", panels::SortMode::Unsorted);
        // Must come before the loop, because `DiskEntry` copies the description text out of each
        // record.
        if (!scan.descriptionFile.empty()) panels::AttachDescriptions(scan.files, scan.descriptionFile);
        for (const FileRecPtr& rec : scan.files) {
            if (rec->IsParent()) continue;
            const std::string path = below.empty() ? rec->longName : std::string(below) + "\\" + rec->longName;
            // Links found on the way down are noted under their path, such as "GAMES\OLD", so that
            // a later call for that path finds them in the set.
            if (rec->IsDirectory() && rec->kind == host::FileKind::Link) links.insert(path);
            found.push_back({rec->longName, DiskEntry(*rec)});
        }
        return found;
    };
    if (!BeginWrite()) return;
    {
        const BusyScope busy;
        const auto window = ShowMessageWindow(GetString(Text::Working));
        EditEvents events;
        TAvtEditor(*catalog_, events).AddFromDisk(selected, list);
    }
    if (catalog_->Damaged()) ReportDamage();
    EndWrite();
}

// Asks once for a single entry and twice for several; an answer other than `Yes` leaves the
// catalogue unopened for writing.
void TTapeDrive::EraseFiles(const TFileRecList& given) {
    if (!IsAvt()) return ShowInformation(Text::TdrCannotChange);
    TFileRecList files;
    for (const FileRecPtr& rec : given) {
        if (rec && !rec->IsParent()) files.Append(rec);
    }
    if (files.Empty()) return;
    const TFileRec& first = *files.At(0);
    const CommandId answer =
        files.Count() == 1
            ? MessageBoxStr("%s%s ?",
                            {GetString(first.IsDirectory() ? Text::EraseDirectoryQuestion : Text::EraseFileQuestion),
                             FormatNameColumn(first.longName, kQuestionNameWidth)},
                            kConfirmationBox)
            : MessageBoxId(Text::EraseSelectedQuestion, {}, kConfirmationBox);
    if (answer != Cmd::Yes) return;
    if (files.Count() > 1 &&
        MessageBoxStr("%s%d %s ?", {GetString(Text::ReallyEraseQuestion), files.Count(), GetString(Text::Files)},
                      kConfirmationBox) != Cmd::Yes) {
        return;
    }
    if (!BeginWrite()) return;
    {
        const BusyScope busy;
        const auto window = ShowMessageWindow(GetString(Text::Working));
        EditEvents events;
        // One editor serves the whole selection, so an answer that covers all directories can hold
        // for the entries after it, while the next erase command starts with the question open
        // again.
        TAvtEditor editor(*catalog_, events);
        editor.confirmNonEmpty = app::ConfirmOptions().Has(app::ConfirmOption::EraseNonEmptyDirectory);
        editor.dirYesToAll = false;
        for (const FileRecPtr& rec : files) {
            // A failure is reported and the loop goes on with the next entry. The bare name is
            // enough, as the editor works from the directory the catalogue stands on.
            if (!editor.DeletePath(rec->longName)) {
                ShowWithName(rec->IsDirectory() ? Text::CannotEraseDirectory : Text::CannotEraseFile, rec->longName);
            }
        }
    }
    if (catalog_->Damaged()) ReportDamage();
    EndWrite();
}

// Returns the path of the first directory made, or an empty string if none was made or the dialog
// was cancelled.
std::string TTapeDrive::MakeDirectory() {
    if (LowMemory()) return {};
    if (!IsAvt()) {
        ShowInformation(Text::TdrCannotChange);
        return {};
    }
    Dlg::MakeDirectoryData data;
    const CommandId answer = ExecResource(Dlg::MakeDirectory, data);
    // The dialog's answer also chooses the letter case: `Yes` makes the names upper case, `No`
    // lower case, and `Ok` leaves them as typed.
    if (answer == Cmd::Yes) UpStr(data.names);
    if (answer == Cmd::No) LowStr(data.names);
    if (answer != Cmd::Ok && answer != Cmd::Yes && answer != Cmd::No) return {};
    const std::vector<std::string> names = panels::SplitDirectoryList(TrimCopy(data.names));
    // The empty list is tested first, so that the catalogue is not opened for writing with nothing
    // to do.
    if (names.empty() || !BeginWrite()) return {};
    std::string made;
    {
        EditEvents events;
        TAvtEditor editor(*catalog_, events);
        for (const std::string& each : names) {
            std::string name = TrimCopy(each);
            if (name.empty()) continue;
            // The name goes to the editor as a directory path: "TOOLS" becomes "TOOLS\".
            if (!name.ends_with('\\')) name += '\\';
            editor.AddEntry(name, {.isDirectory = true});
            if (made.empty() && !editor.MadeDirName().empty()) made = MakePath(GetDirText(), editor.MadeDirName());
        }
    }
    EndWrite();
    return made;
}

void TTapeDrive::HandleCommand(CommandId command, const TFileRecList*) {
    if (command != Cmd::FindFiles) return;
    const std::optional<TapeFindChoice> choice = FindInTapeCatalogs(CatalogName(), Catalog(), directory);
    // The switch comes first, because `inside` is a path in the chosen catalogue. If it fails,
    // this drive may already be gone, so nothing here may touch its members afterwards.
    if (choice && SwitchCatalog(choice->catalog)) ShowEntry(choice->inside, choice->name);
}

void TTapeDrive::SetViewMode(int mode) {
    const int before = prevViewMode;
    TDrive::SetViewMode(mode);
    // Puts back the earlier mode, whatever the base call stored there.
    prevViewMode = before;
}

// The other catalogue is looked for beside the current one, in the same directory. On success the
// drive stands at its root, and the caller chooses the place inside.
bool TTapeDrive::SwitchCatalog(std::string_view fileName) {
    // Names on a host drive are case-exact: "tape7.avt" is another catalogue than "TAPE7.AVT".
    if (fileName == GetFileName(catalogName_)) return true;
    const std::string other = MakePath(GetDirPart(catalogName_), fileName);
    if (OpenCatalog(other) != OpenError::None) {
        // This drive is left for the one before it.
        directory.clear();
        // With `directory` cleared, `GoUpDir` takes its branch for the root and leaves the
        // catalogue. That can destroy this drive, so no member may be used after the call.
        static_cast<void>(GoUpDir());
        return false;
    }
    catalogName_ = other;
    // The flag belonged to the former file; left set, it would have `ReleaseFiles` erase a
    // catalogue that is not a temporary copy.
    tempCatalog_ = false;
    directory.clear();
    return true;
}

void TTapeDrive::ShowEntry(std::string_view inside, std::string_view name) {
    Position(inside);
    Remember();
    panels::TFilePanel* panel = owner ? PanelOf(&owner->PanelView()) : nullptr;
    // Without a panel the drive is still positioned and the place remembered; there is just
    // nothing to redraw.
    if (!panel) return;
    {
        // The lock covers the reading alone and ends with the block, before the name is focused in
        // the new list and the panel drawn.
        const panels::UpdateLock lock(panel);
        panel->ReadDirectory();
    }
    panels::FocusName(*panel, name);
    panel->DrawAll();
}

// True means the target belonged to an open tape drive and the files were handed to it, even if
// that drive then refused them. False leaves the copy to the caller.
bool CopyToTapeCatalog(std::string_view target, const TFileRecList& files, bool move, TView* sourcePanel) {
    panels::TFilePanel* source = PanelOf(sourcePanel);
    if (!source || source->Kind() == panels::DriveKind::Tape || TapeDrives().empty()) return false;
    if (!ParseTapeTarget(target)) return false;
    // The catalogue's own root names it exactly, whatever the case of its file's extension.
    for (TTapeDrive* tape : TapeDrives()) {
        const std::string root = TapeDirectoryPath(tape->CatalogName(), tape->IsAvt(), {});
        if (target != WithoutSeparator(root) && !target.starts_with(root)) continue;
        // A target without the closing separator is shorter than the root, and `substr` throws for
        // a start beyond the end. `min` keeps the start in range, so `inside` is empty and the
        // root is used.
        const std::string_view inside = target.substr(std::min(target.size(), root.size()));
        tape->AcceptFilesAt(inside.empty() ? "\\" : inside, files, sourcePanel, move);
        return true;
    }
    return false;
}

// Null without a message means the path does not name a catalogue by its extension; for a
// catalogue that could not be opened, the reason is shown before null is returned.
std::unique_ptr<panels::TDrive> OpenTapeCatalog(std::string_view path, int mode) {
    if (!IsCatalogFile(SplitCatalogPath(path).catalogName)) return nullptr;
    TTapeDrive::OpenError why = TTapeDrive::OpenError::None;
    std::unique_ptr<TTapeDrive> drive = TTapeDrive::Open(path, mode, &why);
    const std::string name = SplitCatalogPath(path).catalogName;
    switch (why) {
        case TTapeDrive::OpenError::None: break;
        case TTapeDrive::OpenError::CannotOpen:
            ShowError(Text::CannotOpenToView, FitName(name, kQuestionNameWidth));
            break;
        case TTapeDrive::OpenError::Truncated: ShowWithName(Text::CatalogTruncated, name); break;
        case TTapeDrive::OpenError::TooLarge: ShowWithName(Text::CatalogTooLarge, name); break;
    }
    return drive;
}

}  // namespace archives
