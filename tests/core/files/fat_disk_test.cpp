/*
 * Checks direct access to the FAT of disk images, with mtools and fsck.fat to judge the result. A
 * test formats an image, mounts it as A: and opens it with TFatDisk::Init, which gives null where
 * access is refused. Table entries pass through a window of ten sectors, whose changes reach the
 * file when it is flushed, moved or dropped with the disk. A test therefore drops the disk and
 * unmounts the image before looking at the file. Drives, settings and error handlers are global,
 * and the fixture puts them back.
 */
#include "core/files/fat_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/device_errors.h"
#include "core/files/drive_settings.h"
#include "core/files/files.h"
#include "core/files/search.h"
#include "core/system/system_info.h"
#include "host/files/image/fat_volume.h"
#include "host/realmode/machine.h"
#include "tests/support/host/faulty_sectors.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Init counts drives from 1, so C: is 3, whereas the options in the drive settings are indexed
// from 0.
constexpr int kDriveA = 1;

// Reads the host file directly, past the mounted volume. The result is count bytes long even after
// a short read, with zeros for what was not there.
std::string Contents(const std::string& path, std::int64_t offset, std::size_t count) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(offset);
    std::string bytes(count, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
}

// A mkfs.fat image as drive A:, in a throw-away directory.
class FatDisk : public testing::Test {
protected:
    // The old image is unmounted and removed first, because mkfs.fat -C creates the file itself.
    // The size is in units of 1024 bytes, so 1440 gives 2880 sectors.
    void Make(std::string_view kilobytes, std::string_view options = {}) {
        Unmount();
        fs::remove(Image());
        test::RunShell("mkfs.fat -C " + std::string(options) + " disk.img " + std::string(kilobytes) + " >/dev/null",
                       scratch.HostPath());
        Mount();
    }
    void Mount() { host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(Image())); }
    void Unmount() { host::TheDrives().Mount('A', nullptr); }
    std::string Image() const { return scratch.HostPath("disk.img"); }
    // Commands run in the scratch directory, which is why they can name disk.img without a path.
    // The variable makes mtools skip its sanity checks of the disk's geometry.
    std::string Shell(std::string_view command) {
        return test::RunShell("export MTOOLS_SKIP_CHECK=1; " + std::string(command), scratch.HostPath());
    }

    // This body runs before scratch is destroyed, so the volume lets go of the image before its
    // directory disappears.
    ~FatDisk() override {
        Unmount();
        FatAccess() = {};
        DeviceErrors() = {};
        GetDriveSettings() = {};
    }

    // The letter T: leaves A: to the image and C: to a test that needs a plain host directory.
    test::TempDrive scratch{'T'};
};

TEST_F(FatDisk, DescribesADisketteFromItsBootSector) {
    Make("1440");
    auto disk = TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    // One reserved sector, two tables of 9 and a root of 14 make 33. The other 2847 sectors are a
    // cluster each, numbered from 2, so the highest number is 2848.
    EXPECT_EQ(disk->firstDataSector, 33u);
    EXPECT_EQ(disk->clusterCount, 2848u);
    EXPECT_EQ(disk->MaxCluster(), 2848u);
    EXPECT_FALSE(disk->fat16);
    EXPECT_EQ(disk->windowCapacity, 10u);
    // The window could hold ten sectors, but this table has only nine.
    EXPECT_EQ(disk->windowLoaded, 9u);
    // Clusters 1 and 2849 lie just outside the valid range of 2 to 2848. Reading them gives the
    // mark that ends a chain, so a walk stops there, and writing them changes nothing.
    EXPECT_EQ(disk->GetFatEntry(1), 0xFFF);
    EXPECT_EQ(disk->GetFatEntry(2849), 0xFFF);
    disk->SetFatEntry(1, 0x123);
    disk->SetFatEntry(2849, 0x123);
    EXPECT_FALSE(disk->dirty);
    disk.reset();

    Make("16384", "-F 16");
    disk = TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    EXPECT_TRUE(disk->fat16);
    EXPECT_EQ(disk->GetFatEntry(1), 0xFFFF);
}

