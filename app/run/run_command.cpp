/*
 * Turns requests to run something into messages for `HandOver`, or shows an error where that
 * cannot be done. Typed text passes the length check and the macro expansion before it reaches
 * `ExecCommandLine`, while `RunCommand` chooses between that function and an OS/2 session. Jobs
 * are resolved into programs and go without a shell. How the last job ended is read from what the
 * loader passed to this start of the program.
 */
#include "app/run/run_command.h"

#include "app/run/command_prompt.h"
#include "app/run/hand_over.h"
#include "app/run/name_macros.h"
#include "app/run/os2_session.h"
#include "core/commands/name_macros.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/strings.h"
#include "host/process/loader_link.h"
#include "host/process/script_writer.h"
#include "host/process/shell_text.h"
#include "host/text/cp866.h"
#include "resources/app/commands.h"
#include "resources/app/run.h"
#include "tui/events/keyboard.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"

namespace app {
namespace {

using namespace core;
using namespace tui;

// The exit status with which a POSIX shell reports a command that it did not find.
constexpr int kProgramNotFound = 127;

void Refuse(TextId reason) {
    CancelRun();
    ShowError(reason);
}

// On a disk image, the command would act on whatever directory the process was in before.
bool CanRunHere() {
    if (HostPathOf(GetDirEx())) return true;
    Refuse(Text::OutOfReach);
    return false;
}

TextId ReasonOf(DosError error) {
    switch (error) {
        case DosError::InvalidName: return Text::NameCannotBePassed;
        case DosError::FileNotFound: return Text::NoProgramSet;
        case DosError::NameTooLong: return Text::CommandTooLong;
        default: return Text::OutOfReach;
    }
}

}  // namespace

CurrentFileNames AskCurrentFileNames() {
    CurrentFileNames names;
    // The answer is written through the pointer during the broadcast. If no window answers, both
    // names stay empty.
    Broadcast(Desktop(), Cmd::FillCurrentFileNames, &names);
    return names;
}

void ExecCommandLine(std::string_view command, std::string_view message) {
    if (CanRunHere()) HandOver(host::messages::Script{host::CommandToScript(command)}, message);
}

void ExecTypedCommand(std::string_view command, std::size_t inserted) {
    // Blanks at the end do not count, and names put in by the program raise the limit: with 10
    // such characters it is 136. The check comes before the macros are expanded, so the expanded
    // command may be longer.
    if (TrimRightCopy(command).size() > kMaxTypedCommand + inserted) return Refuse(Text::CommandTooLong);
    const CurrentFileNames files = AskCurrentFileNames();
    const auto expanded = ExpandNameMacros(command, files.active, files.other);
    if (!expanded) return Refuse(ReasonOf(expanded.Error()));
    // The echo shows the command as typed, with its macros unexpanded.
    ExecCommandLine(*expanded, EchoOf(command));
}

void RunCommand(std::string_view command, bool echo) {
    CommandPrompt* prompt = ThePrompt();
    const PromptStyle style = prompt ? prompt->Style() : PromptStyle::Plain;
    if (style != PromptStyle::FullScreenSession && style != PromptStyle::WindowedSession) {
        return ExecCommandLine(command, echo ? EchoOf(command) : "");
    }
    RunInOs2Session(command, false,
                    style == PromptStyle::WindowedSession ? SessionKind::Windowed : SessionKind::FullScreen);
    // `prompt` cannot be null here, because without a prompt the style is Plain and the function
    // has already returned. The line is recorded at this point since the program goes on running
    // beside the session.
    prompt->RecordLine();
}

void RunInteractiveShell() {
    if (CanRunHere()) HandOver(host::messages::InteractiveShell{});
}

void RestartProgram() { HandOver(host::messages::Restart{}); }

void RunJob(const host::Job& job) {
    auto resolved = host::ResolveJob(job);
    // Resolving comes first, so a job that cannot run is refused before any disk editor is asked
    // to close.
    if (!resolved) return Refuse(ReasonOf(resolved.Error()));
    if (CloseDiskEditors()) HandOver(*std::move(resolved));
}

// The name of the failed program serves as the flag: it is empty when no job failed.
bool LastJobFailed() { return !host::TheLoader().welcome.outcome.failedProgram.empty(); }

void ReportFailedJob() {
    if (!LastJobFailed()) return;
    const host::messages::Outcome& outcome = host::TheLoader().welcome.outcome;
    // Whole, however long: the box wraps them, and lets them scroll when they are taller than the screen.
    const std::string program = host::TextFromUtf8(outcome.failedProgram);
    if (outcome.exitCode == kProgramNotFound) return ShowError(Text::ProgramMissing, outcome.lastLine);
    ShowError(Text::JobFailed, program, outcome.exitCode, outcome.lastLine);
}

bool RunProgramFile(std::string_view path) {
    if (ShiftHeld() || AltHeld() || !IsRunnable(path)) return false;

    // Never the bare name, which the shell would seek along PATH.
    host::ShellText command;
    // The directory part loses its separator to compare equal to the current directory. With
    // "C:\BIN" current, "C:\BIN\RUN" becomes "./RUN", while a file elsewhere is given by its path.
    if (WithoutSeparator(GetDirPart(FExpandEx(path))) == GetDirEx()) {
        command.Append("./");
        command.AppendName(GetFileName(path));
    } else if (!command.AppendPath(path)) {
        // A path that cannot be put into a command ends here, before the history is touched.
        return false;
    }
    // This must come before `RunCommand`, which does not return once the command is handed over.
    PutCommandLineText(command.Text());
    RunCommand(command.Text(), true);
    return true;
}

void PutCommandLineText(std::string_view text, bool redraw) {
    if (CommandPrompt* prompt = ThePrompt(); prompt && !text.empty()) prompt->PutText(text, redraw);
}

// In "C:\WORK" the command "ls" gives "C:\WORK>ls".
std::string EchoOf(std::string_view command) { return GetDirEx() + '>' + std::string(command); }

}  // namespace app
