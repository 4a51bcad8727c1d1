#pragma once

#include <array>
#include <cstdint>
#include <string>

// What the processor says about itself. Probes that would need privileges (I/O ports, control registers, model-specific
// registers) are not made: those answers are absent.

namespace host {

struct ProcessorFacts {
    bool hasCpuid = false;
    std::string vendor;                          // the 12 characters of leaf 0
    std::uint32_t highestLeaf = 0;               // of leaf 0
    std::uint32_t signature = 0;                 // EAX of leaf 1
    std::uint32_t features = 0;                  // EDX of leaf 1
    bool centaurLeaf = false;                    // leaf C0000000h answers with C0000000h
    std::array<std::uint8_t, 16> descriptors{};  // the bytes of leaf 2, EAX low byte first; zero without it
    std::string brand;                           // the name of leaves 80000002h to 80000004h, without blanks around it
};

// Asked once, then kept.
const ProcessorFacts& Processor();

// The clock in MHz, measured by the time-stamp counter against the monotonic clock, or as the kernel reports the
// highest frequency where there is no counter; 0 when neither is known.
int MeasureProcessorClock();

}  // namespace host