TEST_F(FatDisk, IsRefusedWhereTheDriveIsNoImage) {
    test::TempDrive c;
    // A TempDrive is a host directory and has no table to open.
    EXPECT_FALSE(IsLocalFatDrive('C'));
    EXPECT_EQ(TFatDisk::Init(3, true), nullptr);
    Make("1440");
    EXPECT_TRUE(IsLocalFatDrive('a'));
    GetDriveSettings().options[0].Clear(DriveOption::DirectFatAccess);
    EXPECT_EQ(TFatDisk::Init(kDriveA, false), nullptr);
    // The settings go back first, so that the refusal below can come only from the sectors of 1024
    // bytes.
    GetDriveSettings() = {};
    Make("1440", "-S 1024");
    EXPECT_EQ(TFatDisk::Init(kDriveA, false), nullptr);
}

TEST_F(FatDisk, SafeAccessUnderAnotherSystemLeavesHardDiskImagesAlone) {
    // A host that answers as Windows NT does: the disks are shared with programs that the tools cannot see.
    host::RealModeMachine machine;
    // DOS function 3306h returns the true version, major number in BL and minor in BH, so 3205h
    // reads as 5.50.
    machine.Install(host::Interrupt::Dos, [](host::TRealModeRegs& regs) {
        if (regs.ax != 0x3306) return false;
        regs = {.bx = 0x3205};
        return true;
    });
    host::SubstituteRealMode(&machine);
    // The system is identified in this call, so it has to follow the substitution, and it is
    // called again once the substitute is gone.
    InitSystemInfo();
    Make("20480");
    test::RunShell("mkfs.fat -C diskette.img 1440 >/dev/null", scratch.HostPath());
    host::TheDrives().Mount('B', std::make_shared<host::FatVolume>(scratch.HostPath("diskette.img")));
    struct Case {
        bool safe;
        bool hardDisk;
        bool diskette;
    };
    // With safe access on, the 20 MB image is refused and the diskette is still allowed. With it
    // off, both are open.
    for (const Case c : {Case{true, false, true}, Case{false, true, true}}) {
        GetDriveSettings().safeDiskAccess = c.safe;
        EXPECT_EQ(IsLocalFatDrive('A'), c.hardDisk) << c.safe;
        EXPECT_EQ(TFatDisk::Init(kDriveA, false) != nullptr, c.hardDisk) << c.safe;
        EXPECT_EQ(IsLocalFatDrive('B'), c.diskette) << c.safe;
    }
    // The fixture unmounts only A:, so B: is released here. The machine is a local variable and
    // must likewise be withdrawn before it goes out of scope.
    host::TheDrives().Mount('B', nullptr);
    host::SubstituteRealMode(nullptr);
    InitSystemInfo();
    // Alone, the program shares nothing, and safe access changes nothing.
    GetDriveSettings().safeDiskAccess = true;
    EXPECT_TRUE(IsLocalFatDrive('A'));
}

TEST_F(FatDisk, WritesEntriesToEveryCopyOfTheTable) {
    Make("16384", "-F 16");
    auto disk = TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    // Cluster 2600 lies in the table's eleventh sector, past the window.
    disk->SetFatEntry(3, 0x1234);
    disk->SetFatEntry(2600, 0xBEEF);
    EXPECT_EQ(disk->windowStart, 10u);
    // Reading entry 3 moves the window back to the start. The value must come from the disk, so
    // the first move has to have written it out.
    EXPECT_EQ(disk->GetFatEntry(3), 0x1234);
    // Both numbers are copied now because the disk object is gone by the time the offsets are
    // worked out.
    const std::uint32_t reserved = disk->reservedSectors, perFat = disk->sectorsPerFat;
    disk.reset();
    EXPECT_FALSE(FatAccess().diskErrorFlag);
    Unmount();
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        // The second table follows the first directly. A FAT16 entry takes two bytes, low byte
        // first, so entry 3 is at byte 6 and entry 2600 at byte 5200.
        const std::int64_t fat = (reserved + copy * perFat) * 512;
        EXPECT_EQ(Contents(Image(), fat + 6, 2), "\x34\x12");
        EXPECT_EQ(Contents(Image(), fat + 5200, 2), "\xEF\xBE");
    }
}

