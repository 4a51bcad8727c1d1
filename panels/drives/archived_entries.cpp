/*
 * Unpacks entries of archives, either one for a look or a selection into a directory. Both ways go
 * through PlanExtraction, which groups the entries by directory, sees to passwords and target
 * directories, and collects the steps in a job. RunJob may hand the program over and not come
 * back, so whatever has to be remembered or reported is done before it. A copy unpacked for a look
 * has a path that depends only on the entry's full name, so a later look can find and reuse it.
 */
#include "panels/drives/archived_entries.h"

#include <algorithm>
#include <map>

#include "app/directories.h"
#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "app/settings/archive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/streams/bytes.h"
#include "core/streams/crc32.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/process/loader_link.h"
#include "panels/drives/temp_drive.h"
#include "panels/records/pseudo_path.h"
#include "panels/tree/make_directories.h"
#include "resources/app/commands.h"
#include "resources/panels/drives.h"
#include "tui/history/history_list.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;
using app::PendingAction;
using ExtractOption = Dlg::ExtractData::Options;

// In these records the Hidden attribute is read as the mark of an encrypted entry.
constexpr FileAttr kEncrypted = FileAttr::Hidden;
constexpr HistoryId kTargetHistory = 126;
constexpr int kPathWidth = 50;

struct Opener {
    CommandId command;
    PendingAction action;
};

// The last serves every other command.
constexpr std::array kOpeners{
    Opener{Cmd::ViewFileAlternative, PendingAction::ViewAlternative},
    Opener{Cmd::ViewFileAsText, PendingAction::ViewText},
    Opener{Cmd::ViewFileAsHex, PendingAction::ViewHex},
    Opener{Cmd::ViewFileAsDatabase, PendingAction::ViewDatabase},
    Opener{Cmd::ViewFileAsSheet, PendingAction::ViewSheet},
    Opener{Cmd::ViewFile, PendingAction::View},
};

const Opener& OpenerFor(CommandId command) {
    // The search stops before the last element, and a miss yields just that element, so the result
    // can be dereferenced for any command.
    return *std::find_if(kOpeners.begin(), kOpeners.end() - 1,
                         [command](const Opener& opener) { return opener.command == command; });
}

// Whether the name stays in the directory that it is joined to.
bool IsPlainName(std::string_view name) {
    return !name.empty() && !IsDotName(name) && ValidNameChars(name) &&
           std::none_of(name.begin(), name.end(), IsSeparator);
}

// Size and time must both agree. The file's time is turned into DOS form first, because the
// record's packed time has that form. With Links::Keep a link is judged as a link and is not taken
// for the copy.
bool IsCurrentCopy(std::string_view path, const TFileRec& rec) {
    const auto info = GetFileInfo(path, Links::Keep);
    return info && info->kind == FileKind::Regular && info->size == rec.size &&
           host::ToDosTime(info->modified) == PackFileRecTime(rec);
}

// False when one is needed, and the user gives none.
bool EnsurePassword(const TFileRecList& entries, std::string& password) {
    const auto isEncrypted = [](const FileRecPtr& rec) { return rec->attr.Has(kEncrypted); };
    // A password that is already there is not asked for again. The dialog's answer goes back
    // through the reference, so PlanExtraction can use it for the groups that follow.
    if (!password.empty() || std::none_of(entries.begin(), entries.end(), isEncrypted)) return true;
    Dlg::PasswordData data;
    if (ExecResource(Dlg::Password, data) != Cmd::Ok) return false;
    password = data.password;
    return true;
}

// The target of the last extraction, kept while the program runs; ProposedTarget offers it when
// the preset has none.
std::string& LastTarget() {
    static std::string target;
    return target;
}

std::string ProposedTarget(const CopyPreset& preset) {
    std::string target = preset.target.empty() ? LastTarget() : preset.target;
    // The receiver writes its directory through the pointer; if none answers, the target stays
    // empty and the history is tried.
    if (target.empty()) SendCommand(Application(), Cmd::GetOtherDirectory, &target);
    if (!target.empty()) return target;
    // The views are asked to offer their directories before the newest history item is read, so
    // that an offer can still become that item.
    MessageAllViews(EventKind::Broadcast, Cmd::OfferDirectory, kTargetHistory);
    return HistoryStr(kTargetHistory, 0);
}

UnpackAction ActionOf(host::Flags<ExtractOption> options) {
    // Testing wins over the choice of paths, as nothing is written then.
    if (options.Has(ExtractOption::TestOnly)) return UnpackAction::Test;
    return options.Has(ExtractOption::WithPaths) ? UnpackAction::ExtractWithPaths : UnpackAction::Extract;
}

}  // namespace

