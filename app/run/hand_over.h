#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/process/messages.h"
#include "host/terminal/input.h"

// To run a command the program saves its desktop, tells the loader what it wants and ends. The loader runs the command
// and starts the program again. So a function that hands over returns only when nothing was run.

namespace app {

// The number that keeps this instance's swap and batch files apart from those of others; 0 without a loader.
int LoaderInstance();
// False after a command.
bool IsFirstStart();
// How long the last command took, in hundredths of a second; 0 unless it was timed.
std::int64_t ElapsedTime();

// What concerns the next hand-over. A run that does not come about clears the first three.
struct RunState {
    std::string returnDirectory;  // to go back to after the command
    std::string pendingOpen;      // see pending_open.h
    bool loaderOption = false;    // the loader waits for a key after the command
    host::Modifiers shiftState;   // when the run was asked for; it chooses among a file's associations

    // For the destructors and `Store` functions of windows.
    bool handingOver = false;    // the window will be back: keep its temporary file
    bool programEnding = false;  // it will not
    bool explicitSave = false;   // the user asked for the desktop to be saved
};

RunState& GetRunState();

// Forgets what was prepared for a run that will not take place, and goes back to the return directory.
void CancelRun();

// A window that also derives from this is closed before every command and every change of disk.
class ClosedBeforeCommands {
public:
    virtual ~ClosedBeforeCommands() = default;
};

// Asks every window whether the program may end, as it must before a command, and then closes those that cannot
// outlive one. False, with the run cancelled, when a window or the user objects.
bool CloseDiskEditors();

// The application, as a hand-over sees it.
class HandOverTarget {
public:
    // Writes the swap file. False, after a message, when the windows would be lost.
    virtual bool PrepareToLeave() = 0;
    // Shuts everything down, gives the request to the loader and ends the process. Only a test's target returns.
    virtual void Leave(host::messages::RunRequest request) = 0;

protected:
    ~HandOverTarget() = default;
};

void SetHandOverTarget(HandOverTarget* target);

// The one way out to the loader, on which run_command.h builds. The echo is shown before the task's output.
void HandOver(host::messages::Task task, std::string_view echo = {});

}  // namespace app
