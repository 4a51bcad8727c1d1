#pragma once

#include <functional>
#include <vector>

#include "host/realmode/conventional_memory.h"
#include "host/realmode/descriptor_table.h"
#include "host/realmode/registers.h"

namespace host {

// Stands where the real mode of a PC stood: its memory, the descriptors that reach it, and a table of services. No
// instruction is ever run. A call that no service answers comes back unchanged, as on a PC without that driver.
class RealModeMachine {
public:
    // Returns false, with the registers untouched, to leave a call to the services installed before it.
    using Service = std::function<bool(TRealModeRegs&)>;

    // A machine with a BIOS and a DOS, and no drivers.
    RealModeMachine();
    RealModeMachine(const RealModeMachine&) = delete;

    void Install(Interrupt interrupt, Service service);
    // For a driver that is called at an address.
    FarPointer InstallProcedure(Service service);

    void Call(Interrupt interrupt, TRealModeRegs& regs);
    void Call(FarPointer procedure, TRealModeRegs& regs);

    ConventionalMemory memory;
    DescriptorTable descriptors;

private:
    struct Handler {
        FarPointer address;
        Service service;
        FarPointer previous;
    };

    std::vector<Handler> handlers_;
};

// The process's machine, or the one that stands in for it.
RealModeMachine& RealMode();

// Makes another machine stand in, or none with null. Returns the one that stood in before.
RealModeMachine* SubstituteRealMode(RealModeMachine* machine);

}  // namespace host
