/*
 * Checks how a path is split into a catalogue file and a place inside it, and how the two are
 * joined again into display text such as AVT:TAPE7\GAMES. All of it is string work, so no
 * catalogue has to exist.
 */
#include "archives/tape/tape_paths.h"

#include <gtest/gtest.h>

namespace archives {
namespace {

TEST(TapePaths, ACatalogueFileMayCarryAnInnerPath) {
    struct Case {
        std::string_view path, catalog, inner;
    };
    // The colon after the drive letter does not split the path, and the inner path loses its outer
    // backslashes.
    const Case kCases[] = {
        {"C:\\ARVID\\TAPE7.AVT", "C:\\ARVID\\TAPE7.AVT", ""},
        {"C:\\ARVID\\TAPE7.AVT:GAMES\\OLD\\", "C:\\ARVID\\TAPE7.AVT", "GAMES\\OLD"},
        {"C:\\ARVID\\TAPE7.TDR:\\GAMES", "C:\\ARVID\\TAPE7.TDR", "GAMES"},
        {"C:\\ARVID\\TAPE7.TDR:", "C:\\ARVID\\TAPE7.TDR", ""},
    };
    for (const Case& c : kCases) {
        const TapeLocation location = SplitCatalogPath(c.path);
        EXPECT_EQ(location.catalogName, c.catalog) << c.path;
        EXPECT_EQ(location.innerPath, c.inner) << c.path;
    }
}

TEST(TapePaths, TitlesAndPathsNameTheVolume) {
    EXPECT_EQ(TapeDirText("C:\\ARVID\\TAPE7.AVT", true, ""), "AVT:TAPE7\\");
    EXPECT_EQ(TapeDirText("C:\\ARVID\\TAPE7.TDR", false, "GAMES\\OLD"), "TDR:TAPE7\\GAMES\\OLD");
    EXPECT_EQ(TapeDirectoryPath("C:\\ARVID\\TAPE7.AVT", true, ""), "C:\\ARVID\\AVT:TAPE7\\");
    EXPECT_EQ(TapeDirectoryPath("C:\\ARVID\\TAPE7.AVT", true, "GAMES"), "C:\\ARVID\\AVT:TAPE7\\GAMES");
}

TEST(TapePaths, ACopyTargetInsideACatalogueNamesItsFileAndPlace) {
    const auto games = ParseTapeTarget("C:\\ARVID\\AVT:TAPE7\\GAMES");
    ASSERT_TRUE(games);
    EXPECT_EQ(games->catalogName, "C:\\ARVID\\TAPE7.AVT");
    // Unlike SplitCatalogPath, a target keeps its leading backslash, so the root is a lone
    // backslash and not empty text.
    EXPECT_EQ(games->innerPath, "\\GAMES");
    const auto root = ParseTapeTarget("C:\\ARVID\\TDR:TAPE7");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->catalogName, "C:\\ARVID\\TAPE7.TDR");
    EXPECT_EQ(root->innerPath, "\\");
    // Two catalogue parts in one path are refused, as is a path with none.
    EXPECT_FALSE(ParseTapeTarget("C:\\ARVID\\AVT:A\\TDR:B"));
    EXPECT_FALSE(ParseTapeTarget("C:\\ARVID\\GAMES"));
}

}  // namespace
}  // namespace archives
