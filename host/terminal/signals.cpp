#include "host/terminal/signals.h"

#include <unistd.h>

#include <array>
#include <atomic>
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

void OnNotice(int signal) {
    if (signal == SIGTERM && !catchesTermination) DieOf(signal);
    const Notice notice = signal == SIGWINCH  ? Notice::Resized
                          : signal == SIGCONT ? Notice::Continued
                                              : Notice::CloseRequested;
    notices[static_cast<std::size_t>(notice)] = true;
    fresh = true;
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(signal, &action, nullptr);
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
    std::atexit(LeaveFullScreen);
}

bool TakeNotice(Notice notice) { return notices[static_cast<std::size_t>(notice)].exchange(false); }

void CatchTermination(bool on) { catchesTermination = on; }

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
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(kExitCodeOfSignals + signal);
}

}  // namespace host