TEST_F(FatDisk, AFat12EntryAcrossTheWindowsEndMovesTheWindowOverBothItsBytes) {
    // Twelve sectors of FAT, two more than the window holds; cluster 3413 lies in bytes 5119 and 5120.
    Make("2000", "-F 12 -s 1");
    auto disk = TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    ASSERT_FALSE(disk->fat16);
    ASSERT_EQ(disk->windowLoaded, 10u);
    disk->SetFatEntry(3412, 0x123);
    // Byte 5119 also holds the top digit of entry 3412. Moving the window to sector 9 must
    // therefore write out the previous change before loading that sector again, or the digit is
    // lost.
    disk->SetFatEntry(3413, 0xABC);
    EXPECT_EQ(disk->windowStart, 9u);
    EXPECT_EQ(disk->GetFatEntry(3412), 0x123);
    EXPECT_EQ(disk->GetFatEntry(3413), 0xABC);
    const std::uint32_t reserved = disk->reservedSectors, perFat = disk->sectorsPerFat;
    // Both entries still sit in the window, so dropping the disk is what brings them to the file.
    disk.reset();
    Unmount();
    // Clusters 3412 and 3413 share the three bytes from 5118 on: 23 C1 AB.
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        // The even entry 123 puts 23 in the first byte and its 1 in the low half of the second.
        // The odd entry ABC puts its C in the high half and AB in the third byte.
        EXPECT_EQ(Contents(Image(), (reserved + copy * perFat) * 512 + 5118, 3), "\x23\xC1\xAB");
    }
}

TEST_F(FatDisk, FindsDirectoriesAndEndsOnALoopedChain) {
    Make("1440");
    Unmount();
    Shell("mmd -i disk.img ::ONE ::ONE/TWO && mcopy -i disk.img disk.img ::ONE/FILE.BIN 2>/dev/null || true");
    Mount();
    auto disk = TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    const std::int32_t one = disk->GetDirCluster("A:\\one");
    EXPECT_GE(one, 2);
    EXPECT_GE(disk->GetDirCluster("\\ONE\\TWO\\"), 2);
    // The root of a FAT12 disk has no cluster chain and answers 0, so a missing directory needs a
    // different answer, -1.
    EXPECT_EQ(disk->GetDirCluster(""), 0);
    EXPECT_EQ(disk->GetDirCluster("ONE\\MISSING"), -1);
    // Through the name of a file there is no directory.
    disk->SetFatEntry(static_cast<std::uint32_t>(one), static_cast<std::uint16_t>(one));
    // The directory's only link now leads back to itself. The search must still end, and the
    // chain's length stops at the number of clusters instead of growing for ever.
    EXPECT_EQ(disk->GetDirCluster("ONE\\NOWHERE"), -1);
    EXPECT_EQ(disk->ChainLength(static_cast<std::uint32_t>(one)), disk->clusterCount);
}

TEST_F(FatDisk, ALabelKeepsEveryLongName) {
    // The first round replaces a label, the second has to find room for a new entry.
    for (const char* options : {"-n OLDLABEL", ""}) {
        SCOPED_TRACE(options);
        Make("1440", options);
        Unmount();
        scratch.Write("A first long name.txt", "1");
        scratch.Write("And a second one.txt", "2");
        Shell("mcopy -i disk.img 'A first long name.txt' 'And a second one.txt' ::");
        Mount();
        auto disk = TFatDisk::Init(kDriveA, true);
        ASSERT_TRUE(disk);
        // Entries of a long name have attribute 0F, which includes the label's own bit 08. A
        // search that tested this bit alone would overwrite part of a name.
        ASSERT_TRUE(disk->WriteLabelEntry("MY.DISK"));
        disk.reset();
        Unmount();
        const std::string listing = Shell("mdir -i disk.img ::");
        EXPECT_NE(listing.find("A first long name.txt"), std::string::npos) << listing;
        EXPECT_NE(listing.find("And a second one.txt"), std::string::npos) << listing;
        // The label is laid out like a file name: MY is padded to eight characters and DISK is cut
        // to the three of an extension.
        EXPECT_EQ(Shell("mlabel -s -i disk.img ::"), " Volume label is MY      DIS\n");
        // With -n fsck.fat only reports and repairs nothing. The exit status is printed because
        // Shell returns just the output.
        const std::string report = Shell("fsck.fat -n disk.img 2>&1; echo status=$?");
        EXPECT_NE(report.find("status=0"), std::string::npos) << report;
    }
}

