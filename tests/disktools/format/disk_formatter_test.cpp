/*
 * Formats diskette images through A: and lets fsck.fat and mtools judge the results. Each test
 * builds a formatter with a type or a shape, runs it, and looks at its public results, at what the
 * callbacks recorded and at the image file. Worn diskettes are played by wrappers that pass writes
 * on and fail chosen reads; they are slipped in through SubstituteDiskettes when the formatter
 * opens the drive. The callbacks live as long as the fixture, so their answers and records carry
 * over from one formatter to the next within a test. The last tests check the computed drive
 * parameters and sector orders without any image.
 */
#include "disktools/format/disk_formatter.h"
#include "disktools/format/boot_sector.h"
#include "disktools/format/drive_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

namespace fs = std::filesystem;

// Answers the formatter without a user and records what it was told. With keep set,
// ConfirmOverwrite returns true, which means that the files stay: Run then fails with
// FormatFailure::Kept. With keep false, the format goes on over them.
class QuietCallbacks final : public FormatCallbacks {
public:
    void ShowProgress() override {}
    bool StopRequested() override { return false; }
    bool ConfirmOverwrite(const std::vector<std::string>& found) override {
        files = found;
        return keep;
    }
    void NoteDosFallback() override { fellBack = true; }
    // Phases add up over all formatters of a test, while files holds the last list alone. Tests
    // clear them before they compare a later run.
    void ShowPhase(FormatPhase phase) override { phases.push_back(phase); }

    std::vector<std::string> files;
    std::vector<FormatPhase> phases;
    bool keep = false;
    bool fellBack = false;
};

// A diskette whose sectors read back as something else from a given byte on: a worn spot.
class WornDiskette final : public host::DisketteDrive {
public:
    WornDiskette(std::unique_ptr<host::DisketteDrive> real, std::set<std::int64_t> bad)
        : real_(std::move(real)), bad_(std::move(bad)) {}
    // Writes go through even to the listed sectors, so the damage shows up when the formatter
    // reads back.
    host::Status WriteTrack(std::int64_t offset, std::span<const std::uint8_t> bytes) override {
        return real_->WriteTrack(offset, bytes);
    }
    // A read fails when a listed sector starts within its range, the end excluded. For sector 100,
    // at byte 51200, both the read of its whole track and the read of that sector alone fail,
    // while its neighbours can be read one by one.
    host::Status ReadTrack(std::int64_t offset, std::span<std::uint8_t> bytes) override {
        for (const std::int64_t sector : bad_) {
            if (sector * 512 >= offset && sector * 512 < offset + std::ssize(bytes)) return host::DosError::ReadFault;
        }
        return real_->ReadTrack(offset, bytes);
    }
    host::Status Finish(std::int64_t size) override { return real_->Finish(size); }

private:
    std::unique_ptr<host::DisketteDrive> real_;
    std::set<std::int64_t> bad_;
};

// A diskette that fails every read of a whole track from a given byte on, while each sector reads alone.
class TrackFaultDiskette final : public host::DisketteDrive {
public:
    TrackFaultDiskette(std::unique_ptr<host::DisketteDrive> real, std::int64_t from)
        : real_(std::move(real)), from_(from) {}
    host::Status WriteTrack(std::int64_t offset, std::span<const std::uint8_t> bytes) override {
        return real_->WriteTrack(offset, bytes);
    }
    host::Status ReadTrack(std::int64_t offset, std::span<std::uint8_t> bytes) override {
        // A single sector is exactly 512 bytes and passes; anything longer from from_ on fails.
        if (offset >= from_ && bytes.size() > 512) return host::DosError::ReadFault;
        return real_->ReadTrack(offset, bytes);
    }
    host::Status Finish(std::int64_t size) override { return real_->Finish(size); }

private:
    std::unique_ptr<host::DisketteDrive> real_;
    std::int64_t from_;
};

