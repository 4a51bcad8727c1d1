/*
 * Checks which texts pass as a volume label and that a label survives being read, tidied and
 * written back. Images made by mkfs.fat are mounted as drive A, changed through TFatDisk and then
 * read by mlabel, so the result does not rest on the code under test alone. The disk is released
 * and the drive unmounted before the outside tools open the image.
 */
#include "disktools/label/volume_label.h"

#include <gtest/gtest.h>

#include "host/files/image/fat_volume.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

// Drives count from 1 here, so A is 1.
constexpr int kDriveA = 1;

TEST(VolumeLabel, RefusesWhatAnEntryCannotHold) {
    struct Case {
        std::string_view typed;
        std::optional<std::string> tidy;
    };
    // An entry holds eight characters and three more. "longlabel123" has twelve and "LONGLABEL.X"
    // has nine before its dot, so both give nullopt. The empty text is accepted, because writing
    // it is how a label is removed.
    const Case cases[] = {
        {"my disk", "MY DISK"},
        {"LONGLABE.L12", "LONGLABE.L12"},
        {"longlabel12", "LONGLABEL12"},
        {"longlabel123", std::nullopt},
        {"A.B.C", std::nullopt},
        {"LONGLABEL.X", std::nullopt},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TidyVolumeLabel(c.typed), c.tidy) << c.typed;
}

TEST(VolumeLabel, ALongLabelReadsWithADotAndGoesBackUnchanged) {
    // As a directory search gives it: the blanks that pad the first eight characters do not come before the dot.
    const std::pair<std::string, std::string> cases[] = {
        {"LONGLABEL12", "LONGLABE.L12"},
        {"MY      DIS", "MY.DIS"},
        {"A B     CD", "A B.CD"},
    };
    for (const auto& [stored, shown] : cases) {
        test::TempDrive scratch{'T'};
        test::RunShell("mkfs.fat -C -n '" + stored + "' disk.img 1440 >/dev/null", scratch.HostPath());
        host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(scratch.HostPath("disk.img")));
        auto disk = core::TFatDisk::Init(kDriveA, false);
        ASSERT_TRUE(disk);
        const std::optional<std::string> label = ReadVolumeLabel(*disk);
        EXPECT_EQ(label, shown);
        // Tidying keeps the dot, so it is the write that turns "MY.DIS" back into "MY" padded to
        // eight characters and "DIS".
        ASSERT_TRUE(disk->WriteLabelEntry(*TidyVolumeLabel(*label)));
        disk.reset();
        host::TheDrives().Mount('A', nullptr);
        // A label shorter than eleven characters is padded with blanks in its entry. The sed
        // strips them from mlabel's answer, and the expected text is cut the same way.
        const std::string kept = stored.substr(0, stored.find_last_not_of(' ') + 1);
        EXPECT_EQ(test::RunShell("MTOOLS_SKIP_CHECK=1 mlabel -s -i disk.img :: | sed 's/ *$//'", scratch.HostPath()),
                  " Volume label is " + kept + "\n");
    }
}

// A label is made where there was none, and an empty one takes it away again, for the disk's own checker too.
TEST(VolumeLabel, IsMadeOnABareDiskAndAnEmptyOneRemovesIt) {
    test::TempDrive scratch{'T'};
    test::RunShell("mkfs.fat -C disk.img 1440 >/dev/null", scratch.HostPath());
    const auto label = [&] {
        return test::RunShell("MTOOLS_SKIP_CHECK=1 mlabel -s -i disk.img :: | sed 's/ *$//'", scratch.HostPath());
    };
    const auto write = [&](std::string_view text) {
        host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(scratch.HostPath("disk.img")));
        auto disk = core::TFatDisk::Init(kDriveA, false);
        ASSERT_TRUE(disk);
        // The label expected before the write follows from the text to be written, so this helper
        // works only for "WORK" first and the empty text after it.
        ASSERT_EQ(ReadVolumeLabel(*disk), text.empty() ? "WORK" : "");
        ASSERT_TRUE(disk->WriteLabelEntry(text));
        EXPECT_EQ(ReadVolumeLabel(*disk), text);
        disk.reset();
        host::TheDrives().Mount('A', nullptr);
    };
    write("WORK");
    EXPECT_EQ(label(), " Volume label is WORK\n");
    write("");
    EXPECT_EQ(label(), " Volume has no label\n");
    // fsck.fat exits with 0 only when it finds nothing to mend, and -n keeps it from changing the
    // image.
    EXPECT_EQ(test::RunShell("fsck.fat -n disk.img >/dev/null 2>&1 && echo clean", scratch.HostPath()), "clean\n");
}

}  // namespace
}  // namespace disktools
