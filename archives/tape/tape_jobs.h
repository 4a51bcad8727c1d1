#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"

// The job files that the tape program carries out: a restore job (".RD") copies entries from the tape to disk, a
// backup job (".WR") from disk to the tape. Each run appends an empty line and one line per entry; a new file
// begins with "IDENT".

namespace archives {

enum class TapeJob : std::uint8_t { Restore, Backup };

// The job file beside a catalogue: C:\ARVID\TAPE7.AVT gives C:\ARVID\TAPE7.RD.
std::string TapeJobFileName(std::string_view catalogName, TapeJob job);

// False for a name that could add a job line or reach outside the target: quotes, control characters such as
// line ends, or a component "." or ".." (a name is one component, so it holds no separator either).
bool IsSafeTapeJobName(std::string_view name);

// "COPY TP:\GAMES\X.TXT D:\X.TXT /O/R/C/H", or COPYDIR with /I for a directory.
std::string RestoreJobLine(std::string_view tapePath, std::string_view diskPath, bool isDirectory);
// "COPY C:\X.TXT TP:\GAMES\X.TXT /O/R/C/H", or COPYDIR with /I for a directory.
std::string BackupJobLine(std::string_view diskPath, std::string_view tapePath, bool isDirectory);

// An entry chosen for a job.
struct TapeJobEntry {
    std::string longName;
    std::string shortName;  // the 8.3 form, which a restore names its copy by
    bool isDirectory = false;
};

// The lines of one run, the directories a restore makes first, and the names it would not write.
struct TapeJobPlan {
    std::vector<std::string> lines;
    std::vector<std::string> directoriesToMake;
    std::vector<std::string> refused;
};
// From the tape directory (inside the catalogue, "" at its root) to a disk directory, through a name mask.
TapeJobPlan PlanRestoreJob(std::string_view tapeDir, std::span<const TapeJobEntry> entries, std::string_view target,
                           std::string_view nameMask);
// From a disk directory to the tape directory.
TapeJobPlan PlanBackupJob(std::string_view sourceDir, std::string_view tapeDir, std::span<const TapeJobEntry> entries);

struct TapeJobWritten {
    host::Status status;
    bool created = false;  // a new job file, not one appended to
};
// Appends the lines to the job file, creating it when there is none.
TapeJobWritten WriteTapeJob(std::string_view path, const std::vector<std::string>& lines);

}  // namespace archives
