/*
 * Checks the search for a file by the sections of a search paths file, and the names read from a
 * line of text around a position. The temporary drive stands for C:, so the results are full paths
 * on it.
 */
#include "editor/text/search_paths.h"

#include <gtest/gtest.h>

#include "core/files/files.h"
#include "tests/support/host/temp_drive.h"

namespace editor {
namespace {

TEST(SearchPathsTest, SectionsAndMarksDecideWhereAFileIsLookedFor) {
    test::TempDrive drive;
    drive.Write("inc/one/deep/x.h");
    drive.Write("inc/one/y.h");
    drive.Write("first/z.h");
    drive.Write("second/z.h");
    // "=" looks in the folder itself, "+" also finds files one folder down, and "*" reaches deeper
    // ones. Commas and semicolons both separate paths.
    drive.Write("QV.SPF", "; comment\n[*.txt]\n=C:\\second\n[*.h]\n+C:\\inc,=C:\\first;=C:\\second\n[*.h]\n*C:\\inc\n");
    EXPECT_EQ(FindInSearchPaths("y.h", "C:\\QV.SPF", {}), "C:\\inc\\one\\y.h");
    // The section for *.txt is passed over, otherwise C:\second would win. Within a section the
    // earlier path comes first.
    EXPECT_EQ(FindInSearchPaths("z.h", "C:\\QV.SPF", {}), "C:\\first\\z.h");
    EXPECT_EQ(FindInSearchPaths("x.h", "C:\\QV.SPF", {}), "C:\\inc\\one\\deep\\x.h");  // only the second section
    EXPECT_EQ(FindInSearchPaths("none.h", "C:\\QV.SPF", {}), "");
    // The callback returning false stops the search, so a file that exists is not found.
    EXPECT_EQ(FindInSearchPaths("z.h", "C:\\QV.SPF", {}, [] { return false; }), "");
}

TEST(SearchPathsTest, AMissingFileIsMadeWithItsDefaultText) {
    test::TempDrive drive;
    // Even a search that finds nothing creates the file, with a heading and the given lines.
    EXPECT_EQ(FindInSearchPaths("a.h", "C:\\QV.SPF", {"; one", "[*.h]"}), "");
    EXPECT_EQ(drive.Read("QV.SPF"), "; Korvalith Search Paths file\r\n\r\n; one\r\n[*.h]\r\n");
}

TEST(SearchPathsTest, CandidatesRunFromNamePartsToWholePaths) {
    // Position 17 is the "f" of "file.h". Names that may hold blanks come before those that end at
    // one.
    const std::vector<std::string> candidates = NameCandidates("#include \"sys\\my file.h\", next", 17);
    ASSERT_EQ(candidates.size(), 8u);
    EXPECT_EQ(candidates[0], "my file.h");
    EXPECT_EQ(candidates[3], "sys\\my file.h");
    EXPECT_EQ(candidates[4], "file.h");
    EXPECT_EQ(NameCandidates("see /usr/lib/x.conf, then", 10)[7], "/usr/lib/x.conf");
}

}  // namespace
}  // namespace editor
