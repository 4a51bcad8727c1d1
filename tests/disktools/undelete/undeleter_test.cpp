/*
 * Puts an undeleter through its paces on a FAT12 diskette image: mtools erases files on it, and
 * the code under test finds, judges and restores them through drive A:. The tests build disk.img
 * with a shell command, mount it, open a TFatDisk on it and hand that to a TUndeleter, whose
 * ReadDirectory yields the entries that ClusterList and Restore take. The image has to be written
 * before Mount. Expected cluster numbers rest on a fresh image, where the first file or directory
 * made gets cluster 2.
 */
#include "disktools/undelete/undeleter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "disktools/undelete/cluster_stream.h"
#include "host/files/image/fat_volume.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

constexpr int kDriveA = 1;

// A 1.44M diskette as A:, of 512-byte clusters, on which mtools writes and erases files.
class Undelete : public testing::Test {
protected:
    // The drive table outlives the test, so A: is emptied here, also after a failed ASSERT. The
    // body runs before scratch, which holds the image, is destroyed.
    ~Undelete() override { Unmount(); }

    // Commands run in the scratch directory, so disk.img needs no path. The variable turns off
    // mtools' own checks of the disk's geometry.
    std::string Shell(std::string_view command) {
        return test::RunShell("export MTOOLS_SKIP_CHECK=1; " + std::string(command), scratch.HostPath());
    }
    void Mount() { host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(scratch.HostPath("disk.img"))); }
    void Unmount() { host::TheDrives().Mount('A', nullptr); }
    // With -n fsck.fat changes nothing. Its exit code is echoed into the text, because Shell hands
    // back output; 0 means that no errors were found.
    void ExpectClean() {
        const std::string report = Shell("fsck.fat -n disk.img 2>&1; echo status=$?");
        EXPECT_NE(report.find("status=0"), std::string::npos) << report;
    }
    // The pointer leads into the vector and holds as long as that is unchanged; null means not
    // found. Names are in directory form: eight characters and three, padded with blanks, without
    // a dot.
    static const TErasedEntry* Named(const std::vector<TErasedEntry>& entries, std::string_view name) {
        const auto found = std::ranges::find(entries, name, &TErasedEntry::name);
        return found == entries.end() ? nullptr : &*found;
    }

    test::TempDrive scratch{'T'};
};

TEST_F(Undelete, BringsBackErasedFilesWithTheirBytes) {
    // 1024 bytes fill two clusters exactly, and 1500 need a third of which 476 bytes are used, so
    // both the even and the rounded-up size are covered.
    scratch.Write("a1024.bin", std::string(1024, 'a'));
    scratch.Write("b1500.bin", std::string(1500, 'b'));
    scratch.Write("abc.txt", "live");
    scratch.Write("xbc.txt", "erased");
    Shell(
        "mkfs.fat -C disk.img 1440 >/dev/null && mcopy -i disk.img a1024.bin b1500.bin abc.txt xbc.txt :: && "
        "mdel -i disk.img ::a1024.bin ::b1500.bin ::xbc.txt");
    Mount();
    auto disk = core::TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    TUndeleter undeleter(*disk);
    auto entries = undeleter.ReadDirectory(0);
    ASSERT_TRUE(entries);
    // Erasing overwrites the first byte of the name, which is why a question mark stands for it
    // here and Restore must be told the letter.
    const TErasedEntry* first = Named(*entries, "?1024    BIN");
    const TErasedEntry* second = Named(*entries, "?1500    BIN");
    const TErasedEntry* clash = Named(*entries, "?BC      TXT");
    ASSERT_TRUE(first && second && clash);
    EXPECT_EQ(first->status, EntryStatus::Recoverable);
    EXPECT_EQ(undeleter.ClusterList(*first)->size(), 2u);
    EXPECT_EQ(undeleter.ClusterList(*second)->size(), 3u);
    // The live ABC.TXT keeps its first letter to itself.
    EXPECT_FALSE(clash->allowedFirst.test('A'));
    EXPECT_TRUE(clash->allowedFirst.test('X'));

    // A look at the erased file shows its bytes, and no more.
    TClusterStream look(*disk, *undeleter.ClusterList(*second), second->size);
    // The buffer is larger than the three clusters (1536 bytes), so only the file's size can stop
    // the reading at 1500.
    std::string seen(2000, '\0');
    seen.resize(look.ReadSome({reinterpret_cast<std::uint8_t*>(seen.data()), seen.size()}));
    EXPECT_EQ(seen, std::string(1500, 'b'));

    EXPECT_EQ(undeleter.Restore(*first, 'A'), RestoreOutcome::Done);
    EXPECT_EQ(undeleter.Restore(*second, 'B'), RestoreOutcome::Done);
    // The entry in hand still describes the erased file, but the directory no longer does.
    EXPECT_EQ(undeleter.Restore(*second, 'B'), RestoreOutcome::Changed);
    // The disk object goes before its drive, and both before outside programs read the image.
    disk.reset();
    Unmount();
    ExpectClean();
    EXPECT_EQ(Shell("mtype -i disk.img ::A1024.BIN"), std::string(1024, 'a'));
    EXPECT_EQ(Shell("mtype -i disk.img ::B1500.BIN"), std::string(1500, 'b'));
}

