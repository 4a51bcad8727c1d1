/*
 * Checks how printed lines are written to a new numbered file. The result has three forms: a name
 * when the file was written, an empty name when the progress callback stopped it, and nothing when
 * no name was free.
 */
#include "editor/text/spool_file.h"

#include <gtest/gtest.h>

#include "tests/support/host/temp_drive.h"

namespace editor {
namespace {

TEST(SpoolFileTest, ASpoolFileIsNewAndPrivateAndNeverFollowsAPlantedName) {
    test::TempDrive drive;
    drive.Write("$QV0001$.PRN", "someone else's");
    // The link points to a file that does not exist. Opening the name through it would create
    // "target", so a link has to count as taken.
    drive.MakeLink("$QV0002$.PRN", "target");
    const auto spool = WriteSpoolFile("C:\\", {"one", "", "two"}, true);
    ASSERT_TRUE(spool);
    EXPECT_EQ(*spool, "C:\\$QV0003$.PRN");
    // Each line ends with CR LF, and the flag adds a form feed at the end.
    EXPECT_EQ(drive.Read("$QV0003$.PRN"), "one\r\n\r\ntwo\r\n\x0C");
    EXPECT_EQ(drive.Mode("$QV0003$.PRN") & 0777, 0600u);
    EXPECT_EQ(drive.Read("$QV0001$.PRN"), "someone else's");
    EXPECT_FALSE(drive.Exists("target"));
}

TEST(SpoolFileTest, WhenEveryNameIsTakenNothingIsOverwritten) {
    test::TempDrive drive;
    // All the numbers from 1 to 1000 are used up, so the writer has to give up rather than reuse
    // one.
    for (int number = 1; number <= 1000; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "$QV%04d$.PRN", number);
        drive.Write(name, "taken");
    }
    EXPECT_FALSE(WriteSpoolFile("C:\\", {"x"}, false));
    EXPECT_EQ(drive.Read("$QV1000$.PRN"), "taken");
}

TEST(SpoolFileTest, StoppedWritingLeavesNoSpoolFileAndTheProgressCountsTheLines) {
    test::TempDrive drive;
    std::vector<std::size_t> told;
    const auto stopped =
        WriteSpoolFile("C:\\", {"one", "two", "three"}, true, [&](std::size_t written, std::size_t total) {
            EXPECT_EQ(total, 3u);
            told.push_back(written);
            // The callback hears 0 before the first line and then each count. Its false at 2 ends
            // the writing before "three", and the file begun is removed.
            return written < 2;
        });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(*stopped, "");
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_FALSE(drive.Exists("$QV0001$.PRN"));

    const std::vector<std::string> many(100'000, std::string(10, 'y'));  // more than one piece of the writing
    const auto written = WriteSpoolFile("C:\\", many, false, [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(written);
    // Ten characters and CR LF make 12 bytes a line, with no form feed this time.
    EXPECT_EQ(drive.Read("$QV0001$.PRN").size(), 100'000u * 12);
}

}  // namespace
}  // namespace editor
