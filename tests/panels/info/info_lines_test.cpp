#include "panels/info/info_lines.h"

#include "panels/info/disk_space.h"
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
    drive.Write("dir/DirInfo", Lines(150));
    TInfoLines lines;
    FillInfoLines("C:\\dir", lines, {});
    EXPECT_EQ(lines.textKind, InfoTextKind::DirInfo);
    ASSERT_EQ(lines.textLines.size(), 100u);
    EXPECT_EQ(lines.textLines.back(), "line 100");
    EXPECT_EQ(lines.path, "C:\\dir");
    EXPECT_FALSE(lines.freeSpace.empty());
}

TEST_F(InfoLinesTest, AnInformationFileThatIsNoPlainFileIsNotOpened) {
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
    drive.MakeLink("dir/loop", ".");
    const std::optional<DirectorySize> flat = CountDirectorySize("C:\\dir", false);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->bytes, 1);
    EXPECT_EQ(flat->count, 3);  // one, inner and the link
    EXPECT_GE(flat->allocated, flat->bytes);
    const std::optional<DirectorySize> deep = CountDirectorySize("C:\\dir", true);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->bytes, 3);
    EXPECT_FALSE(CountDirectorySize("C:\\missing", true));
}

}  // namespace
}  // namespace panels
