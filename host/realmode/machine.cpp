/*
 * Answers interrupts and far calls by looking their address up in a table of host functions. Each
 * interrupt's handlers form a chain: Install links a new one to the vector it replaces, and Call
 * walks back until a service returns true.
 */
#include "host/realmode/machine.h"

#include <algorithm>
#include <utility>

#include "host/realmode/system_services.h"
#include "host/serial/serial_services.h"

namespace host {
namespace {

RealModeMachine* substitute = nullptr;

}  // namespace

RealModeMachine::RealModeMachine() {
    InstallSystemServices(*this);
    InstallSerialServices(*this);
}

void RealModeMachine::Install(Interrupt interrupt, Service service) {
    const FarPointer address = InstallProcedure(std::move(service));
    // Must come before SetVector: read afterwards, the vector would give the handler itself as its
    // predecessor, and a declined call would recurse without end.
    handlers_.back().previous = memory.Vector(interrupt);
    memory.SetVector(interrupt, address);
}

FarPointer RealModeMachine::InstallProcedure(Service service) {
    const FarPointer address = ConventionalMemory::DriverEntry(static_cast<std::uint16_t>(handlers_.size()));
    handlers_.push_back({address, std::move(service)});
    return address;
}

void RealModeMachine::Call(Interrupt interrupt, TRealModeRegs& regs) { Call(memory.Vector(interrupt), regs); }

void RealModeMachine::Call(FarPointer procedure, TRealModeRegs& regs) {
    const auto handler = std::ranges::find(handlers_, procedure, &Handler::address);
    if (handler != handlers_.end() && !handler->service(regs)) Call(handler->previous, regs);
}

RealModeMachine& RealMode() {
    // Tested first, so the process's own machine is not built on account of calls made during a
    // substitution.
    if (substitute) return *substitute;
    static RealModeMachine machine;
    return machine;
}

RealModeMachine* SubstituteRealMode(RealModeMachine* machine) { return std::exchange(substitute, machine); }

}  // namespace host
