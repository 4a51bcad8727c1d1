/*
 * Extracts diskette images that mkfs.fat and mtools have made and compares the result with the
 * files that went in. The fixture builds disk.img from a small tree under src, and a test may then
 * damage bytes of the image before extracting it below out/here. Damage is done at fixed byte
 * offsets, so it fits only the layout of a 1.44M diskette. Failing cases also check what the
 * target holds afterwards.
 */
#include "disktools/images/image_extractor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

// Opening for both input and output keeps the rest of the file; output alone would cut it to
// nothing.
void Patch(const std::string& path, std::int64_t offset, std::string_view bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets the 12-bit entry of a cluster in the first FAT of a 1.44M diskette, which starts at byte 512.
void SetLink(const std::string& path, unsigned cluster, unsigned value) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Two entries share three bytes, so cluster 8 starts at 512 + 12 = 524, and cluster 5 at 512 +
    // 7 = 519, in the middle of a pair.
    const std::int64_t at = 512 + cluster * 3 / 2;
    char bytes[2];
    file.seekg(at);
    file.read(bytes, 2);
    unsigned word = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
    // An odd cluster owns the upper 12 bits of the word and an even one the lower 12. The four
    // bits left over belong to the neighbouring entry and must be put back as they were.
    word = cluster % 2 ? (word & 0x000F) | (value << 4) : (word & 0xF000) | (value & 0xFFF);
    bytes[0] = static_cast<char>(word);
    bytes[1] = static_cast<char>(word >> 8);
    file.seekp(at);
    file.write(bytes, 2);
}

// A 1.44M diskette made by mtools on C:, with a tree of files: on this diskette the root directory starts at byte
// 9728 and the first FAT at 512.
class ImageExtraction : public testing::Test {
protected:
    void MakeImage(std::string_view label = {}) {
        drive.Write("src/ONE.TXT", "one");
        drive.Write("src/SUB/DEEP/TWO.BIN", std::string(3000, 't'));
        drive.Write("src/SUB/Long name.txt", "long");
        // FAT keeps times in steps of two seconds, so the even 58 comes back exactly. The -m of
        // mcopy carries the date into the image.
        test::RunShell("touch -d '1999-12-31 23:59:58' src/ONE.TXT && mkfs.fat -C disk.img 1440 " +
                           (label.empty() ? std::string() : "-n " + std::string(label)) +
                           " >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -s -m -i disk.img src/* ::",
                       drive.HostPath());
    }

    ExtractOutcome Extract() { return ExtractDiskImage("C:\\disk.img", "C:\\out\\here", observer); }

    ExtractObserver observer;
    test::TempDrive drive;
};

TEST_F(ImageExtraction, CopiesTheTreeWithItsBytesAndDates) {
    MakeImage();
    // The longer, older file shows that extraction replaces what is there and leaves no tail of it
    // behind.
    drive.Write("out/here/ONE.TXT", "an older file of the same name");
    ASSERT_EQ(Extract(), ExtractOutcome::Done);
    EXPECT_EQ(drive.Read("out/here/ONE.TXT"), "one");
    EXPECT_EQ(drive.Read("out/here/SUB/DEEP/TWO.BIN"), std::string(3000, 't'));
    EXPECT_EQ(drive.Read("out/here/SUB/LONGNA~1.TXT"), "long");
    EXPECT_EQ(test::RunShell("date -r out/here/ONE.TXT '+%F %T'", drive.HostPath()), "1999-12-31 23:59:58\n");
    EXPECT_EQ(drive.Names("out/here"), (std::vector<std::string>{"ONE.TXT", "SUB"}));
}

TEST_F(ImageExtraction, FindsTheBootSectorBehindAHeader) {
    MakeImage();
    // The header has 2 + 8 + 1 + 9205 = 9216 bytes, which is 18 sectors of 512, so the boot sector
    // still begins on a sector boundary.
    test::RunShell(
        "(printf 'IM'; head -c 8 /dev/zero; printf '\\004'; head -c 9205 /dev/zero; cat disk.img) > headed.img",
        drive.HostPath());
    ASSERT_EQ(ExtractDiskImage("C:\\headed.img", "C:\\out", observer), ExtractOutcome::Done);
    EXPECT_EQ(drive.Read("out/SUB/DEEP/TWO.BIN"), std::string(3000, 't'));
}

