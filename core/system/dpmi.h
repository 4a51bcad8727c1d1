#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "host/realmode/descriptor_table.h"
#include "host/realmode/registers.h"

// The way to real-mode services and memory, for the probes and drivers whose own logic reads registers.

namespace core {

// Both return the registers as the service left them, which is unchanged when nobody answers.
host::TRealModeRegs RealModeInt(host::Interrupt interrupt, host::TRealModeRegs regs = {});
host::TRealModeRegs RealModeFarCall(host::FarPointer procedure, host::TRealModeRegs regs);

// A descriptor that maps a range of real-mode memory for as long as this object lives.
class TSelector {
public:
    explicit TSelector(host::Selector selector) : selector_(selector) {}
    TSelector(const TSelector&) = delete;
    ~TSelector();

    std::span<std::uint8_t> Bytes() const;

private:
    host::Selector selector_;
};

// `limit` is the offset of the last byte. Null when no descriptor is free or none can express the limit.
std::unique_ptr<TSelector> CreateSelector(host::FarPointer base, std::uint32_t limit);

// A block of conventional memory: a buffer that real-mode services can reach.
class TDosBlock {
public:
    TDosBlock(std::uint16_t segment, std::size_t size) : segment_(segment), size_(size) {}
    TDosBlock(const TDosBlock&) = delete;
    ~TDosBlock();

    std::uint16_t Segment() const { return segment_; }
    std::span<std::uint8_t> Bytes() const;

private:
    std::uint16_t segment_;
    std::size_t size_;
};

// A zeroed block, or null when there is no room.
std::unique_ptr<TDosBlock> DosAlloc(std::size_t size);

}  // namespace core
