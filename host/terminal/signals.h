#pragma once

#include <poll.h>

#include <span>

#include "host/clock.h"

// The signals that concern the terminal. Those that end the process give the terminal back first.
namespace host {

void InstallTerminalSignals();

// A stop that cannot be caught lets the shell take the terminal while the program still runs. Found in the background,
// the program gives the terminal back and stops as for any other stop, rather than read the keys meant for the shell.
void StepAsideInTheBackground();

// What signals have told.
enum class Notice { Resized, Continued, CloseRequested };
bool TakeNotice(Notice notice);

// Whether SIGTERM gives CloseRequested rather than ending the process.
void CatchTermination(bool on);
// A SIGTERM that came before the process could answer it, as one sent while a command ran. The first choice of
// CatchTermination answers it.
void HoldCloseRequest();

// Polls the descriptors, but not past a notice that came since the last call.
void PollUntilNotice(std::span<pollfd> descriptors, Duration timeout);

// Gives the terminal back and lets the signal do what it does to any process.
[[noreturn]] void DieOf(int signal);

}  // namespace host
