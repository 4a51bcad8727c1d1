#include "loader/signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

namespace loader {

Signals::Signals() {
    // Had our parent left it ignored, children would vanish without a status.
    signal(SIGCHLD, SIG_DFL);

    sigset_t wanted;
    sigemptyset(&wanted);
    for (int number : {SIGCHLD, SIGWINCH, SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP}) {
        sigaddset(&wanted, number);
    }
    sigprocmask(SIG_BLOCK, &wanted, &originalMask_);
    source_ = host::Descriptor(signalfd(-1, &wanted, SFD_CLOEXEC | SFD_NONBLOCK));
}

Arrival Signals::Next() {
    signalfd_siginfo info;
    if (read(source_.Get(), &info, sizeof info) != sizeof info) return {};
    return {.number = static_cast<int>(info.ssi_signo), .sender = static_cast<pid_t>(info.ssi_pid)};
}

void Signals::StopHere() {
    // A stop that is held back reaches the loader when it is let through, with the action that the kernel takes for
    // a stop from the terminal: none in a process group that no shell controls.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
}

}  // namespace loader
