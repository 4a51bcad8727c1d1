/*
 * Shows the other computer's drives as panel drives and carries out the panel commands on them:
 * reading, copying, erasing, viewing and making directories. A `TLinkDrive` keeps its place as a
 * plain path such as C:\A and puts LINK: before it wherever a path is shown or panels are told to
 * read again. Work on the other computer goes through a `LinkOperation`, whose client sends the
 * requests, and most commands first check for a session and then wait for the connection.
 * `LinkDrives` serves the rest of the program: the letters on offer, new drives and copies towards
 * the other computer.
 */
#include "comm/link/link_drive.h"

#include <algorithm>

#include "app/directories.h"
#include "app/settings/confirmations.h"
#include "comm/link/link_window.h"
#include "core/files/drive_settings.h"
#include "core/files/paths.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "fileops/copy/copy_dialog.h"
#include "fileops/copy/copy_files.h"
#include "fileops/erase/erase_files.h"
#include "fileops/job/failure_text.h"
#include "panels/drives/directory_scan.h"
#include "panels/info/info_lines.h"
#include "panels/records/file_rec.h"
#include "panels/tree/make_directories.h"
#include "resources/app/commands.h"
#include "resources/comm/link.h"
#include "resources/fileops/erase.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "resources/tui/commands.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"

