#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "host/process/channel.h"
#include "loader/console.h"
#include "loader/installation.h"
#include "loader/relay.h"
#include "loader/signals.h"
#include "loader/task_runner.h"

namespace loader {

// The loader's life: start the program, run what it asks for, start it again, until it ends without asking.
class Supervisor {
public:
    Supervisor(const Installation& installation, int instance, const std::string& privateDirectory,
               std::vector<std::string> arguments);

    // Returns the exit code of the whole.
    int Run();

private:
    using Request = host::Parcel<host::messages::RunRequest>;

    struct ProgramEnd {
        int exitCode = 0;
        std::optional<Request> request;
    };

    ProgramEnd RunProgram();
    std::optional<pid_t> Spawn(const host::Channel& programsEnd);
    ProgramEnd Attend(pid_t program, host::Channel& channel);
    void ReportDeath(int signal);
    void Serve(Request request);

    std::vector<std::string> commandLine_;
    Signals signals_;
    Console console_;
    Relay relay_;
    TaskRunner runner_;
    host::Parcel<host::messages::Welcome> welcome_;
};

}  // namespace loader
