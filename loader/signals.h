#pragma once

#include <signal.h>

#include "host/descriptor.h"

namespace loader {

// One signal that has arrived, and who sent it.
struct Arrival {
    int number = 0;
    pid_t sender = 0;
};

// The signals that concern the loader, turned into something that `poll` can wait for.
class Signals {
public:
    Signals();

    int Source() const { return source_.Get(); }
    // The next signal that has arrived, or one of number 0. Never waits.
    Arrival Next();

    // Stops the loader as a stop from the terminal would, and returns once the shell lets it go on. Where no shell
    // controls the loader's process group the kernel drops the stop, and this returns at once.
    static void StopHere();

    // The mask that the loader was started with, which its children must have again.
    const sigset_t& OriginalMask() const { return originalMask_; }

    // Whether the signal asks the whole of Korvalith to end.
    static bool AsksToEnd(int signal) {
        return signal != SIGCHLD && signal != SIGWINCH && signal != SIGPIPE && signal != SIGTSTP;
    }

private:
    sigset_t originalMask_;
    host::Descriptor source_;
};

}  // namespace loader
