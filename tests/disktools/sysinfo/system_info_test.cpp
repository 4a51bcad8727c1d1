/*
 * Checks the texts and counts of the system information: the operating system line, the devices in
 * the BIOS equipment word and the diskette drives. Most cases pass made-up values straight to the
 * functions. The last one mounts real images, because there the drives are read from the shared
 * drive table.
 */
#include "disktools/sysinfo/system_info.h"

#include <gtest/gtest.h>

#include "host/files/image/fat_volume.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

OsAnswers Dos(int major, int minor, std::uint8_t oem) {
    OsAnswers answers;
    answers.dosVersion = {major, minor};
    answers.oemNumber = oem;
    return answers;
}

TEST(SystemInfo, OperatingSystemLineInItsOrderOfPrecedence) {
    EXPECT_EQ(OperatingSystemText(Dos(6, 22, 0xFF)), "MS-DOS 6.22");
    EXPECT_EQ(OperatingSystemText(Dos(7, 10, 0xFE)), "DOS 7.10");

    // The version word has the major number in its low byte and the minor in its high one: 0x0A03
    // is 3.10, and 0x0A04 is 4.10, known as Windows 98.
    OsAnswers windows = Dos(7, 10, 0xFF);
    windows.osFlags = core::OsFlag::Windows;
    for (const auto& [version, text] :
         {std::pair{0x0A04, "Windows 98"}, std::pair{0x0A03, "Windows 3.10"}, std::pair{0x0103, "Windows 3.01"}}) {
        windows.windowsVersion = static_cast<std::uint16_t>(version);
        EXPECT_EQ(OperatingSystemText(windows), text);
    }

    OsAnswers os2 = Dos(20, 40, 0);
    os2.osFlags = core::OsFlag::Os2;
    os2.trueVersion = 0x1E14;
    os2.revision = 5;
    EXPECT_EQ(OperatingSystemText(os2), "OS/2 Warp 4 (9.261)");
    os2.dosVersion = {20, 10};
    EXPECT_EQ(OperatingSystemText(os2), "OS/2 2.10");

    OsAnswers host = Dos(7, 10, 0xFE);
    host.hostSystem = "Linux 6.1.0";
    // The host's own name goes before the DOS version, and a DosEMU version goes before both.
    EXPECT_EQ(OperatingSystemText(host), "Linux 6.1.0");
    host.dosEmu = "1.4.0";
    EXPECT_EQ(OperatingSystemText(host), "DosEMU 1.4.0");
}

TEST(SystemInfo, CountsFromTheEquipmentWord) {
    EXPECT_EQ(DisketteCount(0x0000), 0);
    // Bit 0 tells that there are diskette drives, and bits 6 and 7 hold their number less one, so
    // 0x0041 means two.
    EXPECT_EQ(DisketteCount(0x0041), 2);
    EXPECT_EQ(SerialPortCount(0x0400), 2);
    const std::uint16_t twoPorts[3] = {0x378, 0x278, 0};
    // The top two bits of 0xC000 say three printers, but only two ports have an address. With
    // 0x4000 the word says one, and the second address does not count. The smaller number wins.
    EXPECT_EQ(PrinterCount(0xC000, twoPorts), 2);
    EXPECT_EQ(PrinterCount(0x4000, twoPorts), 1);
}

TEST(SystemInfo, DisketteTypes) {
    EXPECT_EQ(DisketteTypeName(4), "3.5\" 1.44M");
    EXPECT_EQ(DisketteTypeName(2), "5.25\" 1.2M");
    EXPECT_EQ(DisketteTypeName(16), "ATAPI");
}

TEST(SystemInfo, DisketteDrivesAreTheMappedImages) {
    EXPECT_EQ(FloppyTypesText(), "none");
    test::TempDrive scratch('T');
    test::RunShell("mkfs.fat -C a.img 720 && mkfs.fat -C b.img 1440", scratch.HostPath());
    host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(scratch.HostPath("a.img")));
    host::TheDrives().Mount('B', std::make_shared<host::FatVolume>(scratch.HostPath("b.img")));
    EXPECT_EQ(FloppyTypesText(), "3.5\" 720K, 3.5\" 1.44M");
    // The drive table outlives the test, so both images have to be unmounted here.
    host::TheDrives().Mount('A', nullptr);
    host::TheDrives().Mount('B', nullptr);
}

}  // namespace
}  // namespace disktools
