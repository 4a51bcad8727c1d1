#pragma once

#include <cstdint>
#include <string>

#include "disktools/sysinfo/cpu_names.h"
#include "host/system/processor.h"

// The processor and coprocessor of this machine, as the system information shows them. Detection runs once, on
// first use, from what the processor answers through the host.

namespace disktools {

struct CpuIdentity {
    CpuClass cpuClass = CpuClass::Unknown;
    std::string name;  // empty when neither the tables nor the processor give one
    std::uint32_t signature = 0;
    bool fpuOnChip = false;
};

// The class and the name, from what CPUID answered.
CpuIdentity IdentifyCpu(const host::ProcessorFacts& facts);

std::string GetCpuName();
std::string GetFpuName();
// The measured clock, rounded to the nominal clocks of the processor's class.
int GetNominalClock();
std::uint32_t CpuSignature();

}  // namespace disktools