class Formatter : public testing::Test {
protected:
    // Maps A: to a path where no image need exist yet; the first format creates the file.
    Formatter() { host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(Image())); }
    // A test that ends early may leave its substitute unused, so it is taken out here lest the
    // next test open it.
    ~Formatter() override {
        host::SubstituteDiskettes({});
        host::TheDrives().Mount('A', nullptr);
    }
    std::string Image() const { return scratch.HostPath("disk.img"); }
    // Returns the output with the exit status at its end, so that one search for "status=0" tells
    // success. The status is that of the last command run: in a chain with && a failure anywhere
    // shows, after a semicolon it is lost.
    std::string Shell(const std::string& command) {
        return test::RunShell("MTOOLS_SKIP_CHECK=1 " + command + " 2>&1; echo status=$?", scratch.HostPath());
    }

    test::TempDrive scratch{'T'};
    QuietCallbacks callbacks;
};

TEST_F(Formatter, MakesDiskettesThatCheckersAndMtoolsAccept) {
    struct Case {
        int type;
        std::int64_t bytes;
        int clusters;
    };
    // 720K, 1.44M and 2.88M; the last needs two sectors a cluster to stay below 4085 clusters.
    for (const Case c : {Case{6, 737280, 713}, Case{10, 1474560, 2847}, Case{12, 2949120, 2863}}) {
        SCOPED_TRACE(c.type);
        // Without the old image, each pass shows that the formatter creates a file of the full
        // size by itself.
        fs::remove(Image());
        TDiskFormatter formatter(callbacks, 'A', c.type, FormatMode::Dos, "work");
        ASSERT_TRUE(formatter.Run()) << static_cast<int>(formatter.failure);
        EXPECT_EQ(fs::file_size(Image()), static_cast<std::uintmax_t>(c.bytes));
        // For 1.44M, 2880 sectors less 1 boot sector, 18 of FAT and 14 of root leave 2847. For
        // 720K, 1440 less 14 leaves 1426 sectors, or 713 clusters of two.
        EXPECT_EQ(formatter.Clusters(), c.clusters);
        const std::string check = Shell("fsck.fat -n disk.img");
        EXPECT_NE(check.find("status=0"), std::string::npos) << check;
        // 3000 bytes need more than one cluster in each format, 3 of 1024 bytes or 6 of 512, so
        // the copy back has to follow a chain.
        scratch.Write("data.bin", std::string(3000, 'x'));
        EXPECT_NE(
            Shell("mcopy -i disk.img data.bin :: && mcopy -n -i disk.img ::DATA.BIN back.bin && cmp data.bin back.bin")
                .find("status=0"),
            std::string::npos);
        EXPECT_NE(Shell("mdir -i disk.img ::").find("WORK"), std::string::npos);
    }
}

// Sectors count from 1 within a track and from 0 on the disk. With 18 a track, 19 is one track and
// 1 more, hence sector 2 of head 1, and 33 is one track and 15 more, hence sector 16.
TEST_F(Formatter, TheBootSectorTellsTheLoaderWhereTheRootAndTheDataLie) {
    TDiskFormatter formatter(callbacks, 'A', 10, FormatMode::Dos, "");
    ASSERT_TRUE(formatter.Run());
    const auto& boot = formatter.BootSector();
    // 1.44M: the root at sector 19 (cylinder 0, head 1, sector 2), the data at 33 (cylinder 0, head 1, sector 16).
    EXPECT_EQ(boot[kRootSector], 2);
    EXPECT_EQ(boot[kRootCylinder], 0);
    EXPECT_EQ(boot[kRootHead], 1);
    EXPECT_EQ(boot[kDataSector], 16);
    EXPECT_EQ(boot[kDataHead], 1);
    EXPECT_EQ(boot[kDataSectorNumber], 33);
    EXPECT_EQ(boot[510], 0x55);
    EXPECT_EQ(boot[511], 0xAA);
    EXPECT_EQ(formatter.Media(), 0xF0);
}