namespace comm {

using namespace tui;
using panels::FileRecPtr;
using panels::TFileRecList;

namespace {

constexpr std::string_view kLinkPrefix = "LINK:";
constexpr BoxStyle kEraseQuestion{BoxKind::Confirmation, kYesNoAllCancel};

// What becomes of one entry of an erase on the other computer.
enum class EraseChoice : std::uint8_t { Erase, Pass, Stop };
// The length of a root such as "C:\". Paths are not shortened below it, so a drive always keeps
// its letter, colon and separator.
constexpr std::size_t kRootLength = 3;

std::string Join(std::string_view dir, std::string_view name) {
    std::string s(dir);
    if (s.empty() || s.back() != '\\') s += '\\';
    return s + std::string(name);
}

// Strips trailing separators, spaces and dots in any mix, so that one directory has one spelling:
// "C:\A\. " becomes "C:\A", while "C:\" stays.
std::string WithoutSeparator(std::string dir) {
    while (dir.size() > kRootLength &&
           (dir.back() == '\\' || dir.back() == '/' || dir.back() == ' ' || dir.back() == '.'))
        dir.pop_back();
    return dir;
}

std::string Formatted(std::string format, std::string_view arg) {
    if (const auto at = format.find("%s"); at != std::string::npos) format.replace(at, 2, arg);
    return format;
}

// The drive mask of the present connection, shared by all callers. 0 means not known yet.
std::uint32_t& CachedMask() {
    static std::uint32_t mask = 0;
    return mask;
}

// An abort by the user needs no message, so Aborted is shown only when `op` says that the time ran
// out. A failure with status 0 shows nothing.
void ShowFailure(const LinkCopyResult& r, const LinkOperation* op = nullptr) {
    if (r.outcome == LinkOutcome::Aborted && op && op->TimedOut())
        MessageBoxId(Text::LinkPeerSilent, {fileops::ShownName(r.name)}, kErrorBox);
    if (r.outcome == LinkOutcome::Failed && r.status != 0)
        MessageBoxId(Text::LinkFailed,
                     {std::to_string(r.status), r.name, fileops::ReasonText(static_cast<host::DosError>(r.status))},
                     kErrorBox);
}

// Tells only that a session exists. Whether the link is up is settled later by
// `WaitForConnection`.
bool LinkReady() {
    if (ActiveLinkSession()) return true;
    MessageBoxId(Text::LinkNotOpen, {}, kInformationBox);
    return false;
}

// The copy dialog's choice for targets that exist, as a copy between drives applies it. Appending and a new name
// are not done over the link: those files are skipped.
// The question names a target on the other computer as LINK: does, or it would read as this computer's file.
enum class TargetSide : std::uint8_t { Here, OtherComputer };

LinkExistingPolicy ExistingPolicy(fileops::CopyMode mode, TargetSide side) {
    using fileops::CopyMode;
    // The lambda is mutable because an answer "for all" overwrites its own copy of `mode`: after
    // Overwrite for all, later files are replaced without a question. A new policy is made for
    // each copy, so the answer does not outlast it.
    return [mode, side](const LinkExistingFile& f) mutable {
        CopyMode chosen = mode;
        if (chosen == CopyMode::Ask) {
            using Choice = fileops::OverwriteAnswer::Choice;
            const std::string target =
                side == TargetSide::OtherComputer ? std::string(kLinkPrefix) + f.target : f.target;
            const fileops::OverwriteAnswer answer = fileops::AskOverwriteQuestion(
                {f.source, target, f.sourceTime, f.sourceSize, f.targetTime, f.targetSize});
            // Cancel ends the whole copy and not just this file, since Stop comes back from the
            // client as Aborted.
            if (answer.choice == Choice::Cancel) return LinkExisting::Stop;
            chosen = answer.choice == Choice::Overwrite ? CopyMode::Overwrite : CopyMode::Skip;
            if (answer.forAll) mode = chosen;
        }
        if (chosen == CopyMode::Overwrite) return LinkExisting::Replace;
        if (chosen == CopyMode::Newer)
            return f.sourceTime > f.targetTime ? LinkExisting::Replace : LinkExisting::SkipNotNewer;
        return LinkExisting::Skip;
    };
}

std::string TargetName(std::string_view name, std::string_view mask) {
    if (mask.empty() || mask == fileops::kSameNames) return std::string(name);
    return core::WildRenameTarget(name, mask);
}

}  // namespace

TLinkDrive::TLinkDrive(char letter, panels::DriveOwner* panel, int mode) : TDrive(app::DriveKind::Link, panel, mode) {
    // A new drive starts at its root: the letter C gives "C:\".
    directory = std::string(1, letter) + ":\\";
}

TLinkDrive::TLinkDrive(core::TStream& stream) : TDrive(stream) { kind = app::DriveKind::Link; }

// Changes only the path kept here and asks the other computer nothing. A directory that does not
// exist there shows up when it is read.
host::Status TLinkDrive::ChangeDir(std::string_view path) {
    // A path of one zero character is accepted and changes nothing. The length is given because
    // the literal would otherwise read as empty.
    if (path == std::string_view("\0", 1)) return {};
    if (path == "..") {
        if (directory.size() <= kRootLength) return {};
        const auto at = directory.rfind('\\');
        // "C:\A" has its last separator at 2 and gives "C:\"; "C:\A\B" has it at 4 and gives
        // "C:\A".
        directory = at < kRootLength ? directory.substr(0, kRootLength) : directory.substr(0, at);
        return {};
    }
    std::string p(path);
    if (p.starts_with(kLinkPrefix)) p.erase(0, kLinkPrefix.size());
    // A path with a drive letter replaces the whole directory, and "D:" alone becomes "D:\".
    // Anything else is one step down and must pass `IsSafePeerName`; if it does not, the directory
    // stays unchanged.
    if (p.size() >= 2 && p[1] == ':')
        directory = WithoutSeparator(p.size() == 2 ? p + "\\" : p);
    else if (IsSafePeerName(p))
        directory = Join(directory, p);
    else
        return host::DosError::PathNotFound;
    return {};
}

std::string TLinkDrive::GetDirText() const { return std::string(kLinkPrefix) + directory; }
std::string TLinkDrive::GetDirectory() const { return std::string(kLinkPrefix) + directory; }

// The name is taken before `ChangeDir` cuts it off: from "C:\A\B" the result is "B" and the drive
// stands at "C:\A". At a root the result is empty.
std::string TLinkDrive::GoUpDir() {
    if (directory.size() <= kRootLength) return {};
    const std::string name = directory.substr(directory.rfind('\\') + 1);
    (void)ChangeDir("..");
    return name;
}

void TLinkDrive::GoRoot() { directory = directory.substr(0, kRootLength); }

// Nothing is read again here; the call is handed on to the drive in `prev`, if there is one.
void TLinkDrive::RefreshFiles(std::string_view path) {
    if (prev) prev->RefreshFiles(path);
}

panels::DirectoryContents TLinkDrive::ReadDirectory(panels::SortMode sortMode, panels::PanelOptions options,
                                                    std::string_view mask) {
    panels::DirectoryContents contents{.files = TFileRecList(sortMode)};
    contents.files.panelOptions = options;
    const panels::SharedPath owner = panels::SharePath(GetDirectory());
    const std::string drive = directory.substr(0, 2);
    // The parent entry goes in before the other computer is asked, so a directory that cannot be
    // read still offers the way up.
    if (directory.size() > kRootLength) contents.files.Append(panels::NewParentRec(owner));
    std::optional<LinkListing> listing;
    // Cleared before the request, so that a read that fails does not keep the mark of an earlier
    // listing.
    incomplete = false;
    if (ActiveLinkSession()) {
        LinkOperation op(GetString(Text::LinkTitle), LinkOperation::Shown::Quiet);
        if (op.WaitForConnection()) listing = op.Client().List(directory, mask.empty() ? "*.*" : mask);
    }
    // A drive or directory that the other computer cannot read answers with free space FFFFFFFFh and no entries.
    if (!listing || listing->freeKB == kLinkFreeUnknown) {
        contents.freeText = Formatted(GetString(Text::LinkNoDrive), drive);
        contents.status = host::DosError::NotReady;
        return contents;
    }
    std::int64_t files = 0, bytes = 0;
    for (const LinkListEntry& e : listing->entries) {
        // A name that a path cannot address would stand for another file.
        if (!IsSafePeerName(e.name)) continue;
        const auto attr = host::FileAttrs::FromBits(e.attr);
        // Hidden entries follow this computer's setting, as in its own panels.
        if (attr.Has(host::FileAttr::Hidden) && !core::GetDriveSettings().showHidden) continue;
        contents.files.Append(panels::NewFileRecFromSearch(e.name, {}, e.size, e.time, attr, owner));
        // The totals cover the files that the panel shows: directories do not count, nor do the
        // entries passed over above.
        if (!(e.attr & kLinkAttrDirectory)) {
            ++files;
            bytes += e.size;
        }
    }
    contents.files.Sort();
    contents.totalsText = panels::FormatTotalsText(contents.files.Count(), files, bytes);
    // The other computer sends no more than one message holds. The row that names its drive says so in place of the
    // free space, so a panel never passes for the whole directory.
    incomplete = !listing->complete;
    // A cut listing names the number of entries received, hidden ones included. The free space is
    // widened to 64 bits before it is multiplied: 8,388,608 KB are 8,589,934,592 bytes, too many
    // for 32.
    contents.freeText = incomplete ? Formatted(GetString(Text::LinkListingCut),
                                               core::FormatLongSize(static_cast<std::int64_t>(listing->entries.size())))
                                   : "~" + core::FormatLongSize(static_cast<std::int64_t>(listing->freeKB) * 1024) +
                                         GetString(Text::BytesFreeOn) + drive;
    return contents;
}

// Does not wait for the connection itself, as `DriveInfo` waits for a link that is not up yet.
// Without a session or an answer, `lines` stays as the caller gave it.
void TLinkDrive::FillInfoPanel(panels::TInfoLines& lines) {
    if (!ActiveLinkSession()) return;
    LinkOperation op(GetString(Text::LinkTitle), LinkOperation::Shown::Quiet);
    auto info = op.Client().DriveInfo(directory);
    if (!info) return;
    lines = LinkInfoLines(directory, GetDirectory(), *info);
}

panels::TInfoLines LinkInfoLines(std::string_view directory, std::string shown, const LinkDriveInfo& info) {
    panels::TInfoLines lines{.title = GetString(Text::LinkInfoHeading), .path = std::move(shown)};
    lines.contents = "~" + core::FormatLongSize(info.entries) + "~ / ~" + core::FormatLongSize(info.bytes) + "~";
    lines.freeSpace = "~" + core::FormatLongSize(static_cast<std::int64_t>(info.freeKB) * 1024) + "~";
    lines.totalSpace = "~" + core::FormatLongSize(static_cast<std::int64_t>(info.sizeKB) * 1024) + "~";
    // The label is text from the other computer, so it passes through `Literal`; the numbers above
    // are put between "~" marks on purpose.
    lines.volumeLabel = std::string(directory.substr(0, 2)) + " " + tui::Literal(info.label);
    return lines;
}

void TLinkDrive::CopyFiles(const TFileRecList& given, TView* panel, bool /*move*/) {
    TFileRecList files;
    for (const FileRecPtr& rec : given)
        if (rec && !rec->IsParent()) files.Append(rec);
    if (files.Empty() || !LinkReady()) return;
    // A move only copies: nothing is erased on the other computer.
    if (!panel && owner) panel = &owner->PanelView();
    const auto plan = fileops::CopyDialog({files, panel, false}, fileops::SpecialTargets::NotServed);
    // A target on the link itself is turned down, because this copy writes through local paths.
    if (!plan || plan->targetDir.empty() || plan->targetDir.find(kLinkPrefix) != std::string::npos) return;
    LinkOperation op(GetString(Text::LinkCopyFromTitle));
    if (!op.WaitForConnection()) return;
    op.Client().SetExistingPolicy(ExistingPolicy(plan->mode, TargetSide::Here));
    for (const FileRecPtr& rec : files) {
        const std::string remote = Join(directory, rec->longName);
        const std::string local = Join(plan->targetDir, TargetName(rec->longName, plan->mask));
        const LinkCopyResult r =
            rec->IsDirectory() ? op.Client().DownloadTree(remote, local) : op.Client().Download(remote, local);
        // The first failure or abort ends the copy. Files copied before it stay, and the target's
        // panels are read again in either case.
        if (!r) {
            ShowFailure(r, &op);
            break;
        }
        // A file that the policy skipped gets this command too, since the client reports it as
        // Done.
        if (panel) SendCommand(panel, Cmd::FileDone, rec.get());
    }
    panels::RereadPanelsForPath(plan->targetDir);
}

void TLinkDrive::EraseFiles(const TFileRecList& given) {
    TFileRecList files;
    for (const FileRecPtr& rec : given)
        if (rec && !rec->IsParent()) files.Append(rec);
    if (files.Empty() || !LinkReady() || !fileops::ConfirmErase(files)) return;
    LinkOperation op(GetString(Text::LinkEraseTitle));
    if (!op.WaitForConnection()) return;
    bool eraseAll = false;
    // A directory goes with all it holds, and a read-only file is asked about as the confirmations say.
    const auto choose = [&eraseAll](const panels::TFileRec& rec) {
        if (eraseAll) return EraseChoice::Erase;
        const bool readOnly = rec.attr.Has(host::FileAttr::ReadOnly);
        // A plain file needs no question of its own, as `ConfirmErase` has already asked about the
        // whole list.
        if (!rec.IsDirectory() && !(readOnly && app::ConfirmOptions().Has(app::ConfirmOption::EraseReadOnly)))
            return EraseChoice::Erase;
        const CommandId answer =
            rec.IsDirectory()
                ? MessageBoxId(Text::LinkEraseQuestion, {fileops::ShownName(rec.longName)}, kEraseQuestion)
                : MessageBoxStr("%s",
                                {std::string(fileops::kCentred) + GetString(Text::FileNoun) + " \"" +
                                 fileops::ShownName(rec.longName) + "\"" + GetString(Text::IsReadOnlyQuestion)},
                                kEraseQuestion);
        // Ok is the answer for all the rest: it covers later directories and read-only files
        // alike. An answer other than Ok, Yes or No stops the erasing.
        if (answer == Cmd::Ok) eraseAll = true;
        if (answer == Cmd::Ok || answer == Cmd::Yes) return EraseChoice::Erase;
        return answer == Cmd::No ? EraseChoice::Pass : EraseChoice::Stop;
    };
    for (const FileRecPtr& rec : files) {
        const EraseChoice choice = choose(*rec);
        if (choice == EraseChoice::Stop) break;
        if (choice == EraseChoice::Pass) continue;
        // A question may have stood open for long, so the time-out starts afresh before the
        // request.
        op.Active();
        const std::string path = Join(directory, rec->longName);
        op.Stage(LinkStage::Erasing, rec->longName);
        const LinkCopyResult r = rec->IsDirectory() ? op.Client().RemoveTree(path) : op.Client().Erase(path);
        // After a failure the next entry is still tried; the client has already passed the peer's
        // error to the operation. Only an abort ends the loop.
        if (r.outcome == LinkOutcome::Aborted) break;
    }
    panels::RereadPanelsForPath(GetDirectory());
}

void TLinkDrive::OpenFile(const panels::TFileRec& rec, CommandId command) {
    // Only viewing works on a copy; what an editor or a program changed would stay on this computer.
    const bool view = command == Cmd::ViewFile || command == Cmd::ViewFileAlternative ||
                      command == Cmd::ViewFileAsText || command == Cmd::ViewFileAsHex;
    // The name also becomes a file name in the local temporary directory, hence the check on it.
    if (!view || rec.IsDirectory() || !IsSafePeerName(rec.longName) || !LinkReady()) return;
    const std::string local = Join(app::TempDirectory(), rec.longName);
    LinkCopyResult r;
    {
        // The operation ends with this block, before the viewer starts or a message is shown. It
        // sets no policy for existing targets, so an earlier copy of that name is replaced without
        // a question.
        LinkOperation op(GetString(Text::LinkCopyFromTitle));
        if (!op.WaitForConnection()) return;
        r = op.Client().Download(Join(directory, rec.longName), local);
    }
    if (!r) return ShowFailure(r);
    SendCommand(Application(), command, local);
}

std::string TLinkDrive::MakeDirectory() {
    if (!LinkReady()) return {};
    std::string name;
    if (InputBox(GetString(Text::LinkMakeDirTitle), GetString(Text::LinkMakeDirLabel), name, 255) != Cmd::Ok) return {};
    name = core::TrimCopy(name);
    if (name.empty()) return {};
    LinkOperation op(GetString(Text::LinkMakeDirTitle), LinkOperation::Shown::Quiet);
    if (!op.WaitForConnection()) return {};
    op.Client().MakeDirectory(directory, name);
    // The request has no answer; one that the other side has served comes before any later one.
    (void)op.Client().IsDirectory(directory);
    panels::RereadPanelsForPath(GetDirectory());
    // The cursor goes to the first name made, or to the first level of it that is new here.
    const std::vector<std::string> items = panels::SplitDirectoryList(name);
    if (items.empty()) return {};
    const std::string& first = items.front();
    if (first.size() >= 2 && first[1] == ':') return std::string(kLinkPrefix) + first;
    // For "sub\deep" typed in C:\A the result is "LINK:C:\A\sub", as only the first level can be
    // an entry of this panel. An empty result means that nothing was asked for.
    return Join(GetDirectory(), first.substr(0, first.find_first_of("\\/")));
}

std::string LinkDrives::GetLinkDriveSet() {
    LinkSession* session = ActiveLinkSession();
    if (!session || !session->Packets().IsConnected()) {
        // Forgotten as soon as the link is down, so the next connection asks for its own drives.
        CachedMask() = 0;
        return {};
    }
    if (CachedMask() == 0) {
        LinkOperation op(GetString(Text::LinkTitle), LinkOperation::Shown::Quiet);
        // No answer leaves 0, and the next call asks again.
        CachedMask() = op.Client().DriveMask().value_or(0);
    }
    std::string letters;
    for (char l = 'A'; l <= 'Z'; ++l)
        if (CachedMask() & (1u << (25 - (l - 'A')))) letters += l;
    return letters;
}

std::unique_ptr<panels::TDrive> LinkDrives::NewLinkDrive(char letter, panels::DriveOwner* panel, int mode) {
    // Needs a session but does not check the letter against the drive set; a drive that is not
    // there shows up when it is read.
    if (!ActiveLinkSession()) return nullptr;
    return std::make_unique<TLinkDrive>(letter, panel, mode);
}

void LinkDrives::CopyFilesOverLink(const panels::CopyRequest& request, std::string_view dir, std::string_view mask,
                                   fileops::CopyMode mode) {
    if (request.files.Empty() || !LinkReady()) return;
    LinkOperation op(GetString(Text::LinkCopyToTitle));
    if (!op.WaitForConnection()) return;
    op.Client().SetExistingPolicy(ExistingPolicy(mode, TargetSide::OtherComputer));
    std::string target(dir);
    std::string newName;
    // `dir` is expected without LINK:, starting with its drive letter. Other forms are turned down
    // before anything is sent.
    if (target.size() < 2 || target[1] != ':') return ShowFailure({LinkOutcome::Failed, 3, target});
    // A mask, a closing separator or a bare root already says that the target is a directory,
    // which saves the question.
    if (mask.empty() && target.size() > kRootLength && target.back() != '\\') {
        // A plain name: an existing directory takes the files, anything else is the new name of the one file.
        auto isDir = op.Client().IsDirectory(target);
        if (!isDir) return;
        if (!*isDir) {
            // If "C:\A\new" is no directory, its last separator is at 4: the new name is "new" and
            // the target becomes "C:\A\". For "C:\new" the separator is at 2 and the root "C:\" is
            // left.
            const auto at = target.rfind('\\');
            newName = target.substr(at + 1);
            target = target.substr(0, std::max<std::size_t>(at, kRootLength - 1) + 1);
        }
    }
    for (const FileRecPtr& rec : request.files) {
        if (!rec || rec->IsParent()) continue;
        const std::string name = !newName.empty() ? newName : TargetName(rec->longName, mask);
        const std::string remote = Join(target, name);
        const LinkCopyResult r = rec->IsDirectory() ? op.Client().UploadTree(rec->FullName(), remote)
                                                    : op.Client().Upload(rec->FullName(), remote);
        if (!r) {
            ShowFailure(r, &op);
            break;
        }
        if (request.panel) SendCommand(request.panel, Cmd::FileDone, rec.get());
    }
    // The split above leaves a closing separator, which is removed here because panels name their
    // directory without one: "C:\A\" is passed on as "LINK:C:\A".
    panels::RereadPanelsForPath(std::string(kLinkPrefix) + WithoutSeparator(target));
}

LinkDrives& TheLinkDrives() {
    // Made at the first call and shared by the whole program.
    static LinkDrives drives;
    return drives;
}

}  // namespace comm