TEST_F(ImageExtraction, PutsTheFilesBelowTheLabel) {
    MakeImage("LABEL1");
    ASSERT_EQ(Extract(), ExtractOutcome::Done);
    EXPECT_EQ(drive.Read("out/here/LABEL1/ONE.TXT"), "one");
}

TEST_F(ImageExtraction, WritesNothingOutsideTheTarget) {
    MakeImage("LABEL1");
    // mkfs.fat puts the label first in the root directory.
    Patch(drive.HostPath("disk.img"), 9728, "../..      ");
    // The label becomes a single directory name: its slash turns into an underscore and the dots
    // at its end are gone, so nothing in it can climb out of out/here.
    ASSERT_EQ(Extract(), ExtractOutcome::Done);
    EXPECT_EQ(drive.Read("out/here/.._/ONE.TXT"), "one");
    EXPECT_EQ(drive.Names("out/here"), std::vector<std::string>{".._"});

    // With nothing but two dots there is no name left to make a directory of, so the extraction
    // fails as a whole.
    Patch(drive.HostPath("disk.img"), 9728, "..         ");
    EXPECT_EQ(Extract(), ExtractOutcome::Failed);
    // A link below the target is not followed.
    drive.MakeDirectory("elsewhere");
    // Seen from out/here, the link climbs two levels to the root of the drive and leads into
    // elsewhere, which must still be empty after the extraction.
    drive.MakeLink("out/here/LABEL1", "../../elsewhere");
    Patch(drive.HostPath("disk.img"), 9728, "LABEL1     ");
    EXPECT_EQ(Extract(), ExtractOutcome::Failed);
    EXPECT_TRUE(drive.Names("elsewhere").empty());
}

TEST_F(ImageExtraction, EndsOnDamageAndKeepsWhatWasThere) {
    // The file of 3000 bytes has clusters 6 to 11.
    const std::string image = drive.HostPath("disk.img");
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // Offsets 11, 13, 16 and 22 are boot sector fields: bytes per sector, sectors per cluster, FAT
    // copies and sectors per FAT. A FAT of 0x64 = 100 sectors takes 51200 bytes, over the limit of
    // 32768. The loop runs 6, 7, 8 and back to 6, and cluster 2900 lies past the 2880 sectors of
    // the diskette.
    const Case cases[] = {
        {"a scrambled boot sector", [&] { Patch(image, 11, std::string("\x07\x03\x00\x00\x09\x41", 6)); }},
        {"three FAT copies", [&] { Patch(image, 16, "\x03"); }},
        {"a chain that loops", [&] { SetLink(image, 8, 6); }},
        {"a chain into a free cluster", [&] { SetLink(image, 8, 0); }},
        {"a chain out of the disk", [&] { SetLink(image, 8, 2900); }},
        // The directory SUB has cluster 3, and SUB\DEEP cluster 5.
        {"a directory that leads back up", [&] { SetLink(image, 5, 3); }},
        {"a table of more than 32768 bytes", [&] { Patch(image, 22, std::string("\x64\x00", 2)); }},
        {"clusters of no sectors", [&] { Patch(image, 13, std::string("\x00", 1)); }},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        // mkfs.fat -C refuses to write over an existing file, so the image of the round before has
        // to go first. A new image also keeps the damages from adding up.
        std::remove(image.c_str());
        MakeImage();
        drive.Write("out/here/SUB/DEEP/TWO.BIN", "kept");
        damaged.damage();
        EXPECT_EQ(Extract(), ExtractOutcome::Failed);
        EXPECT_EQ(drive.Read("out/here/SUB/DEEP/TWO.BIN"), "kept");
        // The older file must be alone in its directory: a failed extraction may leave neither a
        // part of the new file nor a temporary one beside it.
        EXPECT_EQ(drive.Names("out/here/SUB/DEEP"), std::vector<std::string>{"TWO.BIN"});
    }

    // A FAT16 disk is no diskette, and a 12-bit reading of its table would go wrong.
    test::RunShell("mkfs.fat -F 16 -C big.img 16384 >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i big.img src/ONE.TXT ::",
                   drive.HostPath());
    EXPECT_EQ(ExtractDiskImage("C:\\big.img", "C:\\big", observer), ExtractOutcome::Failed);
    EXPECT_TRUE(drive.Names("big").empty());
}

}  // namespace
}  // namespace disktools
