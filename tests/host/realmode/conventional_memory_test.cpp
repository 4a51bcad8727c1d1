/*
 * Allocates and frees DOS memory blocks and walks their chain in between, to see that it is whole
 * and still ends at the same segment.
 */
#include "host/realmode/conventional_memory.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// Walks the chain as a memory map does: the type of each block, in lower case if it is free, and the end's segment.
std::string Chain(const ConventionalMemory& memory) {
    const FarPointer lists = ConventionalMemory::kListOfLists;
    std::uint16_t block = memory.Word({lists.segment, static_cast<std::uint16_t>(lists.offset - 2)});
    std::string types;
    // A block's header takes one paragraph, so the next header lies the size plus one further on.
    // The step also runs after the last block, Z, and so leaves the end of memory: 40960 is A000h,
    // or 640 KB.
    for (char type = 'M'; type == 'M'; block += memory.Word({block, 3}) + 1) {
        type = static_cast<char>(memory.Word({block, 0}));
        types += memory.Word({block, 1}) == 0 ? static_cast<char>(type - 'A' + 'a') : type;
    }
    return types + std::to_string(block);
}

TEST(ConventionalMemory, ChainStaysWholeAsBlocksSplitAndJoin) {
    ConventionalMemory memory;
    EXPECT_EQ(Chain(memory), "MMMz40960");

    const std::uint16_t first = memory.Allocate(4).value();
    const std::uint16_t second = memory.Allocate(0x9000).value();
    // Of A000h paragraphs 9000h are taken, and with the other blocks less than 1000h is left.
    EXPECT_FALSE(memory.Allocate(0x1000));
    memory.SetWord({first, 0}, 0xFFFF);
    EXPECT_TRUE(memory.Free(first));
    EXPECT_FALSE(memory.Free(first));
    EXPECT_EQ(Chain(memory), "MMMmMz40960");

    EXPECT_EQ(memory.Allocate(3), first);
    // This word held FFFFh when the block was freed, so the block comes back cleared.
    EXPECT_EQ(memory.Word({first, 0}), 0);
    EXPECT_TRUE(memory.Free(first) && memory.Free(second));
    EXPECT_EQ(Chain(memory), "MMMz40960");
}

TEST(ConventionalMemory, OverlongProgramDetailsStayInsideTheirBlocks) {
    ConventionalMemory memory;
    memory.DescribeProgram("C:\\" + std::string(2000, 'p'), std::string(2000, 'a'));
    EXPECT_EQ(Chain(memory), "MMMz40960");
}

}  // namespace
}  // namespace host
