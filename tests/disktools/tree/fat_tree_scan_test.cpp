/*
 * Scans a FAT diskette image into a directory tree and compares names, clusters and totals with
 * what mtools put there. The image is built once for each test and mounted as A: anew for every
 * scan, so a test may change its bytes in between. Damaged entries are written straight into a
 * directory's cluster, as mtools would not make them.
 */
#include "disktools/tree/fat_tree_scan.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/files/drive_settings.h"
#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

// A 1.44M diskette as A: with a tree of long names, made by mtools.
class FatTreeScan : public testing::Test {
protected:
    FatTreeScan() {
        scratch.Write("file.bin", std::string(1000, 'x'));
        Shell(
            "mkfs.fat -C disk.img 1440 >/dev/null && mmd -i disk.img '::Long directory name' ::SHORT "
            "'::Long directory name/Inner one' && mcopy -i disk.img file.bin '::Long directory name/Inner one' && "
            "mcopy -i disk.img file.bin ::SHORT/A.BIN && mcopy -i disk.img file.bin ::SHORT/B.BIN");
    }
    ~FatTreeScan() override {
        // The setting is shared by the whole process and one test turns it off. Restoring it here
        // works even when a failed ASSERT leaves that test early.
        core::GetDriveSettings().useLfn = true;
        host::TheDrives().Mount('A', nullptr);
    }

    std::string Shell(const std::string& command) {
        return test::RunShell("export MTOOLS_SKIP_CHECK=1; " + command, scratch.HostPath());
    }
    std::unique_ptr<panels::TDirTreeItems> Scan() {
        host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(scratch.HostPath("disk.img")));
        std::unique_ptr<panels::TDirTreeItems> tree;
        // The letter is small on purpose, though the volume is mounted under a capital one.
        EXPECT_TRUE(TFatTreeScanner().ScanFatTree('a', {}, tree));
        return tree;
    }
    // The first cluster of a directory, as mtools tells it.
    int ClusterOf(const std::string& path) {
        // mshowfat prints the clusters in angle brackets after the name. std::stoi stops at the
        // first character that is no digit, so a range gives its first cluster. Without a bracket
        // the result is -1, which the callers' checks for a cluster above 1 catch.
        const std::string shown = Shell("mshowfat -i disk.img '" + path + "' | head -1");
        const std::size_t open = shown.find('<');
        return open == std::string::npos ? -1 : std::stoi(shown.substr(open + 1));
    }

    test::TempDrive scratch{'T'};
};

TEST_F(FatTreeScan, GivesEveryDirectoryItsLongNameClusterAndTotals) {
    const auto tree = Scan();
    ASSERT_TRUE(tree);
    // The root and three directories, each parent right before its children: "Inner one" at 2
    // follows its parent at 1, and SHORT comes after both.
    ASSERT_EQ(tree->Count(), 4);
    EXPECT_EQ((*tree)[0].longName, "A:\\");
    EXPECT_EQ((*tree)[1].longName, "Long directory name");
    EXPECT_EQ((*tree)[2].longName, "Inner one");
    EXPECT_EQ((*tree)[2].level, 2);
    EXPECT_EQ((*tree)[3].longName, "SHORT");
    EXPECT_EQ((*tree)[3].cluster, ClusterOf("::SHORT"));
    EXPECT_EQ((*tree)[0].fileCount, 3);
    // Totals include everything below a directory and count the bytes of the files, not whole
    // clusters: three files of 1000 for the root, and two for SHORT.
    EXPECT_EQ((*tree)[0].size, 3000);
    EXPECT_EQ((*tree)[3].size, 2000);
    EXPECT_EQ(tree->FindPath("A:\\Long directory name\\Inner one"), 2);
}

// SHORT gets a subdirectory entry LOOP after ".", "..", A.BIN and B.BIN, which starts at `target`.
void AddDirectoryToShort(const std::string& image, int shortCluster, int target) {
    // The data area starts with cluster 2 at sector 33, after the boot sector, two FATs of 9
    // sectors and 14 sectors of root directory. The fifth entry of 32 bytes is the first free one.
    // For cluster 5 this gives 36 * 512 + 128 = 18560.
    const std::int64_t offset = (33 + shortCluster - 2) * 512 + 4 * 32;
    std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    // Byte 11 is the attribute, with 0x10 for a directory, and byte 26 the low byte of the first
    // cluster. Only that byte is filled, so the target has to be below 256.
    const char entry[32] = {'L', 'O', 'O',  'P', ' ', ' ', ' ', ' ', ' ',
                            ' ', ' ', 0x10, 0,   0,   0,   0,   0,   0,
                            0,   0,   0,    0,   0,   0,   0,   0,   static_cast<char>(target),
                            0,   0,   0,    0,   0};
    file.write(entry, sizeof entry);
}

TEST_F(FatTreeScan, WithLongNamesOffGivesTheDirectoriesTheirShortNames) {
    // Has to come before the scan, which then gives the aliases that mtools made for the long
    // names.
    core::GetDriveSettings().useLfn = false;
    const auto tree = Scan();
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->Count(), 4);
    EXPECT_EQ((*tree)[1].longName, "LONGDI~1");
    EXPECT_EQ((*tree)[2].longName, "INNERO~1");
    EXPECT_EQ(tree->FindPath("A:\\LONGDI~1\\INNERO~1"), 2);
}

TEST_F(FatTreeScan, ListsAndDoesNotReadADirectoryThatLeadsBackUpOrIsNone) {
    const int cluster = ClusterOf("::SHORT");
    ASSERT_GT(cluster, 1);
    // Back to SHORT itself, whose walk would never end, and into the clusters of a file, whose bytes of "x" would
    // read as 31 directories.
    for (const int target : {cluster, ClusterOf("::SHORT/A.BIN")}) {
        SCOPED_TRACE(target);
        ASSERT_GT(target, 1);
        // The second round writes over the LOOP entry of the first, so the tree has five
        // directories both times.
        AddDirectoryToShort(scratch.HostPath("disk.img"), cluster, target);
        const auto tree = Scan();
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->Count(), 5);
        EXPECT_EQ(tree->FindPath("A:\\SHORT\\LOOP"), 4);
        EXPECT_EQ((*tree)[4].fileCount, 0);
        // Its counts are unknown, not those of an empty directory, and its parents' are their own.
        EXPECT_FALSE((*tree)[4].Scanned());
        EXPECT_EQ((*tree)[3].size, 2000);
        EXPECT_EQ((*tree)[0].size, 3000);
    }
}

TEST_F(FatTreeScan, LeavesADirectoryOfTheComputerToTheListing) {
    std::unique_ptr<panels::TDirTreeItems> tree;
    // T: is a directory of the host with no FAT to read. The scan must report false and leave the
    // pointer empty, so that the caller can tell it from a disk without directories.
    EXPECT_FALSE(TFatTreeScanner().ScanFatTree('T', {}, tree));
    EXPECT_FALSE(tree);
}

}  // namespace
}  // namespace disktools
