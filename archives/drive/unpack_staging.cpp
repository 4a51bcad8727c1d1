#include "archives/drive/unpack_staging.h"

#include <algorithm>
#include <unordered_set>

#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "archives/archive_reading.h"
#include "archives/drive/archiver_jobs.h"
#include "archives/entry_names.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/files/unique_file.h"
#include "core/text/numbers.h"
#include "fileops/copy/copy_files.h"
#include "host/process/instance_number.h"
#include "host/process/loader_link.h"
#include "host/text/names.h"
#include "resources/archives/archive_drive.h"
#include "resources/panels/commands.h"
#include "resources/panels/file_panel.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/text/format.h"

namespace archives {
namespace {

using namespace core;
using host::JobWord;

constexpr std::string_view kStagingPrefix = ".qv-unpack-";
constexpr char kField = '\t';
constexpr char kStagingLine = 'S';
constexpr char kUnpackLine = 'U';
constexpr char kEntryLine = 'F';
constexpr char kArchiveLine = 'E';
constexpr char kNameLine = 'N';
constexpr char kOwnerLine = 'O';
constexpr char kWithPaths = 'P';
constexpr char kWithoutPaths = 'J';
constexpr int kNameWidth = 40;
constexpr std::string_view kListPrefix = "QV";
constexpr std::string_view kListExtension = ".UNP";
// Less room than this, after a failure, is a full disk.
constexpr std::int64_t kRoomLeft = 4096;
// A file system may round a time down by up to a second.
constexpr std::int64_t kRounding = 1;

// What one archiver unpacks into a staging directory.
struct StagedEntries {
    std::string archive;
    bool withPaths = true;
    std::vector<std::string> names;  // as the archive stores them
};

struct Staging {
    std::string path;
    std::vector<StagedEntries> unpacks;
};

// What the job that is being built will leave to place. A job is built from nothing and handed over before the next
// begins, so its first staging starts anew.
struct PendingPlacement {
    std::vector<Staging> stagings;
    std::string archive;  // whose entries go once all are placed
    std::vector<std::string> erase;
    std::string list;
    int owner = 0;  // the loader that wrote the list, when it names one
};

PendingPlacement& Pending() {
    static PendingPlacement pending;
    return pending;
}

std::string Line(char kind, std::string_view field) { return std::string{kind, kField} + std::string(field) + '\n'; }

// The list names DOS paths, which hold no control character, and stored names, which hold no line break.
void WriteList(PendingPlacement& pending) {
    std::string lines = Line(kOwnerLine, IntToStr(host::InstanceNumber::Starter()));
    for (const Staging& staging : pending.stagings) {
        lines += Line(kStagingLine, staging.path);
        for (const StagedEntries& unpack : staging.unpacks) {
            lines += Line(kUnpackLine, unpack.archive + kField + (unpack.withPaths ? kWithPaths : kWithoutPaths));
            for (const std::string& name : unpack.names) lines += Line(kEntryLine, name);
        }
    }
    if (!pending.archive.empty()) {
        lines += Line(kArchiveLine, pending.archive);
        for (const std::string& name : pending.erase) lines += Line(kNameLine, name);
    }
    // Among the files that last, so that a start after a crash finds it.
    pending.list = MakePath(Directories().start,
                            std::string(kListPrefix) + IntToStr(app::LoaderInstance()) + std::string(kListExtension));
    if (SaveFile(pending.list, lines)) app::SetPendingOpen(app::PendingAction::PlaceUnpacked, pending.list);
}

PendingPlacement ReadList(std::string_view text) {
    PendingPlacement read;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (line.size() < 2 || line[1] != kField) continue;
        const std::string_view field = line.substr(2);
        switch (line.front()) {
            case kStagingLine: read.stagings.push_back({.path = std::string(field)}); break;
            case kUnpackLine:
                if (read.stagings.empty() || field.size() < 2) break;
                read.stagings.back().unpacks.push_back({.archive = std::string(field.substr(0, field.size() - 2)),
                                                        .withPaths = field.back() == kWithPaths});
                break;
            case kEntryLine:
                if (!read.stagings.empty() && !read.stagings.back().unpacks.empty())
                    read.stagings.back().unpacks.back().names.emplace_back(field);
                break;
            case kArchiveLine: read.archive = std::string(field); break;
            case kNameLine: read.erase.emplace_back(field); break;
            case kOwnerLine: read.owner = StrToInt(field); break;
            default: break;
        }
    }
    return read;
}

// Where an entry, by the bytes that its archive holds, lies in the staging directory.
std::string StagedPath(std::string_view staging, std::string_view stored, bool withPaths) {
    std::string path(staging);
    std::string last;
    ForEachStoredName(stored, [&](std::string_view part) {
        last = host::ToProgramName(part);
        if (withPaths) path = MakePath(path, last);
    });
    return withPaths ? path : MakePath(path, last);
}

// Whether every directory between the staging directory and the path is one, and none a link that would lead
// elsewhere.
bool NoLinkOnTheWay(std::string_view staging, std::string_view path) {
    for (std::size_t cut = path.find('\\', staging.size() + 1); cut != std::string_view::npos;
         cut = path.find('\\', cut + 1)) {
        const auto info = GetFileInfo(path.substr(0, cut), Links::Keep);
        if (!info || info->kind != FileKind::Directory) return false;
    }
    return true;
}

// Some archivers keep no times, and bring no directory that holds nothing. Each entry that has no time of its own,
// being newer than the job, gets what its archive says, which is only a DOS time, and for some archives the time of
// another zone: the archiver's own time is better where it kept one. Directories come last and the deepest first, so
// that nothing made inside one changes its time again.
void RestoreEntries(const Staging& staging, std::int64_t jobStart) {
    const auto untimed = [jobStart](const host::FileInfo& info) {
        return info.modified.seconds >= jobStart - kRounding;
    };
    std::vector<std::pair<std::string, PackedTime>> directories;
    for (const StagedEntries& unpack : staging.unpacks) {
        std::unordered_set<std::string_view> wanted(unpack.names.begin(), unpack.names.end());
        (void)ReadArchive(unpack.archive, [&](const ArcEntry& entry) {
            if (!wanted.contains(entry.name)) return true;
            const bool isDirectory =
                entry.attr.Has(ArcAttr::Directory) || entry.name.ends_with('/') || entry.name.ends_with('\\');
            if (isDirectory && !unpack.withPaths) return true;
            const std::string path = StagedPath(staging.path, entry.name, unpack.withPaths);
            if (path.size() <= staging.path.size() || !NoLinkOnTheWay(staging.path, path)) return true;
            if (isDirectory) (void)MkDirEx(path);
            const auto info = GetFileInfo(path, Links::Keep);
            if (info && info->kind == FileKind::Directory) {
                directories.emplace_back(path, entry.dateTime);
            } else if (info && info->kind == FileKind::Regular && untimed(*info)) {
                (void)SetFileTime(path, entry.dateTime);
            }
            return true;
        });
    }
    std::stable_sort(directories.begin(), directories.end(), [](const auto& a, const auto& b) {
        return std::count(a.first.begin(), a.first.end(), '\\') > std::count(b.first.begin(), b.first.end(), '\\');
    });
    for (const auto& [path, time] : directories) {
        const auto info = GetFileInfo(path, Links::Keep);
        if (info && info->kind == FileKind::Directory && untimed(*info)) (void)SetFileTime(path, time);
    }
}

// The path below the staging directory of each link, and how deep it lies.
void CollectLinks(const std::string& dir, int depth, std::vector<std::pair<std::string, int>>& links) {
    const auto listing = ListDirectory(dir, host::ListDetail::Names);
    if (!listing) return;
    for (const host::DirEntry entry : *listing) {
        if (entry.IsParent()) continue;
        const std::string path = MakePath(dir, entry.name);
        if (entry.kind == FileKind::Directory) {
            CollectLinks(path, depth + 1, links);
        } else if (entry.kind == FileKind::Link) {
            links.emplace_back(path, depth);
        }
    }
}

bool IsEmptyDirectory(std::string_view dir) {
    const auto listing = ListDirectory(dir, host::ListDetail::Names);
    if (!listing) return false;
    for (const host::DirEntry entry : *listing) {
        if (!entry.IsParent()) return false;
    }
    return true;
}

struct Placed {
    bool whole = true;  // every entry reached its target
};

void Place(const Staging& record, std::int64_t jobStart, Placed& placed) {
    const std::string& staging = record.path;
    const std::vector<std::string> dropped = DropEscapingLinks(staging);
    if (!dropped.empty()) {
        placed.whole = false;
        tui::ShowError(Text::LinksNotUnpacked, static_cast<int>(dropped.size()),
                       tui::FitName(dropped.front().substr(staging.size() + 1), kNameWidth));
    }
    RestoreEntries(record, jobStart);
    panels::TFileRecList entries;
    const auto listing = ListDirectory(staging);
    if (!listing) return;
    const panels::SharedPath owner = panels::SharePath(staging);
    for (const host::DirEntry entry : *listing) {
        if (!entry.IsParent()) entries.Append(panels::NewFileRecFromSearch(entry, owner));
    }
    fileops::CopyPlan plan{.targetDir = WithSeparator(GetDirPart(staging)),
                           .mode = fileops::CopyMode::Ask,
                           .flags = fileops::CopyFlags{fileops::CopyFlag::Move}};
    fileops::CarryOutCopy({.files = entries, .move = true}, plan);
    placed.whole = placed.whole && IsEmptyDirectory(staging);
}

// An archiver that runs out of room says so in its own words, if at all, and often only that it failed: the report
// of the failed job says it in ours.
void ReportIfDiskFull(const std::string& staging) {
    const auto volume = GetVolumeInfo(staging);
    if (!volume || volume->MayHold(kRoomLeft)) return;
    host::TheLoader().welcome.outcome.lastLine =
        tui::Format(Text::UnpackDiskFull, tui::FitName(WithoutSeparator(GetDirPart(staging)), kNameWidth));
}

void EraseMovedEntries(const std::string& archive, std::vector<std::string> names) {
    ArchiveReading reading = ReadArchive(archive, [](const ArcEntry&) { return false; });
    if (!reading.archiver) return;
    std::optional<host::JobStep> step = EraseStep(*reading.archiver, archive, std::move(names));
    if (!step) return;
    host::Job job;
    job.steps.push_back(*std::move(step));
    tui::MessageAllViews(tui::EventKind::Command, Cmd::ArchiverWillRun);
    app::RunJob(job);
}

}  // namespace

