#include "core/system/dpmi.h"

#include <algorithm>
#include <utility>

#include "host/realmode/machine.h"

namespace core {
namespace {

constexpr std::size_t kParagraph = 16;

std::span<std::uint8_t> MemoryAt(std::uint32_t linearAddress, std::size_t size) {
    const auto rest = host::RealMode().memory.From(linearAddress);
    return rest.first(std::min(size, rest.size()));
}

}  // namespace

host::TRealModeRegs RealModeInt(host::Interrupt interrupt, host::TRealModeRegs regs) {
    host::RealMode().Call(interrupt, regs);
    return regs;
}

host::TRealModeRegs RealModeFarCall(host::FarPointer procedure, host::TRealModeRegs regs) {
    host::RealMode().Call(procedure, regs);
    return regs;
}

TSelector::~TSelector() { host::RealMode().descriptors.Free(selector_); }

std::span<std::uint8_t> TSelector::Bytes() const {
    const auto descriptor = host::RealMode().descriptors.Find(selector_);
    if (!descriptor) return {};
    return MemoryAt(descriptor->base, std::size_t{descriptor->limit} + 1);
}

std::unique_ptr<TSelector> CreateSelector(host::FarPointer base, std::uint32_t limit) {
    const auto selector = host::RealMode().descriptors.Allocate({base.LinearAddress(), limit});
    return selector ? std::make_unique<TSelector>(*selector) : nullptr;
}

TDosBlock::~TDosBlock() { host::RealMode().memory.Free(segment_); }

std::span<std::uint8_t> TDosBlock::Bytes() const { return MemoryAt(host::FarPointer{segment_}.LinearAddress(), size_); }

std::unique_ptr<TDosBlock> DosAlloc(std::size_t size) {
    const std::size_t paragraphs = size / kParagraph + (size % kParagraph != 0);
    if (!std::in_range<std::uint16_t>(paragraphs)) return nullptr;
    const auto segment = host::RealMode().memory.Allocate(static_cast<std::uint16_t>(paragraphs));
    return segment ? std::make_unique<TDosBlock>(*segment, size) : nullptr;
}

}  // namespace core
