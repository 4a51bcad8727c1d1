/*
 * Checks the directory tree of a drive: scanning it, finding paths in it, and keeping it in memory
 * and, where the drive is set to, in a file of its own. GetDirTree answers from memory, then from
 * the tree file, and scans when neither serves. UpdateTreeFile changes reach the disk with
 * FlushTreeFiles, and ForgetDirTrees empties the memory, so tests call them in that order to see
 * what the next start would read. A watcher view brings the tree up to date when a change is
 * announced.
 */
#include "panels/tree/tree_cache.h"

#include <filesystem>

#include "core/files/drive_settings.h"
#include "core/streams/memory_stream.h"
#include "panels/tree/dir_tree.h"
#include "panels/tree/make_directories.h"
#include "panels/tree/tree_scan.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/panels/panels_test.h"
#include "tests/support/tui/probe_view.h"

namespace panels {
namespace {

using core::DriveOption;

class TreeTest : public test::PanelsTest {
protected:
    TreeTest() {
        // The sizes 10, 5 and 1 add up differently for each directory, so a wrong total shows
        // which file was missed or counted twice.
        drive.Write("a/b/ten", "0123456789");
        drive.Write("a/five", "01234");
        drive.Write("a/.hidden/one", "1");
        drive.MakeDirectory("c");
        drive.MakeLink("c/to-a", "../a");
        drive.MakeFifo("c/pipe");
    }

    // The options are an array by drive letter, with A at 0, so C is at 2.
    static void KeepTreeFileOfC() { core::GetDriveSettings().options['C' - 'A'].Set(DriveOption::KeepTreeFile); }

    static std::vector<std::string> Paths(const TDirTreeItems& tree) {
        std::vector<std::string> paths;
        for (int i = 0; i < tree.Count(); ++i) paths.push_back(tree.PathOf(i));
        return paths;
    }

