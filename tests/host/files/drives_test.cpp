/*
 * Checks how DOS paths and host paths turn into each other, how the settings text becomes drives
 * and ports, and how DOS times are packed. Some tests go through the shared table of TheDrives(),
 * with a TempDrive behind it; others fill a Drives of their own through MountDrives.
 */
#include "host/files/drives.h"

#include <gtest/gtest.h>

#include "host/files/host_settings.h"
#include "host/text/names.h"
#include "tests/support/host/temp_drive.h"

namespace host {
namespace {

TEST(Drives, ExpandPathsFromEachDrivesOwnDirectory) {
    test::TempDrive c, d('D');
    c.MakeDirectory("one/two");
    d.MakeDirectory("far");
    ASSERT_TRUE(TheDrives().ChangeDirectory("d:/far/"));
    ASSERT_TRUE(TheDrives().ChangeDirectory("C:\\one\\two"));
    // The refused change leaves D where it was, as "d:x" shows below by giving D:\far\x.
    EXPECT_EQ(TheDrives().ChangeDirectory("D:\\missing").Error(), DosError::PathNotFound);

    const std::pair<const char*, const char*> cases[] = {
        {"", "C:\\one\\two"},          {"a\\..\\b", "C:\\one\\two\\b"},
        {"../../../x", "C:\\x"},       {"/tmp//x/", "C:\\tmp\\x\\"},
        {"d:x", "D:\\far\\x"},         {"D:..", "D:\\"},
        {".\\*.", "C:\\one\\two\\*."}, {"\\\\host\\share", "\\\\host\\share"},
    };
    // Three steps up from a directory two deep stop at the root, so "../../../x" gives C:\x.
    for (const auto& [path, full] : cases) EXPECT_EQ(TheDrives().Expand(path), full);
}

TEST(Drives, RefusePathsThatWouldNameAnotherFile) {
    test::TempDrive drive;
    const std::pair<std::string, DosError> cases[] = {
        {"", DosError::PathNotFound},
        {"Q:\\x", DosError::InvalidDrive},
        {"C:\\a.zip:\\x", DosError::InvalidName},
        {"a*", DosError::InvalidName},
        {"a\\.. \\b", DosError::InvalidName},
        {std::string("a\0b", 3), DosError::InvalidName},
        {std::string(252, 'x'), DosError::None},
        {std::string(253, 'x'), DosError::NameTooLong},
        {ToProgramName(std::string(252, '?')), DosError::None},
    };
    for (const auto& [path, error] : cases) EXPECT_EQ(TheDrives().Resolve(path).Error(), error) << path;
    EXPECT_EQ(*TheDrives().HostPathOf("dir.\\Makefile."), drive.HostPath("dir/Makefile"));
}

TEST(Drives, FindTheDosPathOfAHostPath) {
    Drives drives;
    MountDrives({.drives = {{'C', "/srv"}, {'D', "/srv/data/"}, {'H', "/home/me"}}}, drives);
    EXPECT_EQ(drives.DosPathOf("/srv/data/a?"), "C:\\data\\" + ToProgramName("a?"));
    // Both C and D hold this path. C answers when no letter is passed; given H, which does not
    // hold it, the deeper mount D does.
    EXPECT_EQ(drives.DosPathOf("/srv/data/a", 'H'), "D:\\a");
    EXPECT_EQ(drives.DosPathOf("/home/me"), "H:\\");
    // "/home/melissa" begins with the text "/home/me" but does not lie below it, so H must not
    // claim it.
    EXPECT_EQ(*drives.HostPathOf(drives.Reach("/home/melissa")), "/home/melissa");
    EXPECT_EQ(drives.DosPathOf("/home/melissa"), std::nullopt);
}

TEST(Drives, ShowAPathThatNoLetterHoldsAsTheHostNamesIt) {
    Drives drives;
    MountDrives({.drives = {{'C', "/srv"}}}, drives);
    const std::pair<std::string, std::string> cases[] = {
        {drives.Reach("/tmp/korvalith-1/QV1.SWP"), "/tmp/korvalith-1/QV1.SWP"},
        {drives.Reach("/"), "/"},
        {drives.Reach("/srv/data"), "C:\\data"},
        {"a:\\x", "a:\\x"},
        {"0x", "0x"},
    };
    for (const auto& [path, shown] : cases) EXPECT_EQ(ShownPath(path), shown) << path;
}

TEST(HostSettings, OverrideAndRemoveTheDefaultDrives) {
    const HostSettings settings = ParseHostSettings(
        "[drives]\r\n d = /srv/my data \r\n;E=/no\nH=\nF=relative\n[Ports]\ncom1=/dev/ttyS0\nG=", "/home/me");
    // C is a default that stays, while the empty value removes H. The relative path and the line
    // after the semicolon add nothing, and the space inside "my data" survives the trimming.
    EXPECT_EQ(settings.drives, (std::map<char, std::string>{{'C', "/"}, {'D', "/srv/my data"}}));
    EXPECT_EQ(settings.ports.size(), 1u);
    EXPECT_EQ(settings.ports.at("COM1"), "/dev/ttyS0");
}

TEST(HostSettings, AreWrittenOnceAndNeverGuessed) {
    test::TempDrive drive;
    EXPECT_EQ(LoadHostSettings(drive.HostPath())->drives.at('C'), "/");
    // The first load wrote the file that is read here, and the section added at its end wins over
    // the earlier one.
    drive.Write("QVHOST.INI", drive.Read("QVHOST.INI") + "[Drives]\nC=/jail\n");
    EXPECT_EQ(LoadHostSettings(drive.HostPath())->drives.at('C'), "/jail");

    drive.MakeFifo("odd/QVHOST.INI");
    EXPECT_FALSE(LoadHostSettings(drive.HostPath("odd")));
}

TEST(DosTime, IsClampedAndKeepsYearsPast2043) {
    // The date is in the high word: 0x0021 is year 0, month 1, day 1, or 1 January 1980.
    EXPECT_EQ(ToDosTime({-5}), 0x00210000u);
    EXPECT_EQ(ToDosTime({std::int64_t{1} << 60}), 0xFF9FBF7Du);
    // 0x8C6F is 15 March 2050 and 0x645C is 12:34:56. From 2044 on the top bit is set, so a signed
    // reading would turn negative.
    EXPECT_EQ(ToDosTime(FromDosTime(0x8C6F645Cu)), 0x8C6F645Cu);
}

}  // namespace
}  // namespace host
