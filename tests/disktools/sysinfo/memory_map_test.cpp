/*
 * Builds the map of DOS memory blocks on a substitute real-mode machine and checks its lines and
 * the details of single blocks. A block is known by the paragraph of its control block, which
 * BuildMemoryMap gives and MemoryBlockDetails takes. The fixture puts the machine in place before
 * a test reads memory and takes it away afterwards.
 */
#include "disktools/sysinfo/memory_map.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/realmode/machine.h"

namespace disktools {
namespace {

class MemoryMap : public testing::Test {
protected:
    MemoryMap() { host::SubstituteRealMode(&machine); }
    ~MemoryMap() override { host::SubstituteRealMode(nullptr); }

    host::RealModeMachine machine;
};

TEST(MemoryMapLine, SizesInBytesUpTo6335Paragraphs) {
    // A paragraph has 16 bytes. 6336 of them are 101376 bytes, exactly 99k, and one fewer is still
    // written out as 101360 bytes. The second literal is split because the digits would otherwise
    // run into the escape before them.
    EXPECT_EQ(MemoryMapLine("QV", "Program", 0x141, 6336), "QV       \xB3 Program \xB3 0141 \xB3    99k ");
    EXPECT_EQ(MemoryMapLine("QV", "Program", 0x141, 6335),
              "QV       \xB3 Program \xB3 0141 \xB3"
              "101360b ");
}

TEST_F(MemoryMap, ListsTheDriverAndTheProgramButNoFreeOrEnvironmentBlock) {
    // Adds a block of 100 paragraphs that must not get a line: the map still has just two.
    ASSERT_TRUE(machine.memory.Allocate(100));
    TRealMemory memory;
    const auto blocks = BuildMemoryMap(memory);
    ASSERT_EQ(blocks.size(), 2U);
    EXPECT_TRUE(blocks[0].line.starts_with("QVHOST   \xB3 Driver  "));
    EXPECT_TRUE(blocks[1].line.starts_with("QV       \xB3 Program "));

    const std::string driver = MemoryBlockDetails(memory, blocks[0].mcb);
    EXPECT_NE(driver.find("Character device QVHOST"), std::string::npos) << driver;
    EXPECT_NE(driver.find("21"), std::string::npos) << driver;  // DOS's own vector points into the driver
}

TEST_F(MemoryMap, ProgramDetailsGiveItsPathAndCommandLine) {
    TRealMemory memory;
    std::uint16_t program = BuildMemoryMap(memory).at(1).mcb;
    EXPECT_NE(MemoryBlockDetails(memory, program).find("Path: not known"), std::string::npos);

    RecordProgramStart("C:\\USR\\LIB\\QV", "/P mine.pal");
    // A new TRealMemory is made after each change to the machine, so no answer can come from one
    // made earlier.
    TRealMemory again;
    const std::string details = MemoryBlockDetails(again, program);
    EXPECT_NE(details.find("Path: C:\\USR\\LIB\\QV"), std::string::npos) << details;
    EXPECT_NE(details.find("\"/P mine.pal\""), std::string::npos) << details;

    // A block without a name, as older DOS left them, cannot be checked against its path, which is shown.
    std::ranges::fill(machine.memory.From(program * 16U + 8).first(8), 0);
    TRealMemory unnamed;
    EXPECT_NE(MemoryBlockDetails(unnamed, program).find("Path: C:\\USR\\LIB\\QV"), std::string::npos);

    // 200 characters are more than the 128-byte command tail of a DOS program prefix can take, so
    // the details call the line unknown and do not show a part of it.
    RecordProgramStart("C:\\QV", std::string(200, 'x'));
    TRealMemory third;
    EXPECT_NE(MemoryBlockDetails(third, program).find("Command line: not known"), std::string::npos);
}

}  // namespace
}  // namespace disktools
