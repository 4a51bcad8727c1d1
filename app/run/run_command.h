#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/process/job.h"

// Running commands. A command is text for the POSIX shell; put names into one only with `host::ShellText`.
// The caller asks `CloseDiskEditors` first, except where noted. None of these returns once something is to be run.

namespace app {

inline constexpr std::size_t kMaxTypedCommand = 126;

// Runs the text as it is, of any length. The message is shown as a line before the command's output.
void ExecCommandLine(std::string_view command, std::string_view message = {});
// For what the user typed: refuses a text that is too long, expands the name macros, and echoes the prompt. The
// characters of names that the program put in are `inserted`, which the limit leaves out.
void ExecTypedCommand(std::string_view command, std::size_t inserted = 0);
// `ExecCommandLine`, unless the prompt's style asks for a separate session.
void RunCommand(std::string_view command, bool echo);

void RunInteractiveShell();
// Only starts the program afresh, with its desktop.
void RestartProgram();

// Runs programs without a shell. It asks `CloseDiskEditors` itself, and reports a job that cannot be run. A step that
// fails is reported after the restart, and the pending file is then not opened.
void RunJob(const host::Job& job);
bool LastJobFailed();
void ReportFailedJob();

// Runs a file if the host can start it and neither Shift nor Alt is held; false otherwise.
bool RunProgramFile(std::string_view path);

// Makes a command the last of the command line's history, unless it is empty.
void PutCommandLineText(std::string_view text, bool redraw = true);

// The prompt and the command, as a shell would have shown them.
std::string EchoOf(std::string_view command);

}  // namespace app
