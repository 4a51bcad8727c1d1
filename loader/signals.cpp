#include "loader/signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

namespace loader {

Signals::Signals() {
    // Had our parent left it ignored, children would vanish without a status.
    signal(SIGCHLD, SIG_DFL);

    sigset_t wanted;
    sigemptyset(&wanted);
    for (int number : {SIGCHLD, SIGWINCH, SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&wanted, number);
    sigprocmask(SIG_BLOCK, &wanted, &originalMask_);
    source_ = host::Descriptor(signalfd(-1, &wanted, SFD_CLOEXEC | SFD_NONBLOCK));
}

int Signals::Next() {
    signalfd_siginfo info;
    return read(source_.Get(), &info, sizeof info) == sizeof info ? static_cast<int>(info.ssi_signo) : 0;
}

}  // namespace loader
