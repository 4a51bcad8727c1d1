#include "disktools/label/volume_label.h"

#include <gtest/gtest.h>

#include "host/files/image/fat_volume.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

constexpr int kDriveA = 1;

TEST(VolumeLabel, RefusesWhatAnEntryCannotHold) {
    struct Case {
        std::string_view typed;
        std::optional<std::string> tidy;
    };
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
    test::TempDrive scratch{'T'};
    test::RunShell("mkfs.fat -C -n LONGLABEL12 disk.img 1440 >/dev/null", scratch.HostPath());
    host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(scratch.HostPath("disk.img")));
    auto disk = core::TFatDisk::Init(kDriveA, false);
    ASSERT_TRUE(disk);
    const std::optional<std::string> label = ReadVolumeLabel(*disk);
    ASSERT_EQ(label, "LONGLABE.L12");
    ASSERT_TRUE(disk->WriteLabelEntry(*TidyVolumeLabel(*label)));
    disk.reset();
    host::TheDrives().Mount('A', nullptr);
    EXPECT_EQ(test::RunShell("MTOOLS_SKIP_CHECK=1 mlabel -s -i disk.img ::", scratch.HostPath()),
              " Volume label is LONGLABEL12\n");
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
    EXPECT_EQ(test::RunShell("fsck.fat -n disk.img >/dev/null 2>&1 && echo clean", scratch.HostPath()), "clean\n");
}

}  // namespace
}  // namespace disktools
