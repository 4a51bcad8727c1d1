// The disk tools of the real program, on the image of a diskette made by mtools.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/outside_program.h"

namespace test {
namespace {

// The stream buffer is copied whole and in binary mode, so a comparison of two images covers each
// byte. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Chooses an item of the Disks submenu of Tools by its letter.
TmuxSession& DiskTool(TmuxSession& qv, const std::string& item, const std::string& key) {
    // Each key waits until the menu it is meant for is on the screen, since a key sent too early
    // would go to whatever had the focus before. The session is returned so that the caller goes
    // on with what the tool shows. This also works while another tool is open, as with the label
    // tool called over the disk editor.
    return qv.Press("F9").WaitFor("Tools").Press("t").WaitFor("Disks").Press("k").WaitFor(item).Press(key);
}

// The editor holds a changed name in memory while the label tool writes another entry of the same
// root directory sector. The two touch different bytes, so both must be on the image at the end,
// as told by mtools and not by the program itself.
TEST(DiskTools, TheDiskEditorWritesAnEditedNameOnlyWhenTheUserSaysSo) {
    TmuxSession qv{{100, 30}};
    // The drive map is written before Start, so the program finds A: from its first moment. The
    // image lies in the sandbox's root, outside the directory that serves as C:.
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + qv.sandbox.Root() + "/disk.img\n");
    qv.sandbox.Write("old.txt", "contents\n");
    const std::string mtools = "export MTOOLS_SKIP_CHECK=1; ";
    const std::string image = qv.sandbox.Root() + "/disk.img";
    // mkfs.fat counts in blocks of 1024 bytes, so 1440 makes an image of 2880 sectors of 512
    // bytes.
    RunShell("mkfs.fat -C '" + image + "' 1440 >/dev/null && " + mtools + "mcopy -i '" + image + "' old.txt ::OLD.TXT",
             qv.sandbox.Path());
    const std::string before = ReadFile(image);
    // A missing image reads as empty both times, and the comparison after Cancel would then hold
    // without proving anything.
    ASSERT_FALSE(before.empty());

    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("OLD     .TXT");
    // The root directory follows the boot sector and two FATs of 9 sectors each: 1 + 2 * 9 = 19.
    DiskTool(qv, "Disk editor", "d").WaitFor("Sector 19, root directory");
    // The menu bar is a key away in the editor too, and Esc leaves the menu, not the editor.
    qv.Press("F9").Press("t").WaitFor("Play macro").Press("Esc").WaitForGone("Play macro").WaitFor("Sector 19");
    qv.Type("new").Press("Enter").WaitFor("new      txt");
    // Cancel at the question keeps the edit on the screen and nothing on the disk.
    qv.Press("Esc").WaitFor("Save the changes?").Press("Esc").WaitForGone("Save the changes?");
    EXPECT_EQ(ReadFile(image), before);
    // Another tool writes the same sector meanwhile: writing the edit keeps what it wrote.
    DiskTool(qv, "Volume label...", "v").WaitFor("Label").Type("lbl").Press("Enter");
    qv.WaitForGone("Volume label");
    qv.Press("Esc").WaitFor("Save the changes?").Press("Enter").WaitFor("NEW     .TXT");
    const std::string listed = RunShell(mtools + "mdir -i '" + image + "' ::", qv.sandbox.Path());
    EXPECT_NE(listed.find("NEW      TXT"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Volume in drive : is LBL"), std::string::npos) << listed;
    // The exit code is echoed because the test looks at the text that RunShell returns. With -n
    // the check leaves the image as it is.
    EXPECT_NE(RunShell("fsck.fat -n '" + image + "' >/dev/null; echo status=$?", qv.sandbox.Path()).find("status=0"),
              std::string::npos);
}

// Here the edit falls on a byte that the label tool writes too. A directory entry takes 32 bytes
// and OLD.TXT has the first one, so the label goes to the entry at byte 32. That byte is 00 when
// the editor reads it, the edit makes it 41, and the label puts 4C, the L of LBL, on the disk.
TEST(DiskTools, TheDiskEditorWritesNoEditOverBytesThatChangedMeanwhile) {
    TmuxSession qv{{100, 30}};
    const std::string image = qv.sandbox.Root() + "/disk.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + image + "\n");
    qv.sandbox.Write("old.txt", "contents\n");
    const std::string mtools = "export MTOOLS_SKIP_CHECK=1; ";
    RunShell("mkfs.fat -C '" + image + "' 1440 >/dev/null && " + mtools + "mcopy -i '" + image + "' old.txt ::OLD.TXT",
             qv.sandbox.Path());

    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("OLD     .TXT");
    DiskTool(qv, "Disk editor", "d").WaitFor("Sector 19, root directory");
    // The first byte of the free entry that the label will take.
    qv.Press("Down F2").WaitFor("00000000: ").Type("41").WaitFor("4F 4C 44");
    DiskTool(qv, "Volume label...", "v").WaitFor("Label").Type("lbl").Press("Enter");
    qv.WaitForGone("Volume label");
    qv.Press("Esc").WaitFor("Save the changes?").Press("Enter").WaitFor("since they were read").Press("Enter");
    // The refusal leaves the edit pending, so Esc brings the same question again, and n drops the
    // edit and closes the editor.
    qv.Press("Esc").WaitFor("Save the changes?").Press("n").WaitForGone("Sector 19");
    const std::string listed = RunShell(mtools + "mdir -i '" + image + "' ::", qv.sandbox.Path());
    EXPECT_NE(listed.find("Volume in drive : is LBL"), std::string::npos) << listed;
    EXPECT_NE(RunShell("fsck.fat -n '" + image + "' >/dev/null; echo status=$?", qv.sandbox.Path()).find("status=0"),
              std::string::npos);
}

// E: is already damaged when the program starts. The two bytes written at offset 11 are the sector
// size of the boot sector, low byte first: 00 03 is 0x0300, or 768. The rest of the copy stays
// intact, so the size alone makes the image unreadable.
TEST(DiskTools, ADamagedImageIsNamedAsSuchWhenAToolChoosesIt) {
    TmuxSession qv{{100, 30}};
    const std::string root = qv.sandbox.Root();
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + root + "/disk.img\nE=" + root + "/bad.img\n");
    // Sectors of 768 bytes: no FAT12 or FAT16 disk at all.
    RunShell(
        "mkfs.fat -C disk.img 1440 >/dev/null && cp disk.img bad.img && printf '\\000\\003' | "
        "dd of=bad.img bs=1 seek=11 conv=notrunc 2>/dev/null",
        root);

    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("bytes free on A:");
    DiskTool(qv, "Disk editor", "d").WaitFor("Sector 19, root directory");
    // The editor is open on the good A: and is asked to change to E:, so the failure comes from
    // choosing a drive inside the tool.
    qv.Press("F8").WaitFor("E:").Press("e").WaitFor("is a disk image that cannot be read");
    qv.WaitFor("bad.img").Press("Enter").WaitForGone("cannot be read");
    // A damaged image must not be mistaken for a drive that maps a plain directory, which has its
    // own message.
    EXPECT_FALSE(qv.Shows("directory of the computer")) << qv.Text();
}

// Unlike the test before, both images are good at the start, and E: is spoilt only once the
// program runs. A tool that then reads the boot sector has to report it, and the window it was
// called from has to survive.
TEST(DiskTools, ABootSectorSpoiltAfterTheDriveWasMappedIsNamedAndUndeleteStaysOpen) {
    TmuxSession qv{{100, 30}};
    const std::string root = qv.sandbox.Root();
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + root + "/disk.img\nE=" + root + "/other.img\n");
    RunShell("mkfs.fat -C disk.img 1440 >/dev/null && cp disk.img other.img", root);

    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("bytes free on A:");
    // Another program spoils E:'s boot sector while the program runs: 768-byte sectors.
    RunShell("printf '\\000\\003' | dd of=other.img bs=1 seek=11 conv=notrunc 2>/dev/null", root);
    DiskTool(qv, "Undelete...", "u").WaitFor("Erased files");
    qv.Press("Alt+D").WaitFor("E:").Press("e").WaitFor("boot sector of drive E:");
    EXPECT_FALSE(qv.Shows("directory of the computer")) << qv.Text();
    // The failed change of drive must leave the Undelete window on A:, the drive it had before.
    qv.Press("Enter").WaitForGone("boot sector of drive E:").WaitFor("Erased files").WaitFor("A:\\");
    qv.Press("Esc").WaitForGone("Erased files");
    // The panel can still show E: and its free space at this point, while the label tool started
    // from there stops at the boot sector.
    qv.Press("Alt+C").WaitFor("E:").Press("e").WaitFor("bytes free on E:");
    DiskTool(qv, "Volume label...", "v").WaitFor("boot sector of drive E:");
    EXPECT_FALSE(qv.Shows("directory of the computer")) << qv.Text();
}

// Both limits are tried with the first number past the end. Sectors count from 0, so 2880 of them
// end at 2879, while clusters count from 2.
TEST(DiskTools, ASectorOrClusterPastTheDiskIsRefusedWithItsLimitsAndAskedAgain) {
    TmuxSession qv{{100, 30}};
    const std::string image = qv.sandbox.Root() + "/disk.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + image + "\n");
    RunShell("mkfs.fat -C '" + image + "' 1440 >/dev/null", qv.sandbox.Path());

    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("bytes free on A:");
    DiskTool(qv, "Disk editor", "d").WaitFor("Sector 19, root directory");
    qv.Press("Shift+F8").WaitFor("The last sector is 2879").Type("2880").Press("Enter");
    qv.WaitFor("between 0 and 2879").Press("Enter").WaitFor("The last sector is 2879");
    qv.Type("2879").Press("Enter").WaitFor("Sector 2879");
    // The data area starts after 19 sectors and a root directory of 224 entries, which is 14
    // sectors: 2880 - 33 = 2847 clusters of one sector, numbered 2 to 2848.
    qv.Press("Shift+F7").WaitFor("The last cluster is 2848").Type("2849").Press("Enter");
    qv.WaitFor("between 2 and 2848").Press("Enter").WaitFor("The last cluster is 2848").Press("Esc");
    // Leaving the question with Esc must not move the editor from the sector reached before.
    qv.WaitForGone("The last cluster is").WaitFor("Sector 2879");
}

// Erasing on FAT overwrites the first byte of the name and frees the cluster chain, so the letter
// has to be asked for and the clusters found again. The sizes cover both ends of a file: 1024
// bytes fill two clusters exactly, and 1500 leave the third partly used.
TEST(DiskTools, UndeleteBringsBackFilesThatMtoolsErased) {
    TmuxSession qv{{100, 30}};
    const std::string image = qv.sandbox.Root() + "/disk.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + image + "\n");
    std::string first, second;
    // The patterns repeat after 251 and 241 bytes, which do not divide 512, so the clusters of a
    // file differ from one another and a wrong order would show in the comparison.
    for (int i = 0; i < 1024; ++i) first += static_cast<char>(i * 7 % 251);
    for (int i = 0; i < 1500; ++i) second += static_cast<char>(i * 13 % 241);
    qv.sandbox.Write("one.bin", first);
    qv.sandbox.Write("two.bin", second);
    const std::string mtools = "export MTOOLS_SKIP_CHECK=1; ";
    RunShell("mkfs.fat -C '" + image + "' 1440 >/dev/null && " + mtools + "mcopy -i '" + image +
                 "' one.bin two.bin :: && mdel -i '" + image + "' ::ONE.BIN ::TWO.BIN",
             qv.sandbox.Path());

    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("bytes free on A:");
    DiskTool(qv, "Undelete...", "u").WaitFor("?wo      bin");
    qv.Press("Enter").WaitFor("Type the first letter").Type("o").WaitForGone("Type the first letter");
    qv.Press("Enter").WaitFor("Type the first letter").Type("t").WaitForGone("Type the first letter");
    // The two files take 2 + 3 clusters again: (2847 - 5) * 512 = 1,455,104. A file brought back
    // without its chain would leave more space free.
    qv.Press("Esc").WaitFor("1,455,104 bytes free on A:");
    EXPECT_EQ(RunShell(mtools + "mtype -i '" + image + "' ::ONE.BIN", qv.sandbox.Path()), first);
    EXPECT_EQ(RunShell(mtools + "mtype -i '" + image + "' ::TWO.BIN", qv.sandbox.Path()), second);
    EXPECT_NE(RunShell("fsck.fat -n '" + image + "' >/dev/null; echo status=$?", qv.sandbox.Path()).find("status=0"),
              std::string::npos);
}

// B: is mapped to a file that does not exist yet, so its creation is part of what is tested. The
// same session then formats that diskette again with a file on it, and a second run checks what
// was remembered.
TEST(DiskTools, FormattingTheDisketteOfBMakesItsImage) {
    TmuxSession qv{{100, 30}};
    const std::string image = qv.sandbox.Root() + "/new.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + qv.sandbox.Root() + "/old.img\nB=" + image + "\n");
    RunShell("mkfs.fat -C old.img 360 >/dev/null", qv.sandbox.Root());
    // The types follow the drive: a 360K diskette is in a 360K drive, and a new image in a 2.88M one.
    DiskTool(qv.Start(), "Format a diskette", "f").WaitFor("Label");
    qv.WaitFor("A: 360k  5'25").WaitFor("B: 2.88M 3'5").WaitFor("360K   40   9   2 DS/DD");
    qv.Press("Down").WaitFor("2.88M   80  36   2 ED");
    qv.Press("Alt+L").Type("fresh").Press("Enter").WaitFor("will be lost").Press("Enter");
    qv.WaitFor("Format another diskette?").Press("n").WaitForGone("Format another diskette?");
    // 80 cylinders * 36 sectors * 2 heads * 512 bytes = 2,949,120.
    EXPECT_EQ(ReadFile(image).size(), 2949120u);
    const std::string check = RunShell("fsck.fat -n '" + image + "'; echo status=$?", qv.sandbox.Path());
    EXPECT_NE(check.find("status=0"), std::string::npos) << check;
    EXPECT_NE(RunShell("MTOOLS_SKIP_CHECK=1 mdir -i '" + image + "' ::", qv.sandbox.Path()).find("FRESH"),
              std::string::npos);
    // Files on the diskette are named in a warning, and kept when the user says so.
    qv.sandbox.Write("kept.txt", "kept");
    // The file is put there by mtools while the program runs, so the warning must come from a
    // fresh look at the image.
    RunShell("MTOOLS_SKIP_CHECK=1 mcopy -i '" + image + "' kept.txt ::", qv.sandbox.Path());
    DiskTool(qv, "Format a diskette", "f").WaitFor("Label");
    qv.Press("Enter").WaitFor("will be lost");
    qv.Press("Enter").WaitFor("WARNING").WaitFor("Drive B: holds these files").WaitFor("kept      txt");
    qv.Press("Esc").WaitForGone("WARNING");
    // The warning comes after the general question has been accepted, so this shows that Esc still
    // stops the format at that late step.
    EXPECT_NE(RunShell("MTOOLS_SKIP_CHECK=1 mdir -i '" + image + "' ::", qv.sandbox.Path()).find("kept"),
              std::string::npos);
    // The next run offers the label given last.
    qv.Press("Alt+X Enter").WaitForExit();
    DiskTool(qv.Start(), "Format a diskette", "f").WaitFor("Label");
    qv.WaitFor("fresh").Press("Esc").WaitForGone("Label");
}

// The first half formats with the lists as they open, and the second tries a sector size that is
// refused. The image of the first half serves as the reference for the second.
TEST(DiskTools, AUserDefinedFormatTakesItsListsAndRefusesSectorsThatAnImageCannotHold) {
    TmuxSession qv{{100, 30}};
    const std::string image = qv.sandbox.Root() + "/user.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nB=" + image + "\n");
    // A new image is in a 2.88M drive: the lists start at 80 cylinders, 2 heads and 18 sectors, with 32 root
    // entries and clusters of 2 sectors.
    DiskTool(qv.Start(), "Format a diskette", "f").WaitFor("Label");
    qv.WaitFor("A: Not known");
    qv.Press("Down Alt+P").WaitFor("User-defined format of B:").WaitFor("Sector order");
    qv.Press("Enter").WaitFor("not be readable").Press("Enter");
    qv.WaitFor("1,440K * User defined type *").Press("Enter").WaitFor("will be lost").Press("Enter");
    qv.WaitFor("Format another diskette?").Press("n").WaitForGone("Format another diskette?");
    const std::string bytes = ReadFile(image);
    // 80 * 2 * 18 * 512 = 1,474,560. The test stops on another size, because the boot sector bytes
    // below are read by index.
    ASSERT_EQ(bytes.size(), 1474560u);
    // Byte 13 of the boot sector holds the sectors per cluster, and byte 17 the low byte of the
    // number of root entries.
    EXPECT_EQ(bytes[13], 2);
    EXPECT_EQ(bytes[17], 32);
    const std::string check = RunShell("fsck.fat -n '" + image + "'; echo status=$?", qv.sandbox.Path());
    EXPECT_NE(check.find("status=0"), std::string::npos) << check;

