#include "archives/drive/unpack_staging.h"

#include <algorithm>

#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "archives/archive_reading.h"
#include "archives/drive/archiver_jobs.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/files/unique_file.h"
#include "core/text/numbers.h"
#include "fileops/copy/copy_files.h"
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

constexpr std::string_view kStagingPrefix = ".korvalith-unpack-";
constexpr char kField = '\t';
constexpr char kStagingLine = 'S';
constexpr char kArchiveLine = 'E';
constexpr char kNameLine = 'N';
constexpr int kNameWidth = 40;

// What the job that is being built will leave to place. A job is built from nothing and handed over before the next
// begins, so its first staging starts anew.
struct PendingPlacement {
    std::vector<std::string> stagings;
    std::string archive;  // whose entries go once all are placed
    std::vector<std::string> erase;
    std::string list;
};

PendingPlacement& Pending() {
    static PendingPlacement pending;
    return pending;
}

// The list names DOS paths, which hold no control character, and stored names, which hold no line break.
void WriteList(PendingPlacement& pending) {
    std::string lines;
    for (const std::string& staging : pending.stagings) lines += std::string{kStagingLine, kField} + staging + '\n';
    if (!pending.archive.empty()) {
        lines += std::string{kArchiveLine, kField} + pending.archive + '\n';
        for (const std::string& name : pending.erase) lines += std::string{kNameLine, kField} + name + '\n';
    }
    if (pending.list.empty()) {
        const host::Result<std::string> list = UniqueName(NewUniqueNumber(), "UNP");
        if (!list) return;
        pending.list = *list;
        app::AdoptTempCopy(pending.list);
    }
    if (SaveFile(pending.list, lines)) app::SetPendingOpen(app::PendingAction::PlaceUnpacked, pending.list);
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

void Place(const std::string& staging, Placed& placed) {
    const std::vector<std::string> dropped = DropEscapingLinks(staging);
    if (!dropped.empty()) {
        placed.whole = false;
        tui::ShowError(Text::LinksNotUnpacked, static_cast<int>(dropped.size()),
                       tui::FitName(dropped.front().substr(staging.size() + 1), kNameWidth));
    }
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

std::optional<std::string> StageUnpack(host::Job& job, std::string_view target) {
    PendingPlacement& pending = Pending();
    if (job.steps.empty()) pending = {};
    const std::string into = WithoutSeparator(FExpandEx(target));
    for (const std::string& staging : pending.stagings) {
        if (WithoutSeparator(GetDirPart(staging)) == into) return staging;
    }
    const std::string staging = MakePath(into, std::string(kStagingPrefix) + HexLong(NewUniqueNumber()));
    if (staging.size() > host::kMaxPathLength) {
        tui::ShowError(Text::PathTooLong);
        return std::nullopt;
    }
    // Made by the job, so that a job that never starts leaves nothing; private while the archiver writes there.
    job.steps.push_back({.words = {JobWord::Setting("mkdir -m 700 --"), JobWord::Path(staging)}});
    pending.stagings.push_back(staging);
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
    app::EraseTempCopy(list);
    if (!lines) return;
    std::vector<std::string> stagings;
    std::string archive;
    std::vector<std::string> erase;
    std::string_view rest = *lines;
    while (!rest.empty()) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        if (line.size() < 2 || line[1] != kField) continue;
        const std::string field(line.substr(2));
        switch (line.front()) {
            case kStagingLine: stagings.push_back(field); break;
            case kArchiveLine: archive = field; break;
            case kNameLine: erase.push_back(field); break;
            default: break;
        }
    }

    const bool failed = app::LastJobFailed();
    Placed placed;
    for (const std::string& staging : stagings) {
        // Only what the list names, and only a directory of ours, which no link stands in for.
        const auto info = GetFileInfo(staging, Links::Keep);
        if (!info || info->kind != FileKind::Directory || !GetFileName(staging).starts_with(kStagingPrefix)) {
            placed.whole = false;
            continue;
        }
        if (!failed) Place(staging, placed);
        RemoveStagedTree(staging);
    }
    if (!failed && placed.whole && !archive.empty() && !erase.empty()) EraseMovedEntries(archive, std::move(erase));
}

}  // namespace archives