    bool TreeFileExists() const { return OwnFileExists("DriveC.dir"); }
};

TEST_F(TreeTest, AScanListsEachDirectoryBeforeAllBelowItWithTheirTotals) {
    const auto tree = ScanDirTree('c');
    ASSERT_TRUE(tree);
    EXPECT_EQ(Paths(*tree), (std::vector<std::string>{"C:\\", "C:\\a", "C:\\a\\.hidden", "C:\\a\\b", "C:\\c"}));

    const TDirTreeItems& items = *tree;
    EXPECT_EQ(items[0].size, 16 + 4);  // the link counts as a file of four bytes, "../a"
    // Three files below "a", and the link and the FIFO in "c".
    EXPECT_EQ(items[0].fileCount, 5);
    EXPECT_EQ(items[1].size, 16);
    EXPECT_EQ(items[1].fileCount, 3);
    EXPECT_EQ(items[3].size, 10);
    EXPECT_EQ(items[1].level, 1);
    EXPECT_EQ(items[3].level, 2);

    EXPECT_TRUE(items[1].hasNextSibling);
    EXPECT_TRUE(items[1].hasSubdirectories);
    EXPECT_TRUE(items[2].hasNextSibling);
    EXPECT_FALSE(items[3].hasNextSibling);
    EXPECT_FALSE(items[3].hasSubdirectories);
    EXPECT_FALSE(items[4].hasNextSibling);
}

TEST_F(TreeTest, PathsAreFoundExactlyOrByTheOnlyNameThatDiffersInCase) {
    drive.MakeDirectory("Same");
    drive.MakeDirectory("same");
    const auto tree = ScanDirTree('C');
    ASSERT_TRUE(tree);
    struct Case {
        const char* path;
        const char* found;
    };
    // "C:\SAME" differs in case from two directories, so neither is taken. A path that is not
    // found gives an index for which PathOf returns an empty string, and the link "to-a" is not
    // found because a scan does not list links as directories.
    for (const Case& each :
         {Case{"C:\\", "C:\\"}, Case{"C:\\a\\b", "C:\\a\\b"}, Case{"C:\\A\\B\\", "C:\\a\\b"},
          Case{"C:\\same", "C:\\same"}, Case{"C:\\SAME", ""}, Case{"C:\\a\\x", ""}, Case{"C:\\c\\to-a", ""}}) {
        EXPECT_EQ(tree->PathOf(FindTreePath(*tree, each.path)), each.found) << each.path;
    }
}

// A directory that could not be read showed "0 files, 0 bytes", as an empty one would.
TEST_F(TreeTest, ADirectoryThatCannotBeReadKeepsItsCountsUnknown) {
    test::FaultyDrive faults;
    faults.SetRule([](const test::FileCall& call) {
        // Only listing "C:\a" fails; its parent can still be read, so "a" itself appears in the
        // tree.
        return call.op == test::FileOp::List && call.path == "C:\\a" ? host::DosError::GeneralFailure
                                                                     : host::DosError::None;
    });
    const auto tree = ScanDirTree('C');
    ASSERT_TRUE(tree);
    const int unread = FindTreePath(*tree, "C:\\a");
    ASSERT_GT(unread, 0);
    EXPECT_FALSE((*tree)[unread].Scanned());
    EXPECT_TRUE((*tree)[0].Scanned());
    // The link and the FIFO in C:\c alone.
    EXPECT_EQ((*tree)[0].size, 4);
    EXPECT_EQ((*tree)[0].fileCount, 2);
}

TEST_F(TreeTest, DirectoriesDeeperThanThirtyNineLevelsAreListedButNotRead) {
    std::string deep;
    // 41 directories inside each other, so there is one below level 40 that a deeper scan would
    // find.
    for (int level = 1; level <= 41; ++level) deep += "d/";
    drive.Write(deep + "file", "xyz");
    const auto tree = ScanDirTree('C');
    ASSERT_TRUE(tree);
    std::string fortyDeep = "C:";
    for (int level = 1; level <= 40; ++level) fortyDeep += "\\d";
    const int forty = FindTreePath(*tree, fortyDeep);
    ASSERT_GT(forty, 0);
    EXPECT_EQ((*tree)[forty].level, 40);
    EXPECT_EQ((*tree)[forty].size, 0);
    EXPECT_EQ((*tree)[forty].fileCount, 0);
    EXPECT_EQ(forty + 1, tree->Count());  // its own subdirectory was never seen
}

TEST_F(TreeTest, TheTreeFileIsWrittenOnlyWhereTheDriveKeepsOne) {
    ASSERT_TRUE(BuildDirTree('C', false));
    EXPECT_FALSE(TreeFileExists());

    KeepTreeFileOfC();
    ASSERT_TRUE(BuildDirTree('C', false));
    EXPECT_TRUE(TreeFileExists());
    drive.MakeDirectory("new");

    // The next start reads the file, which knows nothing of the new directory, until a rescan is asked for.
    ForgetDirTrees();
    const DirTreePtr fromFile = GetDirTree('C', false);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(FindTreePath(*fromFile, "C:\\new"), -1);
    EXPECT_EQ((*fromFile)[FindTreePath(*fromFile, "C:\\a")].size, 16);
    const DirTreePtr rescanned = GetDirTree('C', true);
    ASSERT_TRUE(rescanned);
    EXPECT_GT(FindTreePath(*rescanned, "C:\\new"), 0);
    // Asking for a rescan again gives back the same tree, since this one already comes from a scan
    // and not from the file.
    EXPECT_EQ(GetDirTree('C', true), rescanned);
}

TEST_F(TreeTest, ATreeFileWithBrokenLevelsIsIgnored) {
    KeepTreeFileOfC();
    TDirTreeItems broken;
    broken.Items().resize(2);
    broken.Items()[0].longName = "C:\\";
    broken.Items()[1].longName = "ghost";
    // Level 2 directly after the root at level 0 skips a level, so "ghost" has no parent to build
    // its path from. The drive is then scanned as if there were no file.
    broken.Items()[1].level = 2;
    core::TMemoryStream stream;
    stream.Put(broken);
    WriteOwnFile("DriveC.dir", std::string(stream.Bytes().begin(), stream.Bytes().end()));

    const DirTreePtr tree = GetDirTree('C', false);
    ASSERT_TRUE(tree);
    EXPECT_EQ(FindTreePath(*tree, "C:\\ghost"), -1);
    EXPECT_GT(FindTreePath(*tree, "C:\\a\\b"), 0);
}

TEST_F(TreeTest, MadeAndRemovedDirectoriesReachTheTreeFile) {
    KeepTreeFileOfC();
    ASSERT_TRUE(BuildDirTree('C', false));
    UpdateTreeFile("C:\\a\\new", false);
    // Removing "C:\a" also takes "C:\a\new", added just before, and everything else below it.
    UpdateTreeFile("C:\\a", true);
    UpdateTreeFile("C:\\c\\made", false);
    FlushTreeFiles();

    ForgetDirTrees();
    const DirTreePtr tree = GetDirTree('C', false);
    ASSERT_TRUE(tree);
    EXPECT_EQ(Paths(*tree), (std::vector<std::string>{"C:\\", "C:\\c", "C:\\c\\made"}));
    // "C:\c" had no subdirectory when it was scanned, so adding "made" has to set its flag too.
    EXPECT_TRUE((*tree)[1].hasSubdirectories);
}

TEST_F(TreeTest, DirectorySizesComeFromTheTree) {
    // Asking for a size does not start a scan. 0 is also the answer for a path the tree does not
    // hold, so the caller cannot tell these from an empty directory.
    EXPECT_EQ(GetDirSizeFromTree("C:\\a"), 0);  // no tree yet
    ASSERT_TRUE(GetDirTree('C', true));
    EXPECT_EQ(GetDirSizeFromTree("C:\\a"), 16);
    EXPECT_EQ(GetDirSizeFromTree("C:\\a\\b"), 10);
    EXPECT_EQ(GetDirSizeFromTree("C:\\nowhere"), 0);
}

TEST_F(TreeTest, MissingLevelsOfAPathAreMade) {
    KeepTreeFileOfC();
    ASSERT_TRUE(BuildDirTree('C', false));
    const MadePath made = MakeDirPath("C:\\a\\x\\y", false);
    EXPECT_TRUE(made.exists);
    // When more than one level is missing, this is the length of the part that was there, 5 with
    // its backslash. When only the last level is missing it is 0, as the next case shows.
    EXPECT_EQ(made.existingLength, std::string("C:\\a\\").size());
    EXPECT_TRUE(drive.Exists("a/x/y"));

    const MadePath last = MakeDirPath("C:\\a\\z", false);
    EXPECT_TRUE(last.exists);
    EXPECT_EQ(last.existingLength, 0U);
    EXPECT_TRUE(MakeDirPath("C:\\a\\b", false).exists);

    FlushTreeFiles();
    ForgetDirTrees();
    const DirTreePtr tree = GetDirTree('C', false);
    ASSERT_TRUE(tree);
    EXPECT_GT(FindTreePath(*tree, "C:\\a\\x\\y"), 0);
    EXPECT_GT(FindTreePath(*tree, "C:\\a\\z"), 0);
}

TEST_F(TreeTest, ADirectoryIsNeverMadeOverAFile) {
    drive.Write("plain", "text");
    ExpectMessage("There is a file of that name already");
    EXPECT_FALSE(MakeDirPath("C:\\plain\\sub", false).exists);
    EXPECT_EQ(drive.Read("plain"), "text");
}

TEST_F(TreeTest, AChangedDriveLosesItsTreeWhichIsBuiltAgainOnlyWhenAViewNeedsIt) {
    auto* watcher = program.Insert(std::make_unique<TTreeCacheWatcher>());
    const DirTreePtr first = GetDirTree('C', true);
    ASSERT_TRUE(first);
    auto* tree = program.Insert(std::make_unique<test::ProbeView>());
    bool shown = true;
    tree->onEvent = [&](tui::TEvent& event) {
        // The command carries the drive letter, and a view that shows the drive clears it to say
        // so. With shown false the letter comes back unchanged, which means that nobody needs the
        // tree.
        auto* letter = event.IsCommand(Cmd::DriveInUse) ? event.info.Get<std::string>() : nullptr;
        if (shown && letter && *letter == "C") letter->clear();
    };

    drive.MakeDirectory("a/later");
    tui::SendCommand(watcher, Cmd::TreeChanged, "C:\\a");
    const DirTreePtr second = GetDirTree('C', false);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_GT(FindTreePath(*second, "C:\\a\\later"), 0);

    shown = false;
    tui::SendCommand(watcher, Cmd::TreeChanged, "c:\\");
    // Made after the command, so a tree rebuilt at once would not hold it; finding it shows that
    // the scan waited for the request.
    drive.MakeDirectory("a/latest");
    EXPECT_GT(FindTreePath(*GetDirTree('C', false), "C:\\a\\latest"), 0);  // built anew when asked
}

TEST_F(TreeTest, AChangeReadsAgainOnlyTheBranchThatHoldsIt) {
    auto* watcher = program.Insert(std::make_unique<TTreeCacheWatcher>());
    ASSERT_TRUE(GetDirTree('C', true));
    auto* view = program.Insert(std::make_unique<test::ProbeView>());
    view->onEvent = [&](tui::TEvent& event) {
        if (auto* letter = event.IsCommand(Cmd::DriveInUse) ? event.info.Get<std::string>() : nullptr) letter->clear();
    };
    drive.MakeDirectory("c/unheard");  // outside the branch, so not read again

    drive.MakeDirectory("a/b/new");
    drive.Write("a/b/more", "12345");
    tui::SendCommand(watcher, Cmd::TreeChanged, "C:\\a\\b");
    DirTreePtr tree = GetDirTree('C', false);
    ASSERT_TRUE(tree);
    EXPECT_EQ(Paths(*tree),
              (std::vector<std::string>{"C:\\", "C:\\a", "C:\\a\\.hidden", "C:\\a\\b", "C:\\a\\b\\new", "C:\\c"}));
    // The 5 new bytes are carried up from "b" through "a" to the root, although neither of those
    // was listed again.
    EXPECT_EQ((*tree)[0].size, 20 + 5);
    EXPECT_EQ((*tree)[0].fileCount, 6);
    EXPECT_EQ((*tree)[1].size, 21);
    EXPECT_TRUE((*tree)[3].hasSubdirectories);

    std::filesystem::remove_all(drive.HostPath("a/b"));
    tui::SendCommand(watcher, Cmd::TreeChanged, "C:\\a\\b");  // gone, so its parent is read again
    tree = GetDirTree('C', false);
    ASSERT_TRUE(tree);
    EXPECT_EQ(Paths(*tree), (std::vector<std::string>{"C:\\", "C:\\a", "C:\\a\\.hidden", "C:\\c"}));
    // What remains is "five" and "one" with 6 bytes, and the link with 4. ".hidden" is now the
    // last directory in "a", so its sibling flag has to be cleared.
    EXPECT_EQ((*tree)[0].size, 6 + 4);
    EXPECT_EQ((*tree)[0].fileCount, 4);
    EXPECT_FALSE((*tree)[2].hasNextSibling);
}

TEST_F(TreeTest, AListOfNamesIsSplitAtSemicolonsOutsideQuotes) {
    // The quotes themselves are dropped, the empty part between two semicolons gives no name, and
    // a blank does not split.
    EXPECT_EQ(SplitDirectoryList("one;\"two;three\";;four five"),
              (std::vector<std::string>{"one", "two;three", "four five"}));
}

}  // namespace
}  // namespace panels