TEST_F(FatDisk, AnEmptyLabelOnADiskWithoutOneTakesNoErasedFilesEntry) {
    Make("1440");
    Unmount();
    scratch.Write("gone.txt", "erased");
    Shell("mcopy -i disk.img gone.txt :: && mdel -i disk.img ::gone.txt");
    // The root starts after the boot sector and two tables of nine sectors, at sector 19.
    constexpr std::int64_t kRoot = 19 * 512;
    const std::string before = Contents(Image(), kRoot, 512);
    // E5 marks an erased entry. Without one in first place the comparison below would prove
    // nothing.
    ASSERT_EQ(before[0], '\xE5');
    Mount();
    auto disk = TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);
    // There is no label to remove, so this succeeds without touching the directory.
    EXPECT_TRUE(disk->WriteLabelEntry(""));
    disk.reset();
    Unmount();
    EXPECT_TRUE(Contents(Image(), kRoot, 512) == before);
    EXPECT_EQ(Shell("mlabel -s -i disk.img ::"), " Volume has no label\n");
}

TEST_F(FatDisk, ALabelLeftBeyondTheEndOfTheRootIsNotTakenForTheLabel) {
    // An entry past the first empty one is no part of the directory, and a label written there is seen by nobody.
    // Nor may the new label, written where the directory ended, bring such an entry back into it.
    constexpr std::int64_t kRoot = 19 * 512;
    // The new label takes entry 0, so entry 1 is the one that must end the directory, whether
    // stale data lies right there or further on at entry 5.
    for (const std::int64_t stale : {1, 5}) {
        SCOPED_TRACE(stale);
        Make("1440");
        Unmount();
        {
            std::fstream image(Image(), std::ios::in | std::ios::out | std::ios::binary);
            image.seekp(kRoot + stale * 32);
            // A directory entry starts with eleven characters of name, followed by the attribute
            // byte, here 08 for a label.
            image.write("OLD LABEL  \x08", 12);
        }
        Mount();
        auto disk = TFatDisk::Init(kDriveA, true);
        ASSERT_TRUE(disk);
        EXPECT_TRUE(disk->WriteLabelEntry("NEW"));
        disk.reset();
        Unmount();
        EXPECT_EQ(Shell("mlabel -s -i disk.img ::"), " Volume label is NEW        \n");
        EXPECT_EQ(Contents(Image(), kRoot + 32, 1), std::string(1, '\0'));
        // Only the first byte of entry 1 is cleared. With the stale label there, its O becomes
        // zero and the rest stays, while a label at entry 5 is left as it was.
        EXPECT_EQ(Contents(Image(), kRoot + stale * 32 + 1, 10), "LD LABEL  ");
    }
}

