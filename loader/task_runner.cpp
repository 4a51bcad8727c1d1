#include "loader/task_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/clock.h"
#include "loader/system.h"

namespace loader {
namespace {

using namespace host::messages;

constexpr char kPosixShell[] = "/bin/sh";
constexpr host::Duration kHundredth = 10 * host::kMillisecond;

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).push_back('\n');
    return text;
}

}  // namespace

Outcome TaskRunner::Run(const RunRequest& request) {
    state_ = {request.memo.hostDirectory, request.environment};
    state_.Adopt();
    if (!request.echo.empty()) relay_.Show("\r" + request.echo + "\r\n");

    const host::Duration start = host::TheClock().Monotonic();
    Outcome outcome = std::visit([this](const auto& task) { return Perform(task); }, request.task);
    if (request.timed) {
        outcome.elapsedHundredths = std::max<host::Duration>((host::TheClock().Monotonic() - start) / kHundredth, 1);
    }

    StartFreshLine();
    if (request.pause) {
        relay_.Show("Press any key to return to Korvalith.");
        relay_.AwaitKey();
        relay_.Show("\r\x1b[K");
    }
    state_.Adopt();
    return outcome;
}

Outcome TaskRunner::Perform(const InteractiveShell&) {
    relay_.Show("Type \"exit\" to return to Korvalith.\r\n");
    const Ending ending = relay_.Run({.arguments = {EnvironmentOr("SHELL", kPosixShell)}, .followDirectory = true});
    struct stat before {};
    struct stat after {};
    const bool moved = stat(ending.lastDirectory.c_str(), &after) == 0 &&
                       (stat(".", &before) != 0 || before.st_dev != after.st_dev || before.st_ino != after.st_ino);
    if (moved) state_.directory = ending.lastDirectory;
    return {.exitCode = ending.exitCode};
}

Outcome TaskRunner::Perform(const Script& script) {
    // With the keyboard's signals trapped the shell outlives a program that catches them, and still saves its state.
    const std::string stateFile = privateDirectory_ + "/.shell-state";
    const std::string save =
        Quoted(installation_.loader) + ' ' + std::string(kSaveStateOption) + ' ' + Quoted(stateFile);
    const std::string traps = "trap " + Quoted(save) + " EXIT; trap 'exit 130' INT; trap 'exit 131' QUIT; ";

    const Ending ending =
        relay_.Run({.arguments = {EnvironmentOr("COMSPEC", kPosixShell), "-c", traps + script.source}});
    if (const auto left = ProcessState::Load(stateFile)) state_.TakeChanges(*left);
    unlink(stateFile.c_str());
    return {.exitCode = ending.exitCode};
}

Outcome TaskRunner::Perform(const Job& job) {
    Outcome outcome;
    for (const Step& step : job.steps) {
        const std::uint64_t printedBefore = relay_.Screen().GlyphsPrinted();
        outcome.exitCode = RunStep(step);
        if (outcome.exitCode == 0) continue;
        outcome.failedProgram = step.arguments.front().text;
        if (relay_.Screen().GlyphsPrinted() != printedBefore)
            outcome.lastLine = relay_.Screen().LastLine(printedBefore);
        break;
    }
    if (!job.scratchDirectory.empty()) RemoveTree(job.scratchDirectory);
    return outcome;
}

int TaskRunner::RunStep(const Step& step) {
    Launch launch{.directory = step.directory, .outputFile = step.outputFile};
    std::vector<std::string> lists;
    bool ready = true;
    for (const Argument& argument : step.arguments) {
        launch.arguments.push_back(argument.text);
        if (!argument.isList) continue;
        const std::string& list =
            lists.emplace_back(privateDirectory_ + "/names" + std::to_string(lists.size()) + ".lst");
        launch.arguments.back() += list;
        if (!CreateFile(list, JoinLines(argument.lines), S_IRUSR | S_IWUSR)) {
            relay_.Show("korvalith: cannot write the list of names: " + std::string(std::strerror(errno)) + "\r\n");
            ready = false;
        }
    }
    launch.arguments.front() = Locate(launch.arguments.front());

    const int exitCode = ready ? relay_.Run(launch).exitCode : kCannotRun;
    for (const std::string& list : lists) unlink(list.c_str());
    return exitCode;
}

// The programs that come with Korvalith lie beside it, and not on anyone's PATH.
std::string TaskRunner::Locate(const std::string& program) const {
    const std::string own = installation_.library + '/' + program;
    const bool isOwn = program.find('/') == std::string::npos && access(own.c_str(), X_OK) == 0 && !IsDirectory(own);
    return isOwn ? own : program;
}

void TaskRunner::StartFreshLine() {
    if (!relay_.Screen().AtStartOfLine()) relay_.Show("\r\n");
}

}  // namespace loader
