#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "host/terminal/video.h"

// What the program and the loader tell each other. Every path and text here is in the host's own bytes.
namespace host::messages {

// The variable that tells the program which descriptor is its end of the channel.
inline constexpr char kChannelVariable[] = "QVLOADER";

// What one run of the program leaves for the next. The loader only keeps it.
struct Memo {
    bool commandLineHidden = false;
    std::string directory;      // The current directory as the program wrote it,
    std::string hostDirectory;  // and where that was on the host.
    std::string swapDirectory;
    std::vector<std::string> tempCopies;  // The files that are the program's to erase, as it wrote them.
    std::vector<std::string> ports;       // The devices whose descriptors travel with the message, in their order.

    auto Fields() { return std::tie(commandLineHidden, directory, hostDirectory, swapDirectory, tempCopies, ports); }
};

// Nothing is run: the program only starts again.
struct Restart {
    auto Fields() { return std::tie(); }
};

// The user's own shell, until they leave it.
struct InteractiveShell {
    auto Fields() { return std::tie(); }
};

// Source text for a POSIX shell.
struct Script {
    std::string source;

    auto Fields() { return std::tie(source); }
};

struct Argument {
    std::string text;
    bool isList = false;  // The lines go into a file, whose path is appended to the text.
    std::vector<std::string> lines;

    auto Fields() { return std::tie(text, isList, lines); }
};

struct Step {
    std::string directory;
    std::vector<Argument> arguments;  // The first names the program.
    std::string outputFile;           // Takes the standard output, unless it is empty.

    auto Fields() { return std::tie(directory, arguments, outputFile); }
};

// Programs that are run one after the other, without a shell, until one fails.
struct Job {
    std::vector<Step> steps;
    std::string scratchDirectory;  // Removed afterwards, unless it is empty.

    auto Fields() { return std::tie(steps, scratchDirectory); }
};

using Task = std::variant<Restart, InteractiveShell, Script, Job>;

// The program's last word, when it wants something run and to be started again.
struct RunRequest {
    Task task;
    std::string echo;  // A line to show first.
    bool pause = false;
    bool timed = false;
    std::vector<std::string> environment;  // NAME=value
    std::string typeAhead;                 // Terminal input that was read and not used.
    Memo memo;

    auto Fields() { return std::tie(task, echo, pause, timed, environment, typeAhead, memo); }
};

struct Outcome {
    std::int32_t exitCode = 0;
    std::int64_t elapsedHundredths = 0;  // 0 unless the request was timed.
    std::string failedProgram;           // Of the step that stopped a job.
    std::string lastLine;                // The last thing that step printed, in cp866.

    auto Fields() { return std::tie(exitCode, elapsedHundredths, failedProgram, lastLine); }
};

// The loader's first word to each run of the program.
struct Welcome {
    std::int32_t instance = 0;
    bool firstStart = true;
    std::string privateDirectory;
    Outcome outcome;
    ScreenImage screen;
    std::string typeAhead;
    Memo memo;
    bool closeRequested = false;  // SIGTERM came while the command ran, and is the program's to answer.

    auto Fields() {
        return std::tie(instance, firstStart, privateDirectory, outcome, screen, typeAhead, memo, closeRequested);
    }
};

}  // namespace host::messages
