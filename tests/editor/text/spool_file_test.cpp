#include "editor/text/spool_file.h"

#include <gtest/gtest.h>

#include "tests/support/host/temp_drive.h"

namespace editor {
namespace {

TEST(SpoolFileTest, ASpoolFileIsNewAndPrivateAndNeverFollowsAPlantedName) {
    test::TempDrive drive;
    drive.Write("$QV0001$.PRN", "someone else's");
    drive.MakeLink("$QV0002$.PRN", "target");
    const auto spool = WriteSpoolFile("C:\\", {"one", "", "two"}, true);
    ASSERT_TRUE(spool);
    EXPECT_EQ(*spool, "C:\\$QV0003$.PRN");
    EXPECT_EQ(drive.Read("$QV0003$.PRN"), "one\r\n\r\ntwo\r\n\x0C");
    EXPECT_EQ(drive.Mode("$QV0003$.PRN") & 0777, 0600u);
    EXPECT_EQ(drive.Read("$QV0001$.PRN"), "someone else's");
    EXPECT_FALSE(drive.Exists("target"));
}

TEST(SpoolFileTest, WhenEveryNameIsTakenNothingIsOverwritten) {
    test::TempDrive drive;
    for (int number = 1; number <= 1000; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "$QV%04d$.PRN", number);
        drive.Write(name, "taken");
    }
    EXPECT_FALSE(WriteSpoolFile("C:\\", {"x"}, false));
    EXPECT_EQ(drive.Read("$QV1000$.PRN"), "taken");
}

}  // namespace
}  // namespace editor
