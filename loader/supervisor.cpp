/*
 * Alternates between a child program and the commands that it asks for. Run has RunProgram start
 * the program and attend it until it ends; a request that it left goes to Serve, whose results
 * wait in welcome_ for the next start. The loader's signals are blocked and read from a descriptor
 * in Attend, which passes stops and calls to end on to the program.
 */
#include "loader/supervisor.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "loader/process_state.h"
#include "loader/system.h"

namespace loader {

using host::Channel;
using host::messages::RunRequest;

Supervisor::Supervisor(const Installation& installation, int instance, const std::string& privateDirectory,
                       std::vector<std::string> arguments)
    : commandLine_(std::move(arguments)), relay_(console_, signals_), runner_(relay_, installation, privateDirectory) {
    commandLine_.insert(commandLine_.begin(), installation.Program());
    welcome_.message.instance = instance;
    welcome_.message.privateDirectory = privateDirectory;
}

int Supervisor::Run() {
    while (true) {
        ProgramEnd end = RunProgram();
        // The exit code counts only when the program left no request. After a command, an end
        // signal held by the relay gives 128 plus its number instead: 143 for SIGTERM, which is
        // 15.
        if (!end.request) return end.exitCode;
        Serve(std::move(*end.request));
        if (relay_.EndSignal() != 0) return kKilledBy + relay_.EndSignal();
    }
}

Supervisor::ProgramEnd Supervisor::RunProgram() {
    auto ends = Channel::Open();
    const std::optional<pid_t> program = ends ? Spawn(ends->second) : std::nullopt;
    if (!program) {
        ComplainWithReason("cannot start " + commandLine_.front());
        return {.exitCode = kCannotRun};
    }
    Channel channel = std::move(ends->first);
    ends.reset();

    // A program that ends without listening says why by itself.
    welcome_.message.screen = relay_.Screen().Snapshot();
    (void)channel.Send(welcome_.message, welcome_.descriptors);
    welcome_.descriptors.clear();
    return Attend(*program, channel);
}

std::optional<pid_t> Supervisor::Spawn(const Channel& programsEnd) {
    std::vector<std::string> environment = ProcessState::Current().environment;
    environment.insert(environment.begin(),
                       std::string(host::messages::kChannelVariable) + '=' + std::to_string(programsEnd.Socket()));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, programsEnd.Socket(), programsEnd.Socket());  // Keeps it open.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The loader blocks the signals that it reads from a descriptor, and a mask outlives exec:
    // without this the program would start with SIGINT and SIGTERM held back.
    posix_spawnattr_setsigmask(&attributes, &signals_.OriginalMask());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t program = 0;
    const int error = posix_spawn(&program, commandLine_.front().c_str(), &actions, &attributes,
                                  PointersTo(commandLine_).data(), PointersTo(environment).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno, where ComplainWithReason looks for
    // it.
    errno = error;
    return error == 0 ? std::optional(program) : std::nullopt;
}

Supervisor::ProgramEnd Supervisor::Attend(pid_t program, Channel& channel) {
    ProgramEnd end;
    bool listening = true;
    bool stopPassedOn = false;
    while (true) {
        // poll passes over a negative descriptor. A channel that the program has closed would stay
        // ready and keep this loop spinning, so it is watched for one message alone.
        pollfd sources[] = {{listening ? channel.Socket() : -1, POLLIN, 0},
                            {relay_.BackgroundOutput(), POLLIN, 0},
                            {signals_.Source(), POLLIN, 0}};
        const auto& [message, background, signalled] = sources;
        poll(sources, std::size(sources), -1);

        if (message.revents != 0) {
            end.request = channel.Receive<RunRequest>();
            listening = false;
        }
        if (background.revents != 0) relay_.AbsorbBackgroundOutput();
        if (signalled.revents == 0) continue;

        for (Arrival arrival = signals_.Next(); arrival.number != 0; arrival = signals_.Next()) {
            // The program gives the terminal back to the shell before it stops, and the loader follows it.
            if (arrival.number == SIGTSTP && arrival.sender != program) stopPassedOn = kill(program, SIGTSTP) == 0;
            if (Signals::AsksToEnd(arrival.number)) kill(program, arrival.number);
        }
        int status = 0;
        // Other signals than SIGCHLD lead here too, when the program may have nothing to report,
        // so this must not wait.
        if (waitpid(program, &status, WNOHANG | WUNTRACED) != program) continue;
        // A program that ended before it could take the stop passed on to it leaves the stop to the loader, which
        // would otherwise lose it on the way to the command that the program asked for.
        if (std::exchange(stopPassedOn, false) || WIFSTOPPED(status)) {
            // Not every shell puts its own modes back; the program takes the terminal again when it goes on.
            if (tcgetpgrp(STDIN_FILENO) == getpgrp()) console_.GiveBack();
            // If the program is merely stopped, the loop then waits for it again; if it has ended,
            // its request and exit code are still collected below.
            Signals::StopHere();
            if (WIFSTOPPED(status)) continue;
        }

        // The request and the end may both come between two polls. What a dead program sent is
        // already in the socket, so a poll that does not wait finds it; without this Run would see
        // no request and end.
        pollfd lastWord{channel.Socket(), POLLIN, 0};
        if (listening && poll(&lastWord, 1, 0) > 0) end.request = channel.Receive<RunRequest>();
        if (WIFSIGNALED(status)) ReportDeath(WTERMSIG(status));
        end.exitCode = ExitCodeOf(status);
        return end;
    }
}

void Supervisor::ReportDeath(int signal) {
    // From any other signal the program has restored the terminal by itself.
    if (signal == SIGKILL) console_.Reset();
    if (signal != SIGHUP && signal != SIGTERM) Complain(std::string("the program was stopped: ") + strsignal(signal));
}

void Supervisor::Serve(Request request) {
    host::messages::Welcome& next = welcome_.message;
    next.firstStart = false;
    // The command runs before the rest is gathered, so that input left unread during it is
    // included. Keys that came with the request go before those: "ab" and "cd" give "abcd".
    next.outcome = runner_.Run(request.message);
    next.closeRequested = relay_.TakeCloseRequest();
    next.typeAhead = request.message.typeAhead + relay_.TakeUnreadInput();
    next.memo = std::move(request.message.memo);
    welcome_.descriptors = std::move(request.descriptors);
}

}  // namespace loader
