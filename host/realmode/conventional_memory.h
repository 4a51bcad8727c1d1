#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/realmode/registers.h"

namespace host {

// The first megabyte of a PC. Below 640 KB it is laid out as DOS does: the vector table, then a chain of memory control
// blocks that holds the system area, the program's environment, the program, and whatever has been allocated.
class ConventionalMemory {
public:
    static constexpr std::uint16_t kKilobytes = 640;
    // The word before the list of lists gives the first control block.
    static constexpr FarPointer kListOfLists{0x0070, 0x0026};

    ConventionalMemory();

    // From an address to the end of the megabyte; nothing beyond it.
    std::span<std::uint8_t> From(std::uint32_t linearAddress);
    std::uint16_t Word(FarPointer address) const;
    void SetWord(FarPointer address, std::uint16_t value);

    FarPointer Vector(Interrupt interrupt) const;
    void SetVector(Interrupt interrupt, FarPointer handler);
    // A place in the system area's one driver, which stands for all services of the host.
    static FarPointer DriverEntry(std::uint16_t index);

    // The segment of a new zeroed block, or none when no free block is large enough.
    std::optional<std::uint16_t> Allocate(std::uint16_t paragraphs);
    // False for a segment that `Allocate` did not give.
    bool Free(std::uint16_t segment);

    // Records in the program's blocks how it was started, for the memory map to show.
    void DescribeProgram(std::string_view path, std::string_view commandLine);

private:
    struct Block;

    Block ReadBlock(std::uint16_t segment) const;
    void WriteBlock(const Block& block, std::string_view name = {});
    void SetText(FarPointer address, std::string_view text, std::size_t width);
    std::vector<Block> Heap() const;

    std::vector<std::uint8_t> bytes_;
};

}  // namespace host