std::optional<std::string> StageUnpack(host::Job& job, std::string_view target, std::string_view archive,
                                       bool withPaths, std::vector<std::string> storedNames) {
    PendingPlacement& pending = Pending();
    if (job.steps.empty()) pending = {};
    const std::string into = WithoutSeparator(FExpandEx(target));
    const auto existing = std::find_if(pending.stagings.begin(), pending.stagings.end(), [&](const Staging& staging) {
        return WithoutSeparator(GetDirPart(staging.path)) == into;
    });
    const std::string staging = existing != pending.stagings.end()
                                    ? existing->path
                                    : MakePath(into, std::string(kStagingPrefix) + HexLong(NewUniqueNumber()));
    // Every entry must be reachable there, to be put in place; a path of the target that is longer still would be
    // refused anyway.
    if (host::CharCount(staging) > host::kMaxPathLength) {
        tui::ShowError(Text::PathTooLong);
        return std::nullopt;
    }
    for (const std::string& name : storedNames) {
        if (host::CharCount(StagedPath(staging, name, withPaths)) <= host::kMaxPathLength) continue;
        tui::ShowError(Text::UnpackedPathTooLong, tui::FitName(host::ToProgramNames(name), kNameWidth));
        return std::nullopt;
    }

    StagedEntries unpack{.archive = FExpandEx(archive), .withPaths = withPaths, .names = std::move(storedNames)};
    if (existing != pending.stagings.end()) {
        existing->unpacks.push_back(std::move(unpack));
    } else {
        // Made by the job, so that a job that never starts leaves nothing; private while the archiver writes there.
        job.steps.push_back({.words = {JobWord::Setting("mkdir -m 700 --"), JobWord::Path(staging)}});
        pending.stagings.push_back({.path = staging, .unpacks = {std::move(unpack)}});
    }
    WriteList(pending);
    return staging;
}

