#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <string_view>

namespace core {
class TSelector;
}

// The DOS memory map: the system's data blocks and the programs in conventional memory, read from the chain of
// memory control blocks.

namespace disktools {

// Reads real-mode memory through one descriptor for each 64 KB window.
class TRealMemory {
public:
    TRealMemory();
    TRealMemory(const TRealMemory&) = delete;
    ~TRealMemory();

    std::uint8_t Byte(std::uint16_t segment, std::uint16_t offset);
    std::uint16_t Word(std::uint16_t segment, std::uint16_t offset);

private:
    std::map<std::uint16_t, std::unique_ptr<core::TSelector>> windows_;
};

struct TMemoryBlock {
    std::string line;
    std::uint16_t mcb = 0;  // the control block's segment, for the details
};

// One line of the list: name, type, data segment and size.
std::string MemoryMapLine(std::string_view name, std::string_view type, std::uint16_t dataSegment,
                          std::uint16_t paragraphs);
std::vector<TMemoryBlock> BuildMemoryMap(TRealMemory& memory);
// The text of the details box; empty when there is nothing to say.
std::string MemoryBlockDetails(TRealMemory& memory, std::uint16_t mcb);

void ShowMemoryMap();

// Writes into the program's blocks the path and the command line that DOS would have recorded there.
void RecordProgramStart(std::string_view dosPath, std::string_view commandLine);

}  // namespace disktools