// The positions leave no slack: the 32 characters from 476 end at 507, the bell follows at 508 and
// the closing zero at 509. One character more would push into the signature 55 AA at 510.
TEST(BootSector, TheLoadersMessagesRingTheBell) {
    constexpr std::uint8_t kBell = 0x07;
    const auto boot = BootSectorTemplate();
    const auto text = [&](std::size_t from, std::size_t length) {
        return std::string(reinterpret_cast<const char*>(&boot[from]), length);
    };
    EXPECT_EQ(boot[465], kBell);
    EXPECT_EQ(text(466, 5), "\n\rInt");
    EXPECT_EQ(text(476, 32), "\n\rVirus sterilized. Cure BOOT?\n\r");
    EXPECT_EQ(boot[508], kBell);
    EXPECT_EQ(boot[509], 0);
}

// A full format must find bad sectors and mark them in the FAT; a quick one must carry the marks
// over while it frees the clusters of files.
TEST_F(Formatter, MarksTheClustersOfBadSectorsAndQuickFormatKeepsThem) {
    host::SubstituteDiskettes([](char letter) -> host::Result<std::unique_ptr<host::DisketteDrive>> {
        // The substitute removes itself first, or OpenDiskette would come back to it. It thus
        // serves one opening, and the quick format further down works on the plain image.
        host::SubstituteDiskettes({});
        auto real = host::OpenDiskette(letter);
        if (!real) return real.Error();
        return std::unique_ptr<host::DisketteDrive>(new WornDiskette(std::move(*real), {100, 2000}));
    });
    TDiskFormatter formatter(callbacks, 'A', 10, FormatMode::Dos, "");
    ASSERT_TRUE(formatter.Run());
    EXPECT_EQ(formatter.badBytes, 2 * 512);
    const std::string check = Shell("fsck.fat -n disk.img");
    // The disk holds no file yet, so the two clusters that fsck.fat counts as used are the bad
    // ones: with the data at sector 33, sector 100 is cluster 69 and sector 2000 is cluster 1969.
    EXPECT_NE(check.find("2/2847 clusters"), std::string::npos) << check;

    scratch.Write("data.bin", "x");
    Shell("mcopy -i disk.img data.bin ::");
    TDiskFormatter quick(callbacks, 'A', 10, FormatMode::Quick, "");
    ASSERT_TRUE(quick.Run()) << static_cast<int>(quick.failure);
    ASSERT_EQ(callbacks.files.size(), 1u);
    // The formatter puts six spaces between this name and its extension, mdir puts five. The
    // searches below use the form of mdir, so the two strings are not interchangeable.
    EXPECT_EQ(callbacks.files.front(), "data      bin");
    const std::string after = Shell("fsck.fat -n disk.img; mdir -i disk.img ::");
    EXPECT_NE(after.find("2/2847 clusters"), std::string::npos) << after;
    EXPECT_EQ(after.find("data     bin"), std::string::npos) << after;
}

// A quick format reuses the layout it finds. Where it cannot, it must fail before the first write,
// so the image is compared as a whole and not just by its size.
TEST_F(Formatter, QuickFormatLeavesALayoutThatItCannotKeepAlone) {
    const std::pair<std::string, int> cases[] = {
        // Small clusters make a 2.88M diskette FAT16, whose table the formatter cannot keep.
        {"mkfs.fat -F 16 -s 1 -r 224 -C disk.img 2880", 12},
        // A root that ends inside a sector, which no drive of the program would take afterwards.
        {"mkfs.fat -r 200 -C disk.img 1440", 10},
    };
    for (const auto& [command, type] : cases) {
        fs::remove(Image());
        Shell(command);
        const std::string before = scratch.Read("disk.img");
        TDiskFormatter quick(callbacks, 'A', type, FormatMode::Quick, "");
        EXPECT_FALSE(quick.Run()) << command;
        EXPECT_EQ(quick.failure, FormatFailure::QuickNotAllowed) << command;
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both images on a mismatch.
        EXPECT_TRUE(scratch.Read("disk.img") == before) << command;
    }
}

