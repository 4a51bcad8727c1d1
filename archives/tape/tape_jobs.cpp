/*
 * Turns chosen entries into text lines for a job file in two separate steps. Planning only builds
 * strings: it checks the names, sorts out the refused ones and formats the rest, without touching
 * the disk. Writing then appends the finished lines as they are, so the name checks have to happen
 * in the planning.
 */
#include "archives/tape/tape_jobs.h"

#include <algorithm>

#include "core/files/paths.h"
#include "core/files/text_writer.h"

using namespace core;

namespace archives {
namespace {

constexpr std::string_view kIdent = "IDENT";
constexpr std::string_view kTape = "TP:";
constexpr std::string_view kFileSwitches = " /O/R/C/H";
constexpr std::string_view kDirSwitches = " /I/O/R/C/H";

std::string_view Verb(bool isDirectory) { return isDirectory ? "COPYDIR " : "COPY "; }
std::string_view Switches(bool isDirectory) { return isDirectory ? kDirSwitches : kFileSwitches; }

}  // namespace

// The catalogue's extension is dropped, so TAPE7.TDR and TAPE7.AVT in one directory share their
// job files.
std::string TapeJobFileName(std::string_view catalogName, TapeJob job) {
    const PathParts parts = SplitPath(catalogName);
    return MakePath(parts.dir, parts.name + (job == TapeJob::Restore ? ".RD" : ".WR"));
}

bool IsSafeTapeJobName(std::string_view name) {
    if (name.empty() || IsDotName(name)) return false;
    // The cast matters where char is signed: a letter above 0x7F would be negative, compare below
    // 0x20 and be refused.
    return std::ranges::none_of(
        name, [](char c) { return c == '"' || c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20; });
}

std::string RestoreJobLine(std::string_view tapePath, std::string_view diskPath, bool isDirectory) {
    return std::string(Verb(isDirectory)) + std::string(kTape) + QuoteName(tapePath) + ' ' + QuoteName(diskPath) +
           std::string(Switches(isDirectory));
}

std::string BackupJobLine(std::string_view diskPath, std::string_view tapePath, bool isDirectory) {
    return std::string(Verb(isDirectory)) + QuoteName(diskPath) + ' ' + std::string(kTape) + QuoteName(tapePath) +
           std::string(Switches(isDirectory));
}

namespace {

// Every component of a path that comes from a catalogue must be safe too, as it lands in the same line.
bool IsSafeTapePath(std::string_view path) {
    // An empty path, the root, passes at once. "GAMES\OLD" is checked as "GAMES", then "OLD",
    // where min turns the failed find into the length 3. A leading or doubled separator gives an
    // empty component and fails.
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('\\'), path.size());
        if (!IsSafeTapeJobName(path.substr(0, end))) return false;
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return true;
}

std::string TapePath(std::string_view tapeDir, std::string_view name) {
    return MakePath("\\" + std::string(tapeDir), name);
}

}  // namespace

TapeJobPlan PlanRestoreJob(std::string_view tapeDir, std::span<const TapeJobEntry> entries, std::string_view target,
                           std::string_view nameMask) {
    TapeJobPlan plan;
    for (const TapeJobEntry& entry : entries) {
        // The mask shapes only the disk name: README.TXT through "*.BAK" is copied to README.BAK,
        // while the tape side keeps the long name. The result is checked as well, since the mask
        // has a part in it.
        const std::string copyName = WildRenameTarget(entry.shortName, nameMask);
        if (!IsSafeTapePath(tapeDir) || !IsSafeTapeJobName(entry.longName) || !IsSafeTapeJobName(copyName)) {
            plan.refused.push_back(entry.longName);
            continue;
        }
        const std::string disk = MakePath(target, copyName);
        if (entry.isDirectory) plan.directoriesToMake.push_back(disk);
        plan.lines.push_back(RestoreJobLine(TapePath(tapeDir, entry.longName), disk, entry.isDirectory));
    }
    return plan;
}

TapeJobPlan PlanBackupJob(std::string_view sourceDir, std::string_view tapeDir, std::span<const TapeJobEntry> entries) {
    TapeJobPlan plan;
    for (const TapeJobEntry& entry : entries) {
        // A tape directory that fails refuses every entry, one by one, and leaves no lines.
        if (!IsSafeTapePath(tapeDir) || !IsSafeTapeJobName(entry.longName)) {
            plan.refused.push_back(entry.longName);
            continue;
        }
        plan.lines.push_back(
            BackupJobLine(MakePath(sourceDir, entry.longName), TapePath(tapeDir, entry.longName), entry.isDirectory));
    }
    return plan;
}

TapeJobWritten WriteTapeJob(std::string_view path, const std::vector<std::string>& lines) {
    TapeJobWritten written;
    host::Result<TTextWriter> writer = TTextWriter::Append(path);
    // Only a missing file leads to a new one; another error is returned, so an existing job is not
    // replaced.
    if (!writer && writer.Error() == host::DosError::FileNotFound) {
        writer = TTextWriter::Rewrite(path, OpenMode::CreateNew);
        written.created = true;
    }
    if (!writer) {
        written.status = writer.Error();
        return written;
    }
    if (written.created) writer->WriteLn(kIdent);
    // Sets this run apart from what stands above it: two entries add three lines, or four with the
    // heading of a new file.
    writer->WriteLn();
    for (const std::string& line : lines) writer->WriteLn(line);
    written.status = writer->Close();
    return written;
}

}  // namespace archives