    // Cancel keeps what the lists show, but not the type: the 1024-byte sectors chosen there count once it is taken.
    DiskTool(qv, "Format a diskette", "f").WaitFor("Label");
    qv.Press("Alt+P").WaitFor("Sector order").Press("Alt+Y Down Esc").WaitForGone("Sector order").WaitFor("Label");
    EXPECT_FALSE(qv.Shows("User defined type"));
    qv.Press("Alt+P").WaitFor("Sector order").Press("Enter").WaitFor("not be readable").Press("Enter");
    // Choosing the other drive drops the type.
    qv.WaitFor("User defined type").Press("Up").WaitForGone("User defined type").Press("Down");
    // The type was dropped with the change of drive, but the lists still hold 1024-byte sectors,
    // so taking them again is enough to reach the refusal.
    qv.Press("Alt+P").WaitFor("Sector order").Press("Enter").WaitFor("not be readable").Press("Enter");
    // Sectors of 1024 bytes are refused before anything is written.
    qv.WaitFor("User defined type").Press("Enter").WaitFor("512-byte sectors alone").Press("Enter");
    qv.WaitForGone("512-byte sectors alone");
    // The whole image is compared, so even a changed boot sector alone would be noticed.
    EXPECT_EQ(ReadFile(image), bytes);
}

}  // namespace
}  // namespace test
