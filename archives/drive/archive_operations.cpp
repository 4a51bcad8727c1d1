#include "archives/drive/archive_operations.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "app/directories.h"
#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "app/settings/archive_settings.h"
#include "archives/archive_reading.h"
#include "archives/detection.h"
#include "archives/drive/arc_drive.h"
#include "archives/drive/archiver_jobs.h"
#include "archives/drive/unpack_staging.h"
#include "archives/entry_names.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/files/unique_file.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/files/drives.h"
#include "host/process/loader_link.h"
#include "host/text/names.h"
#include "panels/descriptions/descriptions.h"
#include "panels/drives/archived_entries.h"
#include "panels/drives/temp_drive.h"
#include "panels/panel/file_panel.h"
#include "panels/records/pseudo_path.h"
#include "panels/tree/make_directories.h"
#include "resources/app/commands.h"
#include "resources/archives/archive_drive.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "tui/history/history_list.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/text/format.h"

namespace archives {
namespace {

using namespace core;
using namespace panels;
using namespace tui;
using host::JobWord;

constexpr int kNameWidth = 40;
constexpr std::size_t kSignLength = 4;

// The entries of the list, by the bytes that the archive holds, with everything below the directories among them.
// Directory entries themselves come along only when `withDirectories` asks. Nothing, after a message, when one of
// them has a name that could lead outside a target or cannot be handed over.
std::optional<std::vector<std::string>> StoredNames(std::string_view archive, const TFileRecList& entries,
                                                    bool withDirectories, bool everything = false) {
    std::unordered_set<std::string> files;
    std::unordered_set<std::string> dirs;
    for (const FileRecPtr& rec : entries) {
        std::string inner = GetInnerPath(rec->Directory());
        if (inner.empty() || inner.back() != '\\') inner += '\\';
        inner += rec->longName;
        (rec->IsDirectory() ? dirs : files).insert(inner);
    }

    std::vector<std::string> names;
    std::string refused;
    ReadArchive(archive, [&](const ArcEntry& entry) {
        const bool isDirectory = entry.attr.Has(ArcAttr::Directory);
        const EntryPath shown = MakeEntryPath(entry.name, isDirectory);
        if (shown.NamesRoot()) return true;
        std::string path = shown.path;
        if (path.ends_with('\\')) path.pop_back();
        bool wanted = everything || files.contains(path) || dirs.contains(path);
        for (std::size_t cut = path.rfind('\\'); !wanted && cut != std::string::npos && cut > 0;
             cut = path.rfind('\\', cut - 1)) {
            wanted = dirs.contains(path.substr(0, cut));
        }
        if (!wanted || ((isDirectory || path.ends_with('\\')) && !withDirectories)) return true;
        const bool absolute = entry.name.starts_with('/') || entry.name.starts_with('\\');
        if (absolute || shown.climbs || !StoredEntryName(path) ||
            entry.name.find_first_of("\r\n") != std::string::npos) {
            refused = path;
            return false;
        }
        names.push_back(entry.name);
        return true;
    });
    if (!refused.empty()) {
        ShowError(Text::ArchiveNameRefused, FitName(refused, kNameWidth));
        return std::nullopt;
    }
    // Files before directories, deepest first: an archiver that takes a directory for all that lies below it
    // would otherwise find nothing left for those names, and fail.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& name) { return !name.ends_with('/') && !name.ends_with('\\'); });
    const auto firstDirectory = std::find_if(names.begin(), names.end(), [](const std::string& name) {
        return name.ends_with('/') || name.ends_with('\\');
    });
    std::stable_sort(firstDirectory, names.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    return names;
}

std::unique_ptr<TArchiver> ArchiverOf(std::string_view archive) {
    ArchiveReading reading = ReadArchive(archive, [](const ArcEntry&) { return false; });
    if (!reading.archiver) ShowError(Text::ArchiveUnknown, FitName(archive, kNameWidth));
    return std::move(reading.archiver);
}

std::string PrivateDirectory() {
    const std::string& own = host::TheLoader().welcome.privateDirectory;
    return own.empty() ? app::TempDirectory() : host::TheDrives().Reach(own);
}

// A directory of its own for one job, which the job removes when it ends.
std::optional<std::string> MakeScratchDirectory(host::Job& job) {
    const std::string dir = MakePath(PrivateDirectory(), "arc" + HexLong(NewUniqueNumber()));
    if (!MakeDirPath(dir, false)) return std::nullopt;
    job.scratchDirectory = dir;
    return dir;
}

// The archivers' own extensions, for a name that the user gave none.
std::string DefaultExtension(const TArchiver& archiver) {
    std::string sign(archiver.GetSign());
    if (!sign.empty()) sign.pop_back();
    return "." + LowStrCopy(sign);
}

void Announce(const TFileRecList& files, TView* panel) {
    MessageAllViews(EventKind::Command, Cmd::ArchiverWillRun);
    for (const FileRecPtr& rec : files) SendCommand(panel, Cmd::FileDone, rec.get());
}

// A job that could not start leaves the drives marked, which only has them read their archives once more.
void RunArchiverJob(const host::Job& job) { app::RunJob(job); }

struct PackChoice {
    std::unique_ptr<TArchiver> archiver;
    PackRequest request;
};

std::optional<PackChoice> AskPackChoice(std::string_view proposal, bool move, std::string_view sign) {
    app::ArchiveSettings& settings = app::GetArchiveSettings();
    using Data = Dlg::PackData;
    Data data{.archive = std::string(proposal)};
    data.options = host::Flags<Data::Options>::FromBits(settings.packOptions.Bits());
    data.options.Set(Data::Options::Move, move);
    std::uint8_t id = static_cast<std::uint8_t>(settings.defaultArchiverId);
    if (!sign.empty()) id = ArchiverIdBySign(UpStrCopy(sign).substr(0, kSignLength));
    if (!FindFormat(id)) id = app::kZipArchiverId;
    data.archiver = static_cast<Data::Archiver>(id);
    data.level = static_cast<Data::Level>(std::min<int>(settings.compressionLevel, app::kBestCompression));

    while (true) {
        if (ExecResource(Dlg::Pack, data) != Cmd::Ok) return std::nullopt;
        if (!data.password.empty()) {
            Dlg::PasswordAgainData again;
            if (ExecResource(Dlg::PasswordAgain, again) != Cmd::Ok) continue;
            if (again.password != data.password) {
                ShowError(Text::PasswordsDiffer);
                continue;
            }
        }
        break;
    }
    settings.defaultArchiverId = static_cast<std::uint16_t>(data.archiver);
    settings.packOptions = PackOptions::FromBits(data.options.Without(Data::Options::Move).Bits());
    settings.compressionLevel = static_cast<std::uint8_t>(data.level);
    SendCommand(Application(), Cmd::SettingsChanged);

    PackChoice choice{.archiver = NewArchiverById(static_cast<std::uint8_t>(data.archiver))};
    if (!choice.archiver) return std::nullopt;
    std::string archive = TrimCopy(data.archive);
    if (archive.empty()) return std::nullopt;
    if (ExtractExt(archive).empty()) archive += DefaultExtension(*choice.archiver);
    choice.request = {.archive = archive,
                      .options = PackOptions::FromBits(data.options.Bits()),
                      .level = static_cast<int>(data.level),
                      .password = data.password,
                      .extraOptions = TrimCopy(data.extraOptions)};
    return choice;
}

// Packs what lies in `from` under the names given, into the archive's inner directory: there, a copy of them is
// first put in a scratch directory under that path.
bool AddPackSteps(host::Job& job, PackChoice& choice, std::string_view from, std::vector<std::string> names,
                  std::string_view inner) {
    PackRequest& request = choice.request;
    request.directory = std::string(from);
    request.names = std::move(names);
    const std::vector<std::string> originals = request.names;
    if (!inner.empty()) {
        const std::optional<std::string> scratch =
            job.scratchDirectory.empty() ? MakeScratchDirectory(job) : std::optional(job.scratchDirectory);
        if (!scratch) return false;
        const std::string staged = MakePath(*scratch, "in");
        const std::string into = staged + std::string(inner);
        if (!MakeDirPath(into, false)) return false;
        host::JobStep copy{.directory = request.directory, .words = {JobWord::Setting("cp -a --")}};
        for (const std::string& name : request.names) copy.words.push_back(JobWord::Path(name));
        copy.words.push_back(JobWord::Path(into));
        job.steps.push_back(std::move(copy));
        request.directory = staged;
        request.names = {std::string(inner.substr(1, inner.find('\\', 1) - 1))};
        request.options.Set(PackOptions{PackOption::StorePaths, PackOption::Recurse});
    }
    const bool moving = request.options.Has(PackOption::Move) && !inner.empty();
    if (moving) request.options.Clear(PackOption::Move);
    const std::optional<host::JobStep> step = PackStep(*choice.archiver, request);
    if (!step) return false;
    job.steps.push_back(*step);
    if (moving) {
        host::JobStep erase{.directory = std::string(from), .words = {JobWord::Setting("rm -rf --")}};
        for (const std::string& name : originals) erase.words.push_back(JobWord::Path(name));
        job.steps.push_back(std::move(erase));
    }
    return true;
}

// Erases the entries, and everything below those that are directories.
bool AddEraseStep(host::Job& job, const TArchiver& archiver, std::string_view archive, const TFileRecList& entries) {
    auto names = StoredNames(archive, entries, true);
    if (!names) return false;
    auto step = EraseStep(archiver, archive, *std::move(names));
    if (!step) return false;
    job.steps.push_back(*std::move(step));
    return true;
}

// The name that two of the files share, which without their directories would land on one file: a move would lose
// one of them.
std::optional<std::string> SharedFileName(const std::vector<std::string>& names) {
    std::unordered_set<std::string_view> seen;
    for (const std::string_view name : names) {
        if (name.ends_with('/') || name.ends_with('\\')) continue;
        const std::string_view last = name.substr(name.find_last_of("/\\") + 1);
        if (!seen.insert(last).second) return std::string(last);
    }
    return std::nullopt;
}

UnpackAction ActionOf(host::Flags<Dlg::ExtractData::Options> options) {
    using Option = Dlg::ExtractData::Options;
    if (options.Has(Option::TestOnly)) return UnpackAction::Test;
    return options.Has(Option::WithPaths) ? UnpackAction::ExtractWithPaths : UnpackAction::Extract;
}

UnpackVerb VerbOf(UnpackAction action) {
    switch (action) {
        case UnpackAction::Test: return UnpackVerb::Test;
        case UnpackAction::ExtractWithPaths: return UnpackVerb::ExtractWithPaths;
        default: return UnpackVerb::Extract;
    }
}

bool IsArchived(const TFileRec& rec) { return HasColonAfterDrive(rec.Directory()); }

// Directory entries go along, so that empty ones arrive and each keeps its time, to an archiver that takes
// directories as names: there, the rest of a directory is always named as well.
bool KeepsDirectories(const TArchiver& archiver, UnpackAction action) {
    return archiver.passDirNames && action == UnpackAction::ExtractWithPaths;
}

// Unpacks into a directory of the job's own inside the target, from which the program puts the entries in place when
// it comes back; nothing there is ever asked about, so the archiver is told to answer every question itself.
// `entries` are the names with the directories among them, whatever the archiver is given.
bool AddStagedUnpack(host::Job& job, const TArchiver& archiver, std::string_view archive,
                     std::vector<std::string> names, std::vector<std::string> entries, UnpackAction action,
                     std::string_view target, std::string_view password, bool direct) {
    std::string into(target);
    if (!direct && action != UnpackAction::Test) {
        const std::optional<std::string> staging =
            StageUnpack(job, target, archive, action == UnpackAction::ExtractWithPaths, std::move(entries));
        if (!staging) return false;
        into = *staging;
    }
    auto step =
        UnpackStep(archiver, archive, std::move(names), VerbOf(action), into, password, action != UnpackAction::Test);
    if (!step) return false;
    job.steps.push_back(*std::move(step));
    return true;
}

// A line of the list that waits for the restart: the description file, a tab, and the name. Neither holds a control
// character.
constexpr char kListTab = '\t';

// The descriptions of files moved into an archive go only once the archiver has taken them, so that nothing is lost
// when it fails: their list waits for the restart in a file of this instance.
void ForgetDescriptionsAfterwards(const TFileRecList& files, std::string_view from) {
    // Also where the panel shows none.
    AttachDescriptions(files);
    std::string lines;
    for (const FileRecPtr& rec : files) {
        if (!rec->description || rec->Directory() != from || rec->IsParent()) continue;
        const std::string descFile = FindDescriptionFile(rec->description.get(), from);
        if (!descFile.empty()) lines += descFile + kListTab + rec->longName + '\n';
    }
    if (lines.empty()) return;
    const host::Result<std::string> list = UniqueName(NewUniqueNumber(), "DSC");
    if (!list) return;
    app::AdoptTempCopy(*list);
    if (!SaveFile(*list, lines)) return app::EraseTempCopy(*list);
    app::SetPendingOpen(app::PendingAction::ForgetDescriptions, *list);
}

// The other panel's directory. A panel that shows the same one as the active panel offers nothing, and then that
// directory, which both show, is the place; without panels, the last place that an unpack went to.
std::string ProposedUnpackTarget() {
    std::string target;
    SendCommand(Application(), Cmd::GetOtherDirectory, &target);
    if (EqualsNoCase(WithoutSeparator(target), kTempDriveName)) target.clear();
    if (target.empty()) target = ActivePanelDir();
    if (target.empty()) {
        MessageAllViews(EventKind::Broadcast, Cmd::OfferDirectory, Dlg::ExtractData::kTargetHistory);
        target = HistoryStr(Dlg::ExtractData::kTargetHistory, 0);
    }
    return target;
}

}  // namespace

std::optional<ArchivePlace> ParseArchivePlace(std::string_view target) {
    const std::string text = TrimCopy(target);
    const std::size_t colon = text.find(':');
    if (colon >= 2 && colon != std::string::npos && colon + 1 < text.size()) {
        const std::string sign = UpStrCopy(text.substr(0, colon + 1));
        if (ArchiverIdBySign(sign) != kNoArchiver) {
            return ArchivePlace{.archive = FExpandEx(text.substr(colon + 1)), .sign = sign};
        }
    }
    // A place inside an archive that a panel shows: the text before the colon names an archive that is there. Any
    // other "X:\\...:..." text, such as a place in a tape catalogue, is not for an archiver.
    if (!HasDrive(text) || !HasColonAfterDrive(text)) return std::nullopt;
    if (!ReadArchive(GetContainerPath(text), [](const ArcEntry&) { return false; }).archiver) return std::nullopt;
    std::string inner = GetInnerPath(text);
    std::replace(inner.begin(), inner.end(), '/', '\\');
    while (!inner.empty() && inner.back() == '\\') inner.pop_back();
    if (!inner.empty() && inner.front() != '\\') inner.insert(0, 1, '\\');
    return ArchivePlace{.archive = FExpandEx(GetContainerPath(text)), .inner = inner};
}

bool AddUnpackSteps(host::Job& job, const UnpackRequest& request) {
    const std::unique_ptr<TArchiver> archiver = ArchiverOf(request.archive);
    if (!archiver) return false;
    auto names = StoredNames(request.archive, request.entries, KeepsDirectories(*archiver, request.action));
    if (!names) return false;
    // To an archiver no names would mean every entry.
    if (names->empty()) {
        ShowError(Text::NothingToUnpack);
        return false;
    }
    auto entries = StoredNames(request.archive, request.entries, true);
    if (!entries) return false;
    return AddStagedUnpack(job, *archiver, request.archive, *std::move(names), *std::move(entries), request.action,
                           request.target, request.password, request.direct);
}

void PackFiles(std::string_view proposal, const TFileRecList& files, TView* panel, bool move, std::string_view inner,
               std::string_view sign) {
    if (files.Empty()) return;
    // An archive unpacked from another for a look goes when it is left, and what was put into it with it.
    if (app::IsTempCopy(proposal)) return ShowError(Text::ArchiveChangesRefused);
    std::optional<PackChoice> choice = AskPackChoice(proposal, move, sign);
    if (!choice) return;
    const TFileRec& first = *files.At(0);
    host::Job job;
    if (IsArchived(first)) {
        // Out of one archive into another, through a scratch directory.
        const std::optional<std::string> scratch = MakeScratchDirectory(job);
        if (!scratch) return;
        const std::string from = MakePath(*scratch, "out");
        if (!MakeDirPath(from, false)) return;
        const auto unpack = PlanExtraction(files, UnpackAction::ExtractWithPaths, from, {}, true);
        if (!unpack) return;
        job.steps.insert(job.steps.end(), unpack->steps.begin(), unpack->steps.end());
        // The entries come from one directory of their archive, and go in as if they lay in one on disk.
        const std::string sourceDir = GetInnerPath(first.Directory());
        const std::string packFrom = WithoutSeparator(MakePath(from, std::string_view(sourceDir).substr(1)));
        std::vector<std::string> names;
        TFileRecList packed;
        for (const FileRecPtr& rec : files) {
            if (rec->Directory() != first.Directory() || rec->IsParent()) continue;
            names.push_back(rec->longName);
            packed.Append(rec);
        }
        const bool moving = choice->request.options.Has(PackOption::Move);
        choice->request.options.Clear(PackOption::Move);
        if (!AddPackSteps(job, *choice, packFrom, std::move(names), inner)) return;
        // A move takes the entries out of their archive once the other one holds them.
        if (moving) {
            const std::string source = GetContainerPath(first.Directory());
            const std::unique_ptr<TArchiver> archiver = ArchiverOf(source);
            if (!archiver || !AddEraseStep(job, *archiver, source, packed)) return;
        }
    } else {
        const std::string from(first.Directory());
        std::vector<std::string> names;
        for (const FileRecPtr& rec : files) {
            if (rec->Directory() == from && !rec->IsParent()) names.push_back(rec->longName);
        }
        std::string& archive = choice->request.archive;
        if (GetDirPart(archive).empty()) archive = MakePath(from, archive);
        archive = FExpandEx(archive);
        const bool moving = choice->request.options.Has(PackOption::Move);
        if (!AddPackSteps(job, *choice, from, std::move(names), inner)) return;
        if (moving) ForgetDescriptionsAfterwards(files, from);
    }
    Announce(files, panel);
    RunArchiverJob(job);
    // Still here: the job did not start.
    app::SetPendingErase({});
}

void PackIntoArchive(TArcDrive& drive, const TFileRecList& files, TView* panel, bool move) {
    PackFiles(drive.ArchiveFile(), files, panel, move, drive.InnerDir(),
              drive.Archiver() ? drive.Archiver()->GetSign() : std::string_view());
}

std::optional<std::vector<std::string>> StoredNamesForErasing(const TArcDrive& drive, const TFileRecList& files) {
    return StoredNames(drive.ArchiveFile(), files, true);
}

void EraseFromArchive(TArcDrive& drive, const TFileRecList& files) {
    if (!drive.Archiver()) return ShowError(Text::NoArchiver);
    host::Job job;
    if (!AddEraseStep(job, *drive.Archiver(), drive.ArchiveFile(), files)) return;
    Announce({}, nullptr);
    RunArchiverJob(job);
}

void CopyOutOfArchive(TArcDrive& drive, const TFileRecList& files, TView* panel, const CopyPreset& preset, bool move) {
    if (move && !drive.Archiver()) return ShowError(Text::NoArchiver);
    Dlg::ExtractData data{.target = preset.target, .password = drive.password};
    data.options.Set(Dlg::ExtractData::Options::WithPaths, app::GetArchiveSettings().extractWithPaths);
    if (!preset.skipDialog && ExecResource(Dlg::Extract, data) != Cmd::Ok) return;
    app::GetArchiveSettings().extractWithPaths = data.options.Has(Dlg::ExtractData::Options::WithPaths);
    const std::string target = TrimCopy(data.target);
    if (EqualsNoCase(WithoutSeparator(target), kTempDriveName)) return AddToTempPanel(files);
    if (!data.password.empty()) drive.password = data.password;
    if (const std::optional<ArchivePlace> place = ParseArchivePlace(target)) {
        if (place->archive == drive.ArchiveFile()) return;
        std::string sign = place->sign;
        if (sign.empty()) {
            const ArchiveReading reading = ReadArchive(place->archive, [](const ArcEntry&) { return false; });
            if (reading.archiver) sign = reading.archiver->GetSign();
        }
        return PackFiles(place->archive, files, panel, move, place->inner, sign);
    }

    const UnpackAction action = ActionOf(data.options);
    std::optional<std::vector<std::string>> moved;
    if (move && action != UnpackAction::Test) {
        moved = StoredNames(drive.ArchiveFile(), files, true);
        if (!moved) return;
        if (action == UnpackAction::Extract) {
            if (const std::optional<std::string> shared = SharedFileName(*moved))
                return ShowError(Text::MovedNamesCollide, FitName(host::ToProgramNames(*shared), kNameWidth));
        }
    }
    auto job = PlanExtraction(files, action, target, drive.password);
    if (!job) return;
    // Taken out of the archive only once every one of them has reached its target.
    if (moved) EraseAfterPlacing(drive.ArchiveFile(), *std::move(moved));
    for (const FileRecPtr& rec : files) SendCommand(panel, Cmd::FileDone, rec.get());
    RunArchiverJob(*job);
}

void ExtractWholeArchive(std::string_view archive) {
    const std::unique_ptr<TArchiver> archiver = ArchiverOf(archive);
    if (!archiver) return;
    Dlg::ExtractData data{.target = ProposedUnpackTarget()};
    data.options.Set(Dlg::ExtractData::Options::WithPaths, app::GetArchiveSettings().extractWithPaths);
    if (ExecResource(Dlg::Extract, data) != Cmd::Ok) return;
    app::GetArchiveSettings().extractWithPaths = data.options.Has(Dlg::ExtractData::Options::WithPaths);
    const std::string target = TrimCopy(data.target);
    const std::string into = target.empty() || target == "." ? GetDirPart(FExpandEx(archive)) : FExpandEx(target);
    if (!MakeDirPath(into, false)) return;
    const UnpackAction action = ActionOf(data.options);
    auto names = StoredNames(archive, TFileRecList(), KeepsDirectories(*archiver, action), true);
    if (!names) return;
    if (names->empty()) return ShowError(Text::ArchiveEmpty);
    auto entries = StoredNames(archive, TFileRecList(), true, true);
    if (!entries) return;
    host::Job job;
    if (!AddStagedUnpack(job, *archiver, FExpandEx(archive), *std::move(names), *std::move(entries), action, into,
                         data.password, false))
        return;
    RunArchiverJob(job);
}

void EraseTempArchive(std::string_view path) { app::EraseTempCopy(path); }

void ForgetMovedDescriptions(std::string_view list) {
    const host::Result<std::string> lines = LoadFile(list);
    app::EraseTempCopy(list);
    if (!lines) return;
    std::map<std::string, std::vector<DescriptionChange>> byFile;
    std::string_view rest = *lines;
    while (!rest.empty()) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        const std::size_t tab = line.find(kListTab);
        if (tab == std::string_view::npos) continue;
        byFile[std::string(line.substr(0, tab))].push_back({.name = std::string(line.substr(tab + 1))});
    }
    for (const auto& [descFile, changes] : byFile) {
        if (RewriteDescriptions(descFile, changes)) RereadPanelsForPath(GetDirPart(descFile));
    }
}

}  // namespace archives
