/*
 * Starts programs with fork and exec, collects their output and exit codes, and finds the children
 * of a process through /proc. RunCommand is a ChildProcess whose output streams lead into a pipe.
 * The destructor relies on Eventually to give a child time to end before it is killed.
 */
#include "tests/support/e2e/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace test {

using namespace std::chrono_literals;

ChildProcess::ChildProcess(const Command& command, const std::vector<std::string>& environment,
                           const std::function<void()>& prepare)
    : id_(fork()) {
    if (id_ < 0) throw std::runtime_error("Cannot start " + command.front());
    if (id_ > 0) return;

    // This setting outlasts execvp for an ordinary program, so it must be made here in the child,
    // before the exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (prepare) prepare();
    clearenv();
    // putenv keeps the pointer, so the strings must live until execvp, which also looks for the
    // program along the PATH set here.
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments.front(), arguments.data());
    std::perror(arguments.front());
    // Leaves without running the exit handlers or flushing the stream buffers that fork copied
    // from the test.
    _exit(127);
}

ChildProcess::~ChildProcess() {
    // Wait has already reaped the child. A kill with id 0 would signal the test's whole process
    // group.
    if (id_ == 0) return;
    kill(id_, SIGTERM);
    if (Eventually([&] { return waitpid(id_, nullptr, WNOHANG) != 0; })) return;
    kill(id_, SIGKILL);
    Wait();
}

int ChildProcess::Wait() {
    int status = 0;
    // Clearing the id keeps the destructor from signalling a reaped process. A child ended by
    // SIGKILL gives 128 + 9 = 137.
    waitpid(std::exchange(id_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

CommandResult RunCommand(const Command& command, const std::vector<std::string>& environment) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("Cannot make a pipe");
    ChildProcess child(command, environment, [&] {
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
    });
    // While the parent holds a write end, the read loop below would never see the end of the
    // output.
    close(ends[1]);
    CommandResult result;
    char buffer[4096];
    // Reading comes before waiting, because a child that fills the pipe blocks until someone
    // empties it.
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, count);
    close(ends[0]);
    result.exitCode = child.Wait();
    return result;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        // "id (name) state parent ...", where the name may hold anything.
        std::string line;
        std::getline(std::ifstream(process.path() / "stat"), line);
        const auto nameEnd = line.rfind(") ");
        // Entries that are no process leave the line empty. Links such as /proc/self would list a
        // process twice.
        if (nameEnd == line.npos || process.is_symlink()) continue;
        // The 4 skips the parenthesis, a blank, the state letter and another blank.
        if (std::stoi(line.substr(nameEnd + 4)) == parent) children.push_back(std::stoi(line));
    }
    return children;
}

bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (auto pause = 1ms; !condition(); pause = std::min(pause * 2, 50ms)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace test
