#pragma once

namespace host {

class RealModeMachine;

// Gives a machine the few BIOS and DOS services by which a program learns what it runs on.
void InstallSystemServices(RealModeMachine& machine);

}  // namespace host