void EraseAfterPlacing(std::string_view archive, std::vector<std::string> storedNames) {
    PendingPlacement& pending = Pending();
    if (pending.stagings.empty()) return;
    pending.archive = FExpandEx(archive);
    pending.erase = std::move(storedNames);
    WriteList(pending);
}

bool LinkStaysInside(std::string_view contents, int depth) {
    if (contents.empty() || contents.front() == '/') return false;
    bool named = false;
    std::size_t from = 0;
    while (from <= contents.size()) {
        const std::size_t to = std::min(contents.find('/', from), contents.size());
        const std::string_view part = contents.substr(from, to - from);
        from = to + 1;
        if (part.empty() || part == ".") continue;
        if (part != "..") {
            named = true;
        } else if (named || --depth < 0) {
            // After a name, ".." would climb from wherever that name leads, which may itself be a link.
            return false;
        }
    }
    return true;
}

std::vector<std::string> DropEscapingLinks(std::string_view staging) {
    std::vector<std::pair<std::string, int>> links;
    CollectLinks(std::string(staging), 0, links);
    std::vector<std::string> dropped;
    for (const auto& [path, depth] : links) {
        const host::Result<std::string> contents = ReadLinkEx(path);
        if (contents && LinkStaysInside(*contents, depth)) continue;
        (void)EraseEx(path, host::EraseMode::EvenReadOnly);
        dropped.push_back(path);
    }
    return dropped;
}

