#pragma once

#include <string>
#include <string_view>

#include "host/process/messages.h"
#include "loader/installation.h"
#include "loader/process_state.h"
#include "loader/relay.h"

namespace loader {

// The option, followed by a file name, with which a shell calls the loader to save its state.
inline constexpr std::string_view kSaveStateOption = "--save-state";

// Carries out what the program asks for. Afterwards the loader has the directory and environment that it left.
class TaskRunner {
public:
    TaskRunner(Relay& relay, Installation installation, std::string privateDirectory)
        : relay_(relay), installation_(std::move(installation)), privateDirectory_(std::move(privateDirectory)) {}

    host::messages::Outcome Run(const host::messages::RunRequest& request);

private:
    using Outcome = host::messages::Outcome;

    Outcome Perform(const host::messages::Restart&) { return {}; }
    Outcome Perform(const host::messages::InteractiveShell&);
    Outcome Perform(const host::messages::Script& script);
    Outcome Perform(const host::messages::Job& job);

    int RunStep(const host::messages::Step& step);
    std::string Locate(const std::string& program) const;
    void StartFreshLine();

    Relay& relay_;
    Installation installation_;
    std::string privateDirectory_;
    ProcessState state_;
};

}  // namespace loader
