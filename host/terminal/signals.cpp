#include "host/terminal/signals.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "host/terminal/tty_mode.h"

namespace host {
namespace {

constexpr int kNoticeSignals[] = {SIGWINCH, SIGCONT, SIGTERM};
constexpr int kDeadlySignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGXCPU, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT};
constexpr int kExitCodeOfSignals = 128;

std::array<std::atomic<bool>, 3> notices;
std::atomic<bool> fresh;
std::atomic<bool> catchesTermination;
std::atomic<bool> closeHeld;
std::atomic<bool> catchesStops;
std::atomic<unsigned> continuations;  // Only a SIGCONT lets a stopped process go on.

void Notify(Notice notice) {
    notices[static_cast<std::size_t>(notice)] = true;
    fresh = true;
}

void OnNotice(int signal) {
    if (signal == SIGTERM && !catchesTermination) DieOf(signal);
    if (signal == SIGCONT) ++continuations;
    Notify(signal == SIGWINCH ? Notice::Resized : signal == SIGCONT ? Notice::Continued : Notice::CloseRequested);
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(signal, &action, nullptr);
}

void Unblock(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// A stop from outside gives the shell a usable terminal. The whole group stops, the loader too, for only then does the
// shell see the job stopped. In a group that no shell controls the stop is dropped, and the program goes on at once.
void OnStop(int signal) {
    const int found = errno;
    SuspendFullScreen();
    Handle(signal, SIG_DFL);
    kill(0, signal);
    Unblock(signal);
    Handle(signal, OnStop);
    Notify(Notice::Continued);
    errno = found;
}

void HoldTerminalStops(int how) {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTTOU);
    sigprocmask(how, &stops, nullptr);
}

bool HasDefaultAction(int signal) {
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

}  // namespace

void InstallTerminalSignals() {
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    for (int signal : kNoticeSignals) Handle(signal, OnNotice);
    for (int signal : kDeadlySignals) {
        if (HasDefaultAction(signal)) Handle(signal, DieOf);
    }
    if (HasDefaultAction(SIGTSTP)) {
        Handle(SIGTSTP, OnStop);
        catchesStops = true;
    }
    std::atexit(LeaveFullScreen);
}

void StepAsideInTheBackground() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    if (!catchesStops || !InFullScreen() || foreground < 0 || foreground == getpgrp()) return;
    // Held back, the stop that the terminal would send lets the screen and modes be given back from the background.
    const unsigned found = continuations;
    HoldTerminalStops(SIG_BLOCK);
    raise(SIGTSTP);
    // The kernel drops a stop in a group that no shell can bring back, as when the loader has been killed.
    if (continuations == found) DieOf(SIGHUP);
    HoldTerminalStops(SIG_UNBLOCK);
}

bool TakeNotice(Notice notice) { return notices[static_cast<std::size_t>(notice)].exchange(false); }

void CatchTermination(bool on) {
    catchesTermination = on;
    if (closeHeld.exchange(false)) OnNotice(SIGTERM);
}

void HoldCloseRequest() { closeHeld = true; }

void PollUntilNotice(std::span<pollfd> descriptors, Duration timeout) {
    // The signals are held back from the test of `fresh` until the sleep begins, so that none slips in between.
    sigset_t held, usual;
    sigemptyset(&held);
    for (int signal : kNoticeSignals) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &usual);
    if (fresh || timeout < 0) timeout = 0;
    const timespec span{timeout / kSecond, timeout % kSecond * 1000};
    ppoll(descriptors.data(), descriptors.size(), &span, &usual);
    fresh = false;
    sigprocmask(SIG_SETMASK, &usual, nullptr);
}

void DieOf(int signal) {
    LeaveFullScreen();
    Handle(signal, SIG_DFL);
    Unblock(signal);
    raise(signal);
    _exit(kExitCodeOfSignals + signal);
}

}  // namespace host
