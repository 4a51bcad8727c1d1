#pragma once

#include "host/clock.h"

namespace comm {

// Holds off the service step that stands for the UART's interrupt, and puts back the flag as it was.
class InterruptsOff {
public:
    InterruptsOff();
    ~InterruptsOff();
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    bool wasEnabled_;
};

bool InterruptsEnabled();

// Moves what waits on every open UART line in batches and runs the driver's interrupt handler for it, unless
// interrupts are off. Where the driver has a block path, whole blocks pass between its rings and the line first. Every
// port primitive and every wait runs it. True when anything moved.
bool ServicePorts();

// Waits until an open line brings input or takes output that waits, or at most that long.
void WaitForPorts(host::Duration most);

// The descriptors of the open lines, for an idle wait to watch with the keyboard.
int PortDescriptors(int* into, int room);

}  // namespace comm
