#pragma once

#include <signal.h>

#include "host/descriptor.h"

namespace loader {

// The signals that concern the loader, turned into something that `poll` can wait for.
class Signals {
public:
    Signals();

    int Source() const { return source_.Get(); }
    // The next signal that has arrived, or 0. Never waits.
    int Next();

    // The mask that the loader was started with, which its children must have again.
    const sigset_t& OriginalMask() const { return originalMask_; }

    // Whether the signal asks the whole of Korvalith to end.
    static bool AsksToEnd(int signal) { return signal != SIGCHLD && signal != SIGWINCH && signal != SIGPIPE; }

private:
    sigset_t originalMask_;
    host::Descriptor source_;
};

}  // namespace loader