TEST_F(Formatter, AFullFormatNamesTheFilesOfADiskThatQuickFormatCannotKeep) {
    // Quick format leaves these layouts alone, but they are DOS disks all the same, and their files are asked for.
    const std::pair<std::string, int> cases[] = {
        {"mkfs.fat -F 16 -s 1 -r 224 -C disk.img 2880", 12},
        {"mkfs.fat -r 200 -C disk.img 1440", 10},
    };
    for (const auto& [command, type] : cases) {
        fs::remove(Image());
        Shell(command);
        scratch.Write("data.bin", "x");
        Shell("mcopy -i disk.img data.bin ::");
        const std::string before = scratch.Read("disk.img");
        callbacks.files.clear();
        // With the answer to keep the files, the run must stop at the question, which proves that
        // the files were found and that nothing was written before it.
        callbacks.keep = true;
        TDiskFormatter full(callbacks, 'A', type, FormatMode::Dos, "");
        EXPECT_FALSE(full.Run()) << command;
        EXPECT_EQ(full.failure, FormatFailure::Kept) << command;
        EXPECT_EQ(callbacks.files, std::vector<std::string>{"data      bin"}) << command;
        EXPECT_TRUE(scratch.Read("disk.img") == before) << command;
    }
}

// Marking bad sectors cannot help when a track fails as a whole and no single sector does. The
// format must then stop with its own failure and count no bad bytes.
TEST_F(Formatter, StopsAtATrackThatFailsThoughEachSectorReadsAlone) {
    host::SubstituteDiskettes([](char letter) -> host::Result<std::unique_ptr<host::DisketteDrive>> {
        host::SubstituteDiskettes({});
        auto real = host::OpenDiskette(letter);
        if (!real) return real.Error();
        // From cylinder 10 on.
        return std::unique_ptr<host::DisketteDrive>(new TrackFaultDiskette(std::move(*real), 10 * 2 * 18 * 512));
    });
    TDiskFormatter formatter(callbacks, 'A', 10, FormatMode::Dos, "");
    EXPECT_FALSE(formatter.Run());
    EXPECT_EQ(formatter.failure, FormatFailure::TrackFailsAsAWhole);
    // The fault begins at byte 184320, the first track of cylinder 10, so cylinders 0 to 9 pass.
    EXPECT_EQ(formatter.currentCylinder, 10);
    EXPECT_EQ(formatter.badBytes, 0);
}

TEST_F(Formatter, OptionsSkipTheAnalysisMarkWholeTracksAndTurnTheSectors) {
    TDiskFormatter first(callbacks, 'A', 10, FormatMode::Dos, "");
    ASSERT_TRUE(first.Run());
    // Element 2 of an id is the sector number. Without Optimize the track starts with sector 1,
    // which the check after the second format compares with.
    EXPECT_EQ(first.sectorIds.front()[2], 1);
    scratch.Write("data.bin", "x");
    Shell("mcopy -i disk.img data.bin ::");

    // Without the analysis the files go unasked, and a fast format cannot know the old one.
    callbacks.keep = true;
    host::SubstituteDiskettes([](char letter) -> host::Result<std::unique_ptr<host::DisketteDrive>> {
        host::SubstituteDiskettes({});
        auto real = host::OpenDiskette(letter);
        if (!real) return real.Error();
        return std::unique_ptr<host::DisketteDrive>(new WornDiskette(std::move(*real), {100}));
    });
    TDiskFormatter formatter(callbacks, 'A', 10, FormatMode::Fast, "");
    // Without the analysis ConfirmOverwrite is not called, so the keep set above cannot stop the
    // run.
    formatter.options = {FormatOption::NoAnalysis, FormatOption::MarkFullTrack, FormatOption::Optimize};
    ASSERT_TRUE(formatter.Run()) << static_cast<int>(formatter.failure);
    EXPECT_TRUE(callbacks.files.empty());
    EXPECT_TRUE(callbacks.fellBack);
    // Sector 100 spoils its whole track of 18.
    EXPECT_EQ(formatter.badBytes, 18 * 512);
    // Optimize turns the order, so the track no longer starts with sector 1.
    EXPECT_NE(formatter.sectorIds.front()[2], 1);
    const std::string check = Shell("fsck.fat -n disk.img; mdir -i disk.img ::");
    // Sector 100 lies in the track of sectors 90 to 107. All 18 are past sector 33 and so are data
    // clusters; a count of exactly 18 also shows that the cluster of data.bin was freed.
    EXPECT_NE(check.find("18/2847 clusters"), std::string::npos) << check;
    EXPECT_EQ(check.find("data     bin"), std::string::npos) << check;
}

