#pragma once

namespace host {

class RealModeMachine;

// Answers interrupt 14h as a BIOS and a FOSSIL driver do, over the COM lines: functions 00h to 03h for both, 04h to
// 1Bh for the FOSSIL set. Each call moves what waits on the line, in batches.
void InstallSerialServices(RealModeMachine& machine);

// Forgets the buffers and FOSSIL state of every port.
void ResetSerialServices();

}  // namespace host
