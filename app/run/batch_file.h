#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/result.h"

namespace app {

// ".CMD" under Windows NT and OS/2, else ".BAT".
std::string_view BatchExtension();

// This instance's files in the swap directory: "$QV<n>$" and an extension with its dot, and "QV<n>.SWP".
std::string InstanceFileName(std::string_view extension);
std::string SwapFileName();

// Makes one of them anew: for its owner's eyes only, and never through a link. The second reports a failure.
host::Status CreateInstanceFile(std::string_view path, std::string_view contents);
bool WriteInstanceFile(std::string_view path, std::string_view contents);
// Says why, when the disk is full.
void ReportCannotCreate(std::string_view path, host::DosError error = host::DosError::None);
// Reads and erases one. In a shared swap directory, a link or a file that somebody else put there is not read.
std::optional<std::string> LoadInstanceFile(std::string_view path);

// What %1, %2 and %3 stand for.
struct BatchArguments {
    std::string activeList;  // DOS paths of the lists of selected files; an empty one is passed as "-"
    std::string otherList;
    std::string parameter;  // as typed: it is never read as shell syntax
};

// Writes the batch file and gives the command that runs it, or reports why not. The batch is the `Text()` of one
// `host::ShellText` with "\n" after each line; "host/process/script_writer.h" tells its verbs. It runs in the command's
// own shell, so a `cd` holds, and is erased when the program comes back.
std::optional<std::string> WriteBatchFile(std::string_view batch, const BatchArguments& arguments = {});

// Erases the batch, menu and list files of this instance's last command.
void EraseInstanceFiles();

// Erases the swap, batch and list files that instances which no longer run left behind, for a crash may have kept
// them from going.
void CleanStaleTempFiles();

}  // namespace app
