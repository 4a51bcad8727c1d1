/*
 * Checks what the information panel shows: the text file of a directory, the memory figures and
 * the directory sizes. The fill functions write into a TInfoLines that the test owns, and a line
 * that does not apply stays empty. CountDirectorySize returns an optional, so a failure differs
 * from a size of zero.
 */
#include "panels/info/info_lines.h"

#include "core/text/numbers.h"
#include "host/memory_status.h"
#include "panels/info/disk_space.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

class InfoLinesTest : public test::PanelsTest {};

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + '\n';
    return text;
}

TEST_F(InfoLinesTest, TheFirstInformationFileInItsOrderGivesAtMostAHundredLines) {
    drive.Write("dir/Read.Me", "read me\n");
    // DirInfo is written second and still wins, so the order is not that of creation. Of its 150
    // lines the first hundred are kept.
    drive.Write("dir/DirInfo", Lines(150));
    TInfoLines lines;
    FillInfoLines("C:\\dir", lines, {});
    EXPECT_EQ(lines.textKind, InfoTextKind::DirInfo);
    ASSERT_EQ(lines.textLines.size(), 100u);
    EXPECT_EQ(lines.textLines.back(), "line 100");
    EXPECT_EQ(lines.path, "C:\\dir");
    EXPECT_FALSE(lines.freeSpace.empty());
}

// `free` is the judge of the kernel's figures. No driver here has EMS or XMS, so those lines stay away.
TEST_F(InfoLinesTest, TheMemoryLinesAgreeWithFreeAndThoseOfEmsAndXmsNeedTheirDrivers) {
    const std::optional<host::MemoryStatus> memory = host::QueryMemoryStatus();
    ASSERT_TRUE(memory);
    const std::string report = test::RunShell("free -b | awk '/^Mem:/ {print $2}'", "/");
    EXPECT_EQ(std::to_string(memory->totalBytes) + '\n', report);
    // Only the total is compared exactly; free and available memory change from one moment to the
    // next, so they just get an upper bound.
    EXPECT_LE(memory->freeBytes, memory->totalBytes);
    EXPECT_LE(memory->availableBytes, memory->totalBytes);

    TInfoLines lines;
    FillMemoryLines(lines);
    EXPECT_EQ(lines.totalMemory, '~' + core::FormatSize(memory->totalBytes) + "~ bytes of memory");
    EXPECT_FALSE(lines.programMemory.empty());
    EXPECT_FALSE(lines.unusedMemory.empty());
    EXPECT_TRUE(lines.ems.empty());
    EXPECT_TRUE(lines.xms.empty());
}

TEST_F(InfoLinesTest, AnInformationFileThatIsNoPlainFileIsNotOpened) {
    // Opening a pipe that nobody writes to would block, and the test would hang instead of
    // failing.
    drive.MakeFifo("dir/DirInfo");
    drive.Write("dir/Read.Me", "read me\n");
    TInfoLines lines;
    FillInfoLines("C:\\dir", lines, {});
    EXPECT_EQ(lines.textKind, InfoTextKind::ReadMe);
    EXPECT_EQ(lines.textLines, std::vector<std::string>{"read me"});
}

TEST_F(InfoLinesTest, ADirectorySizeCountsWholeClustersAndNoLinks) {
    drive.Write("dir/one", "1");
    drive.Write("dir/inner/two", "22");
    // The link leads to its own directory, so a deep count that followed it would go round in
    // circles.
    drive.MakeLink("dir/loop", ".");
    const std::optional<DirectorySize> flat = CountDirectorySize("C:\\dir", false);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->bytes, 1);
    EXPECT_EQ(flat->count, 3);  // one, inner and the link
    EXPECT_GE(flat->allocated, flat->bytes);
    const std::optional<DirectorySize> deep = CountDirectorySize("C:\\dir", true);
    ASSERT_TRUE(deep);
    // The deep count adds the two bytes of inner/two to the one byte of the flat count.
    EXPECT_EQ(deep->bytes, 3);
    EXPECT_FALSE(CountDirectorySize("C:\\missing", true));
}

}  // namespace
}  // namespace panels
