#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace test {

using Command = std::vector<std::string>;

// A program that runs beside the test. It is ended with this object, or with the test if that crashes.
class ChildProcess {
public:
    // `prepare` runs in the child, which then gets exactly that environment.
    ChildProcess(const Command& command, const std::vector<std::string>& environment,
                 const std::function<void()>& prepare = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;

    pid_t Id() const { return id_; }
    // The exit code, or 128 plus the signal.
    int Wait();

private:
    pid_t id_;
};

struct CommandResult {
    int exitCode = 0;
    std::string output;  // Both streams.
};

CommandResult RunCommand(const Command& command, const std::vector<std::string>& environment);

// The processes that a process has started.
std::vector<pid_t> ChildrenOf(pid_t parent);

// Tries again and again until the condition holds; false when that takes far too long.
bool Eventually(const std::function<bool()>& condition);

}  // namespace test