// None closes what is on show. Analyzing passes straight into Initialize, but a run that ends at
// the analysis must still send None, or the display would stay up.
TEST_F(Formatter, NamesEachPhaseBetweenTheTracksAndEndsItOnEveryWayOut) {
    using enum FormatPhase;
    TDiskFormatter formatter(callbacks, 'A', 6, FormatMode::Dos, "");
    ASSERT_TRUE(formatter.Run());
    EXPECT_EQ(callbacks.phases, (std::vector{Analyzing, Initialize, None, WritingSystemAreas, None}));

    // Files kept end the analysis; without it none is shown.
    scratch.Write("data.bin", "x");
    Shell("mcopy -i disk.img data.bin ::");
    callbacks.keep = true;
    callbacks.phases.clear();
    TDiskFormatter kept(callbacks, 'A', 6, FormatMode::Dos, "");
    EXPECT_FALSE(kept.Run());
    EXPECT_EQ(callbacks.phases, (std::vector{Analyzing, None}));
    callbacks.phases.clear();
    // keep is still true here. The run succeeds because nobody is asked without the analysis.
    TDiskFormatter unasked(callbacks, 'A', 6, FormatMode::Dos, "");
    unasked.options = {FormatOption::NoAnalysis};
    ASSERT_TRUE(unasked.Run());
    EXPECT_EQ(callbacks.phases, (std::vector{Initialize, None, WritingSystemAreas, None}));
}

TEST_F(Formatter, AUserDefinedShapeKeepsItsSectorOrder) {
    // Without turns for heads and cylinders, the last track is laid out as the first.
    TDiskFormatter formatter(callbacks, 'A', FormatGeometry{.skew = 3, .interleave = 2}, FormatMode::Dos, "");
    ASSERT_TRUE(formatter.Run());
    // After Run, sectorIds holds the ids of the last track, cylinder 79, head 1. They must match
    // the bare skew of 3 and interleave of 2, with nothing added for the position of the track.
    EXPECT_EQ(formatter.sectorIds, SectorIds(18, 512, 3, 2, 79, 1));
    // The plain order must differ, or the check above would prove nothing.
    EXPECT_NE(formatter.sectorIds, SectorIds(18, 512, 0, 1, 79, 1));
    EXPECT_NE(Shell("fsck.fat -n disk.img").find("status=0"), std::string::npos);
}

// An emulated drive has no kind of its own, so it is derived from the image. The order matters:
// the first check needs A: without an image, and each pass of the loop formats over the one
// before.
TEST_F(Formatter, TheDriveKindFollowsTheSizeAndFormOfTheImage) {
    EXPECT_EQ(DetectDriveType('A'), DriveKind::M288);  // no image yet
    EXPECT_EQ(DetectDriveType('Q'), DriveKind::None);
    struct Case {
        int type;
        DriveKind kind;
    };
    for (const Case c : {Case{4, DriveKind::K360}, Case{6, DriveKind::M144}, Case{9, DriveKind::M12},
                         Case{11, DriveKind::M144}, Case{12, DriveKind::M288}}) {
        SCOPED_TRACE(c.type);
        TDiskFormatter formatter(callbacks, 'A', c.type, FormatMode::Dos, "");
        formatter.options = {FormatOption::NoAnalysis};
        ASSERT_TRUE(formatter.Run());
        EXPECT_EQ(DetectDriveType('A'), c.kind);
        // The kind found must offer the type just written, or the same diskette could not be
        // formatted again in that drive.
        EXPECT_TRUE(KindInfo(c.kind).Offers(c.type));
    }
}