// Each entry has a directory of its own, within the one that no other user can write to.
std::string ArchivedEntryCopy(const TFileRec& rec) {
    const std::string& ownDirectory = host::TheLoader().welcome.privateDirectory;
    const std::string parent = ownDirectory.empty() ? app::TempDirectory() : host::TheDrives().Reach(ownDirectory);
    // The checksum covers the archive's path as well, so readme.txt from two archives normally
    // goes to two directories while the copy keeps its name. This only builds the path and creates
    // nothing.
    return MakePath(MakePath(parent, HexLong(UpdateCrc32(kCrc32Start, AsBytes(rec.FullName())))), rec.longName);
}

std::optional<host::Job> PlanExtraction(const TFileRecList& entries, UnpackAction action, std::string_view target,
                                        std::string password, bool direct) {
    UnpackTool* tool = Wired<UnpackTool>();
    if (!tool) return std::nullopt;

    // One request covers one directory of one archive, so entries from two directories of the same
    // archive make two requests in the job.
    std::map<std::string_view, TFileRecList> byDirectory;
    for (const FileRecPtr& rec : entries) byDirectory[rec->Directory()].Append(rec);

    host::Job job;
    for (const auto& [directory, group] : byDirectory) {
        const std::string archive = GetContainerPath(directory);
        // Without a target, or with "..", entries of C:\a.zip go to the directory that holds
        // a.zip.
        const std::string into = target.empty() || target == ".." ? GetDirPart(archive) : FExpandEx(target);
        // Directories are made while planning. If a later group fails, the whole job is dropped,
        // but directories already made remain.
        if (!EnsurePassword(group, password) || !MakeDirPath(into, false)) return std::nullopt;
        if (!tool->AddUnpackSteps(job, {archive, group, action, into, password, direct})) return std::nullopt;
    }
    return job;
}

void OpenArchivedEntry(const TFileRec& rec, CommandId command) {
    if (command == Cmd::EditFile || command == Cmd::EditFileAlternative) return;
    // The name becomes the last part of the copy's path, so a separator or a dot name in it would
    // lead to another place.
    if (!IsPlainName(rec.longName)) return ShowError(Text::CannotUnpackName, FitName(rec.longName, kPathWidth));

    const Opener& opener = OpenerFor(command);
    const std::string copy = ArchivedEntryCopy(rec);
    const bool titled = opener.action != PendingAction::ViewDatabase && opener.action != PendingAction::ViewSheet;
    // A bar parts path and title in the command's text, so bars are taken out of the title. The
    // database and sheet commands get the path alone.
    const std::string title = titled ? ReplaceAllCopy(rec.FullName(), "|", "") : std::string();
    if (IsCurrentCopy(copy, rec)) {
        SendCommand(Application(), opener.command, titled ? copy + '|' + title : copy);
        return;
    }

    TFileRecList entry;
    // The list needs a record of its own, as the caller lends this one only by reference.
    entry.Append(CloneFileRec(rec, rec.owner));
    const auto job = PlanExtraction(entry, UnpackAction::Extract, GetDirPart(copy), {}, true);
    if (!job) return;
    // The old copy is erased only after the plan stands, so giving up at the password leaves it in
    // place.
    EraseFileEx(copy);
    app::AdoptTempCopy(copy);
    // What to open is noted before the job runs, since control may not return here afterwards.
    app::SetPendingOpen(opener.action, copy, title);
    app::RunJob(*job);
    // The job could not be started, so there is nothing to open after the next command.
    app::SetPendingErase({});
}

void ExtractArchivedEntries(const TFileRecList& entries, TView* panel, const CopyPreset& preset) {
    const ViewRef<> source = panel;
    Dlg::ExtractData data{.target = ProposedTarget(preset)};
    data.options.Set(ExtractOption::WithPaths, app::GetArchiveSettings().extractWithPaths);
    if (!preset.skipDialog && ExecResource(Dlg::Extract, data) != Cmd::Ok) return;

    const std::string target = TrimCopy(data.target);
    // The temporary panel takes the records themselves: nothing is unpacked, and the remembered
    // target stays as it was.
    if (EqualsNoCase(WithoutSeparator(target), kTempDriveName)) return AddToTempPanel(entries);
    LastTarget() = target;

    const auto job = PlanExtraction(entries, ActionOf(data.options), target, data.password);
    if (!job) return;
    // The panel is told about the entries before the job starts, because nothing after RunJob is
    // certain to be reached.
    for (const FileRecPtr& rec : entries) SendCommand(source, Cmd::FileDone, rec.get());
    app::RunJob(*job);
}

}  // namespace panels