TEST_F(FatDisk, WithLongNamesOffAnImageShowsAndMakesOnlyItsShortNames) {
    Make("1440");
    Unmount();
    scratch.Write("A long name.txt", "long");
    Shell("mcopy -i disk.img 'A long name.txt' ::");
    Mount();
    const auto names = [] {
        std::vector<std::string> listed;
        const auto listing = ListDirectory("A:\\");
        for (const DirEntry entry : *listing) listed.emplace_back(entry.name);
        return listed;
    };
    ASSERT_EQ(names(), std::vector<std::string>{"A long name.txt"});
    // Returns the long and the short name of the entry found. Once long names are off, both are
    // the short one.
    const auto found = [](std::string_view path) {
        LongSearchRec search;
        EXPECT_TRUE(FindFirstEx(path, kAnyFile, search)) << path;
        return std::pair{search.longName, search.name};
    };
    EXPECT_EQ(found("A:\\a LONG name.TXT"), std::pair("A long name.txt"s, "ALONGN~1.TXT"s));
    EXPECT_EQ(GetLongName("A:\\alongn~1.txt"), "A:\\A long name.txt");

    GetDriveSettings().useLfn = false;
    ASSERT_EQ(names(), std::vector<std::string>{"ALONGN~1.TXT"});
    EXPECT_EQ(*LoadFile("A:\\ALONGN~1.TXT"), "long");
    EXPECT_EQ(found("A:\\alongn~1.txt"), std::pair("ALONGN~1.TXT"s, "ALONGN~1.TXT"s));
    // A path given in any form reads, in a panel's title or a history, as DOS would show it.
    EXPECT_EQ(GetLongName("A:\\alongn~1.txt"), "A:\\ALONGN~1.TXT");
    // A long name is still understood as input, even though the answer uses the short form.
    EXPECT_EQ(GetLongName("A:\\A long name.txt"), "A:\\ALONGN~1.TXT");
    // Creating, making a directory and renaming each refuse a name that does not fit 8.3, rather
    // than shortening it. The name a.b.c fails for its second dot.
    EXPECT_EQ(OpenFile("A:\\Another long one.txt", OpenMode::Create).Error(), DosError::InvalidName);
    EXPECT_EQ(MkDirEx("A:\\a.b.c").Error(), DosError::InvalidName);
    EXPECT_EQ(RenameEx("A:\\ALONGN~1.TXT", "A:\\A new long name").Error(), DosError::InvalidName);
    ASSERT_TRUE(SaveFile("A:\\notes.txt", "short"));
    // Each step adds 7 characters to the first 2, and the loop stops at 72. The next two names add
    // 8 and 7, for a path of 80, which is refused, and one of 79, which is the longest allowed.
    std::string deep = "A:";
    while (deep.size() + 9 <= 79) ASSERT_TRUE(MkDirEx(deep += "\\DEEPER"));
    EXPECT_EQ(MkDirEx(deep + "\\AT80THS").Error(), DosError::NameTooLong) << deep.size();
    EXPECT_TRUE(MkDirEx(deep + "\\AT79TH"));
    ASSERT_TRUE(MkDirEx("A:\\sub"));
    ASSERT_TRUE(RenameEx("A:\\ALONGN~1.TXT", "A:\\sub\\moved.txt"));
    Unmount();

    // Made as DOS makes them: in capitals, with no long names beside them.
    EXPECT_EQ(Shell("mdir -b -i disk.img :: ::/SUB | sort"), "::/DEEPER/\n::/NOTES.TXT\n::/SUB/\n::/SUB/MOVED.TXT\n");
    const std::string report = Shell("fsck.fat -n disk.img 2>&1; echo status=$?");
    EXPECT_NE(report.find("status=0"), std::string::npos) << report;
}

TEST_F(FatDisk, NeverWritesBackWhatItCouldNotRead) {
    Make("16384", "-F 16");
    Unmount();
    auto flaky = std::make_shared<test::FaultySectorsVolume>(Image());
    host::TheDrives().Mount('A', flaky);
    auto disk = TFatDisk::Init(kDriveA, true);
    ASSERT_TRUE(disk);

    // The user is asked about a failed read and tries again, then gives up on the read that moves the window.
    static int questions;
    // The counter is static so that handlers without captures can reach it, and it keeps its value
    // between runs unless it is set here.
    questions = 0;
    DeviceErrors().sysErrorFunc = [](DeviceError, char drive) {
        EXPECT_EQ(drive, 'A');
        return ++questions == 1 ? ErrorAction::Retry : ErrorAction::Fail;
    };
    flaky->sectors.failReads = true;
    disk->SetFatEntry(2600, 0x1234);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(FatAccess().diskErrorFlag);
    // The new value was dropped when the window could not move, and an entry that cannot be read
    // gives the end mark.
    EXPECT_EQ(disk->GetFatEntry(2600), 0xFFFF);
    disk->FlushFat();
    // A window marked as changed here would put contents that were never read over the real table.
    EXPECT_EQ(flaky->sectors.writes, 0);

    std::vector<std::uint8_t> root(disk->DirBytes(false));
    disk->ReadCluster(root, 0);
    // Writing a label means writing back the directory around it, so a failed read has to stop it.
    EXPECT_FALSE(disk->WriteLabelEntry("LOST"));
    EXPECT_EQ(flaky->sectors.writes, 0);

    // A copy of the table that cannot be written is an error, even when the next one is written.
    flaky->sectors.failReads = false;
    disk->SetFatEntry(3, 0x0042);
    DeviceErrors() = {.sysErrorFunc = [](DeviceError, char) { return ++questions, ErrorAction::Retry; }};
    questions = 0;
    flaky->sectors.failingWrites = 1;
    disk->FlushFat();
    EXPECT_TRUE(FatAccess().diskErrorFlag);
    // One write goes to each copy of the table, the failed one included. A failed write is neither
    // asked about nor tried again, although the handler would answer Retry.
    EXPECT_EQ(flaky->sectors.writes, 2);
    EXPECT_EQ(questions, 0);
    DeviceErrors() = {};
}

}  // namespace
}  // namespace core