// Octal 310 is 200, written to byte 17, the low byte of the root entry count. 224 entries fill 14
// sectors; 200 take 6400 bytes, which is 12 and a half.
TEST_F(Formatter, ARefusedImageIsTakenForTheDriveOfItsSize) {
    // A 1.44M image with 200 root entries, whose root ends inside a sector: were it taken for a 2.88M drive, a format
    // confirmed as offered would double the file.
    const std::string made = Shell(
        "mkfs.fat -C -F 12 -r 224 disk.img 1440 >/dev/null && "
        "printf '\\310' | dd of=disk.img bs=1 seek=17 conv=notrunc 2>/dev/null");
    ASSERT_NE(made.find("status=0"), std::string::npos) << made;
    // Confirms that the volume turns the layout down; otherwise the next check would not reach the
    // choice by file size.
    ASSERT_EQ(host::TheDrives().VolumeOf('A')->Sectors(), nullptr);
    EXPECT_EQ(DetectDriveType('A'), DriveKind::M144);
    // Cut short, as a format that filled the disk leaves it, it tells nothing of its drive.
    fs::resize_file(Image(), 4096);
    EXPECT_EQ(DetectDriveType('A'), DriveKind::M288);
}

// The refusals share one image and build on each other: the file copied here is what Kept needs,
// and its 720K layout is what the quick format of type 10 cannot use.
TEST_F(Formatter, RefusesWhatNoDisketteCouldBe) {
    // Kept files, a read-only image, one larger than any diskette, and a quick format without a format to keep.
    TDiskFormatter first(callbacks, 'A', 6, FormatMode::Dos, "");
    ASSERT_TRUE(first.Run());
    scratch.Write("data.bin", "x");
    ASSERT_NE(Shell("mcopy -i disk.img data.bin ::").find("status=0"), std::string::npos)
        << Shell("mdir -i disk.img ::");
    callbacks.keep = true;
    TDiskFormatter kept(callbacks, 'A', 6, FormatMode::Dos, "");
    EXPECT_FALSE(kept.Run());
    EXPECT_EQ(kept.failure, FormatFailure::Kept);
    EXPECT_NE(Shell("mdir -i disk.img ::").find("data     bin"), std::string::npos);
    // Without this the locked format below could stop at the files instead of at the write
    // protection.
    callbacks.keep = false;

    TDiskFormatter quick(callbacks, 'A', 10, FormatMode::Quick, "");
    EXPECT_FALSE(quick.Run());
    EXPECT_EQ(quick.failure, FormatFailure::QuickNotAllowed);

    fs::permissions(Image(), fs::perms::owner_write, fs::perm_options::remove);
    TDiskFormatter locked(callbacks, 'A', 6, FormatMode::Dos, "");
    EXPECT_FALSE(locked.Run());
    EXPECT_EQ(locked.failure, FormatFailure::WriteProtected);

    // Write permission has to come back before the file can be resized.
    fs::permissions(Image(), fs::perms::owner_write, fs::perm_options::add);
    fs::resize_file(Image(), host::kLargestDiskette + 512);
    TDiskFormatter large(callbacks, 'A', 6, FormatMode::Dos, "");
    EXPECT_FALSE(large.Run());
    EXPECT_EQ(large.failure, FormatFailure::NotADiskette);
    EXPECT_EQ(fs::file_size(Image()), static_cast<std::uintmax_t>(host::kLargestDiskette + 512));
}

