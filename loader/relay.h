#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/descriptor.h"
#include "loader/console.h"
#include "loader/screen/screen_model.h"
#include "loader/signals.h"

namespace loader {

// One program to start. It gets the loader's environment.
struct Launch {
    std::vector<std::string> arguments;  // The first is sought along PATH.
    std::string directory;               // The loader's own when empty.
    std::string outputFile;              // Takes the standard output, unless it is empty.
    bool followDirectory = false;        // Keep track of where the program goes.
};

struct Ending {
    int exitCode = 0;
    std::string lastDirectory;  // Where the program was last seen, if it was followed.
};

// Runs programs on a terminal of the loader's own, which it relays to the user's and follows in a screen model.
// That terminal lasts as long as the loader, so what a command leaves in the background can go on writing to it.
class Relay {
public:
    Relay(Console& console, Signals& signals) : console_(console), signals_(signals), screen_(console.Size()) {}

    Ending Run(const Launch& launch);
    // The signal that asked Korvalith to end while something ran, or 0.
    int EndSignal() const { return endSignal_; }
    // Whether the close request (SIGTERM) came while a command ran. It waits for the command's end, so that the
    // program can ask the user, as it does when it is asked itself.
    bool TakeCloseRequest() { return std::exchange(closeRequested_, false); }

    // Shows text as if a command had printed it.
    void Show(std::string_view bytes);
    void AwaitKey();
    // What was typed at the commands and not read by them.
    std::string TakeUnreadInput();

    // Becomes readable when a background job prints. -1 before the first command.
    int BackgroundOutput() const { return master_.Get(); }
    // Takes such output into the screen model alone, since the user's terminal belongs to the program.
    void AbsorbBackgroundOutput();

    ScreenModel& Screen();

private:
    bool OpenTerminal();
    void FitToConsole();
    void Pump(pid_t keeper, bool followDirectory, Ending& ending);
    bool HandleSignals(pid_t keeper, Ending& ending);
    void HangUp(int signal, pid_t keeper);
    void StopWithTheConsole(bool passingOutputThrough);
    std::string ReadOutput();
    void SendInput();

    Console& console_;
    Signals& signals_;
    ScreenModel screen_;
    host::Descriptor master_;
    host::Descriptor slave_;
    std::string unsent_;  // Typed, and waiting for room in the command's terminal.
    int endSignal_ = 0;
    bool closeRequested_ = false;
};

}  // namespace loader