void RemoveStagedTree(std::string_view path) {
    const auto listing = ListDirectory(path, host::ListDetail::Names);
    if (listing) {
        for (const host::DirEntry entry : *listing) {
            if (entry.IsParent()) continue;
            const std::string child = MakePath(path, entry.name);
            if (entry.kind == FileKind::Directory) {
                RemoveStagedTree(child);
            } else {
                (void)EraseEx(child, host::EraseMode::EvenReadOnly);
            }
        }
    }
    (void)RmDirEx(path);
}

void PlaceUnpacked(std::string_view list) {
    const host::Result<std::string> lines = LoadFile(list);
    // Written last just before the job began.
    const auto written = GetFileInfo(list);
    // Kept until the hidden directories are gone, so that a start after the program ended while it placed, as at a
    // question, still finds them.
    const auto forget = [list] {
        if (GetFileName(list).ends_with(kListExtension)) EraseQuiet(list);
    };
    if (!lines || !written) return forget();
    PendingPlacement pending = ReadList(*lines);

    const bool failed = app::LastJobFailed();
    Placed placed;
    for (const Staging& staging : pending.stagings) {
        // Only what the list names, and only a directory of ours, which no link stands in for.
        const auto info = GetFileInfo(staging.path, Links::Keep);
        if (!info || info->kind != FileKind::Directory || !GetFileName(staging.path).starts_with(kStagingPrefix)) {
            placed.whole = false;
            continue;
        }
        if (failed) ReportIfDiskFull(staging.path);
        if (!failed) Place(staging, written->modified.seconds, placed);
        RemoveStagedTree(staging.path);
    }
    forget();
    if (!failed && placed.whole && !pending.archive.empty() && !pending.erase.empty())
        EraseMovedEntries(pending.archive, std::move(pending.erase));
}

void RemoveAbandonedUnpacks() {
    const std::string& dir = Directories().start;
    const auto listing = ListDirectory(dir, host::ListDetail::Names);
    if (!listing) return;
    for (const host::DirEntry entry : *listing) {
        const std::string_view name = entry.name;
        if (entry.kind != FileKind::Regular || !name.starts_with(kListPrefix) || !name.ends_with(kListExtension))
            continue;
        const std::string_view number =
            name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - kListExtension.size());
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) continue;
        const int instance = StrToInt(number);
        const std::string list = MakePath(dir, name);
        const host::Result<std::string> lines = LoadFile(list);
        const PendingPlacement read = lines ? ReadList(*lines) : PendingPlacement{};
        // Instance numbers are the machine's: another program may hold the number of a loader that has ended.
        const bool ownerEnded = read.owner > 0 && !host::InstanceNumber::Runs(read.owner);
        if (instance != app::LoaderInstance() && host::InstanceNumber::IsLive(instance) && !ownerEnded) continue;
        if (lines) {
            for (const Staging& staging : read.stagings) {
                const auto info = GetFileInfo(staging.path, Links::Keep);
                if (info && info->kind == FileKind::Directory && GetFileName(staging.path).starts_with(kStagingPrefix))
                    RemoveStagedTree(staging.path);
            }
        }
        EraseQuiet(list);
    }
}

}  // namespace archives