// A shape asked for by the user is adjusted where FAT12 demands it and refused where the diskette
// would be too large.
TEST_F(Formatter, AUserDefinedShapeStaysWithinFat12AndTheLargestDiskette) {
    // One sector a cluster on 84 cylinders of 36 sectors would give more clusters than FAT12 holds.
    TDiskFormatter grown(callbacks, 'A', FormatGeometry{80, 36, 2, 1, 100}, FormatMode::Dos, "");
    ASSERT_TRUE(grown.Run()) << static_cast<int>(grown.failure);
    // 80 cylinders of 2 heads and 36 sectors make 5760 sectors. As single-sector clusters they
    // exceed the 4084 that FAT12 can have, so the 1 asked for becomes 2.
    EXPECT_EQ(grown.SectorsPerCluster(), 2);
    // 100 entries take 3200 bytes, which is 6.25 sectors; rounded up to 7 sectors of 16 entries,
    // that makes 112.
    EXPECT_EQ(grown.RootEntries(), 112);  // whole sectors
    EXPECT_LT(grown.Clusters(), 4085);
    const std::string check = Shell("fsck.fat -n disk.img");
    EXPECT_NE(check.find("status=0"), std::string::npos) << check;

    TDiskFormatter large(callbacks, 'A', FormatGeometry{84, 38, 2}, FormatMode::Dos, "");
    EXPECT_FALSE(large.Run());
    EXPECT_EQ(large.failure, FormatFailure::TooLarge);
    // The refusal comes before the file is touched: it still has the 5760 sectors of the first
    // format.
    EXPECT_EQ(fs::file_size(Image()), 2949120u);
}

// The same shape gives different values in different drives: 9 sectors on 2 heads and 80 cylinders
// yield FDh and 300 kbit in a 1.2M drive, but F0h and another rate in a 1.44M one.
TEST(DisketteParameters, FitTheGapRateAndMediaToTheKindOfDrive) {
    struct Case {
        DriveKind kind;
        int sectors, heads, cylinders;
        int formatGap, readGap;
        std::uint8_t media;
        DataRate rate;
        int interleave;
    };
    const Case cases[] = {
        {DriveKind::M144, 18, 2, 80, 108, 0x1B, 0xF0, DataRate::Kbit500, 1},  // 1.44M
        {DriveKind::K360, 9, 2, 40, 80, 0x2A, 0xFD, DataRate::Unchanged, 1},  // 360K
        {DriveKind::K360, 9, 1, 40, 80, 0x2A, 0xFC, DataRate::Unchanged, 1},  // 180K
        {DriveKind::M12, 9, 2, 80, 80, 0x2A, 0xFD, DataRate::Kbit300, 1},     // 720K in a 1.2M drive
        {DriveKind::M144, 9, 2, 80, 80, 0x1B, 0xF0, DataRate::Dasd720, 1},    // 720K in a 1.44M drive keeps F0h
        {DriveKind::M12, 15, 2, 80, 84, 0x1B, 0xF9, DataRate::Kbit500, 1},    // 1.2M
        {DriveKind::M144, 21, 2, 80, 11, 0x1B, 0xF0, DataRate::Kbit500, 2},   // 21 sectors need an interleave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.sectors << " " << c.heads);
        const DisketteParameters p = ComputeDisketteParameters(c.kind, 512, c.sectors, c.heads, 0, c.cylinders);
        EXPECT_EQ(p.FormatGap(), c.formatGap);
        EXPECT_EQ(p.ReadGap(), c.readGap);
        EXPECT_EQ(p.media, c.media);
        EXPECT_EQ(p.rate, c.rate);
        EXPECT_EQ(p.interleave, c.interleave);
    }
}

// Each number goes two places on from the one before: 1 to 5 take places 0, 2, 4, 6 and 8, and 6
// to 9 then fill the gaps.
TEST(DisketteParameters, AnInterleaveOfTwoPutsTheOddSectorsFirst) {
    std::vector<int> order;
    for (const auto& id : SectorIds(9, 512, 0, 2, 5, 1)) {
        EXPECT_EQ(id[0], 5);
        EXPECT_EQ(id[1], 1);
        // The size code: 128 << 2 is 512 bytes.
        EXPECT_EQ(id[3], 2);
        order.push_back(id[2]);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 6, 2, 7, 3, 8, 4, 9, 5}));
    order.clear();
    // A skew of 2 puts sector 1 at place 2, and the numbers wrap round to the start of the track.
    for (const auto& id : SectorIds(4, 512, 2, 1, 0, 0)) order.push_back(id[2]);
    EXPECT_EQ(order, (std::vector<int>{3, 4, 1, 2}));
}

}  // namespace
}  // namespace disktools