TEST_F(Undelete, FindsErasedFilesAfterALongName) {
    // A long name takes slots before its short entry, and the last of them begins with the byte 01h.
    scratch.Write("gone.txt", "erased");
    // Twenty characters take two slots of 13, and gone.txt is copied after them, so its entry lies
    // behind those slots.
    scratch.Write("a long file name.txt", "live");
    Shell(
        "mkfs.fat -C disk.img 1440 >/dev/null && mmd -i disk.img ::DIR && "
        "mcopy -i disk.img 'a long file name.txt' gone.txt :: && mcopy -i disk.img 'a long file name.txt' gone.txt "
        "::DIR && "
        "mdel -i disk.img ::gone.txt ::DIR/gone.txt");
    Mount();
    auto disk = core::TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    TUndeleter undeleter(*disk);
    const std::int32_t dir = disk->GetDirCluster("\\DIR");
    ASSERT_GT(dir, 0);
    // Cluster 0 stands for the root directory, which has no cluster of its own on FAT12.
    for (const std::uint32_t cluster : {0u, static_cast<std::uint32_t>(dir)}) {
        const auto entries = undeleter.ReadDirectory(cluster);
        ASSERT_TRUE(entries);
        const TErasedEntry* gone = Named(*entries, "?ONE     TXT");
        ASSERT_TRUE(gone) << cluster;
        EXPECT_EQ(gone->status, EntryStatus::Recoverable);
    }
}

TEST_F(Undelete, JudgesWhatIsLeftOfAFile) {
    scratch.Write("three.bin", std::string(1500, '3'));
    Shell("mkfs.fat -C disk.img 1440 >/dev/null && mcopy -i disk.img three.bin :: && mdel -i disk.img ::three.bin");
    Mount();
    auto disk = core::TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    // Another file has taken the first of its clusters since.
    disk->SetFatEntry(2, 0xFFF);
    TUndeleter undeleter(*disk);
    auto entries = undeleter.ReadDirectory(0);
    ASSERT_TRUE(entries);
    const TErasedEntry* three = Named(*entries, "?HREE    BIN");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->status, EntryStatus::Lost);
    EXPECT_EQ(undeleter.Restore(*three, 'T'), RestoreOutcome::NoRoom);
    // Marks the cluster free again, as mdel left it.
    disk->SetFatEntry(2, 0);
}

TEST_F(Undelete, SkipsClustersInUseAndStopsAtTheLastOne) {
    scratch.Write("gap.bin", std::string(1500, 'g'));
    Shell("mkfs.fat -C disk.img 1440 >/dev/null && mcopy -i disk.img gap.bin :: && mdel -i disk.img ::gap.bin");
    Mount();
    {
        // Another file has taken the second cluster of the erased one since.
        auto disk = core::TFatDisk::Init(kDriveA, true);
        disk->SetFatEntry(3, 0xFFF);
    }
    // A second disk object has to learn of the taken cluster through the drive.
    auto disk = core::TFatDisk::Init(kDriveA, true);
    TUndeleter undeleter(*disk);
    auto entries = undeleter.ReadDirectory(0);
    const TErasedEntry* gap = Named(*entries, "?AP      BIN");
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->status, EntryStatus::Partly);
    // Three clusters are needed: 2 is free, 3 is taken, so 4 and 5 follow.
    EXPECT_EQ(*undeleter.ClusterList(*gap), (std::vector<std::uint32_t>{2, 4, 5}));
    // Near the end of the disk the search goes round to its start, and never past the last cluster, 2848.
    TErasedEntry late = *gap;
    late.startCluster = 2848;
    EXPECT_EQ(*undeleter.ClusterList(late), (std::vector<std::uint32_t>{2848, 2, 4}));
}

TEST_F(Undelete, RefusesADirectoryWhoseChainComesBack) {
    Shell("mkfs.fat -C disk.img 1440 >/dev/null && mmd -i disk.img ::DIR");
    Mount();
    auto disk = core::TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    TUndeleter undeleter(*disk);
    ASSERT_TRUE(undeleter.ReadDirectory(2));
    // Cluster 2 now names itself as its successor, a chain without an end; the read just before
    // shows that the directory was sound until then.
    disk->SetFatEntry(2, 2);
    EXPECT_FALSE(undeleter.ReadDirectory(2));
    disk->SetFatEntry(2, 0xFFF);
}

}  // namespace
}  // namespace disktools
