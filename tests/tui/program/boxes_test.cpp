/*
 * Runs message boxes, input boxes and device error boxes, each of which holds its caller until it
 * is answered. For that reason the script of keys and checks is queued first, and the call that
 * opens the box comes after it. The error tests make file operations fail and look at both the box
 * and the result that the load returns. One of them builds a damaged disk image with outside
 * programs and mounts it as a drive.
 */
#include "core/files/files.h"
#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"
#include "tests/support/tui/tui_test.h"
#include "tui/dialogs/dialog.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/system_error.h"

namespace tui {
namespace {

using core::TPoint;
using host::DosError;

class Boxes : public test::TuiTest {
protected:
    TPoint SizeOfBox(const std::string& text, BoxButtons buttons) {
        TPoint size;
        // The step runs while the box is open, which is the only time its size can be read; Esc
        // then lets MessageBoxStr return.
        terminal.Then([&] { size = TheTopView()->size; }).Press("Esc");
        EXPECT_EQ(MessageBoxStr(text, {}, {BoxKind::Warning, buttons}), Cmd::Cancel);
        return size;
    }
};

TEST_F(Boxes, AMessageBoxFitsItsTextAndButtons) {
    // One line of text gives a height of 7 and two lines give 8, whether they come from a "\r" or
    // from wrapping 100 characters in a box 76 wide.
    EXPECT_EQ(SizeOfBox("0123456789", kOkCancel), (TPoint{42, 7}));
    EXPECT_EQ(SizeOfBox("one\rtwo", kYesNoAllCancel | BoxButton::Append), (TPoint{65, 8}));
    EXPECT_EQ(SizeOfBox(std::string(100, 'x'), BoxButton::Ok), (TPoint{76, 8}));
}

TEST_F(Boxes, ALongLineIsWrappedAndATextTallerThanTheScreenScrolls) {
    const std::string path = "/usr/lib/archivers/" + std::string(90, 'p') + "/the-end.zip";
    terminal.Then([&] {
        EXPECT_TRUE(terminal.Shows("the-end.zip"));
        EXPECT_TRUE(terminal.Shows(std::string(50, 'p')));
    });
    terminal.Press("Enter");
    // The octal escape ends after three digits. Written as \x03, it would go on into the "ca" of
    // "cannot", which are hex digits too.
    MessageBoxStr("\003cannot open %s", {path}, kErrorBox);

    std::string lines;
    for (int line = 1; line <= 60; ++line) lines += "line " + std::to_string(line) + '\r';
    terminal.Then([&] {
        EXPECT_TRUE(terminal.Shows("line 1 "));
        EXPECT_FALSE(terminal.Shows("line 60"));
    });
    terminal.Press("PgDn PgDn PgDn PgDn").Then([&] {
        EXPECT_TRUE(terminal.Shows("line 60"));
        EXPECT_FALSE(terminal.Shows("line 1 "));
    });
    terminal.Press("Ctrl+PgUp").Then([&] { EXPECT_TRUE(terminal.Shows("line 1 ")); }).Press("Enter");
    EXPECT_EQ(MessageBoxStr(lines, {}, kErrorBox), Cmd::Ok);
}

TEST_F(Boxes, EnterPressesTheFirstButtonAndAPasteNone) {
    terminal.Press("Enter");
    EXPECT_EQ(MessageBoxStr("?", {}, {BoxKind::Confirmation, kYesNoCancel}), Cmd::Yes);
    // If the pasted y or line break counted as a key, the box would close with Yes or before the
    // script's Enter. The answer No comes from Enter on the first button of this set.
    terminal.Paste("y\n ").Press("Enter");
    EXPECT_EQ(MessageBoxStr("?", {}, {BoxKind::Confirmation, kNoYesAllCancel}), Cmd::No);
    terminal.ClickOn("All");
    EXPECT_EQ(MessageBoxStr("?", {}, {BoxKind::Confirmation, kYesNoAllCancel}), Cmd::Ok);
}

TEST_F(Boxes, ABoxShowsInFrontOfADialogOfTheProgramAndLeavesItOpen) {
    struct Complaining : TDialog {
        using TDialog::TDialog;
        void HandleEvent(TEvent& event) override {
            if (event.IsKey(Key::Space)) MessageBoxStr("Complaint", {}, kErrorBox);
            TDialog::HandleEvent(event);
        }
    } dialog(program.GetExtent(), "Outer");

    terminal.Press("Space").Then([&] { EXPECT_TRUE(terminal.Shows("Complaint")); }).Press("Enter");
    // This step runs after the box has closed, and shows that the focus is back in the dialog,
    // which Esc then cancels.
    terminal.Then([&] { EXPECT_TRUE(dialog.GetState(State::Focused)); }).Press("Esc");
    EXPECT_EQ(program.ExecDialog(dialog), Cmd::Cancel);
}

TEST(BoxesWithoutDesktop, TheTextGoesToStandardOutput) {
    test::TuiWorld world;
    // With no desktop there is nobody to ask, so the call answers Ok at once. The leading \x03 is
    // not printed, and "\r" comes out as a blank.
    EXPECT_EQ(MessageBoxStr("\x03One\r%s", {"two"}, kErrorBox), Cmd::Ok);
    EXPECT_EQ(world.terminal.printed, "One two\n");
}

TEST_F(Boxes, AnInputBoxChangesTheTextUnlessCancelled) {
    std::string text = "old";
    terminal.Type("lost").Press("Esc");
    EXPECT_EQ(InputBox("Title", "~N~ame", text, 20), Cmd::Cancel);
    EXPECT_EQ(text, "old");
    terminal.Type("new").Press("Enter");
    EXPECT_EQ(InputBox("Title", "~N~ame", text, 20, 7), Cmd::Ok);
    EXPECT_EQ(text, "new");
    EXPECT_EQ(HistoryStr(7, 0), "new");
}

class DeviceErrors : public test::TuiTest {
protected:
    DeviceErrors() {
        drive.Write("a", "data");
        LoadKeyNames();
    }

    test::FaultyDrive faults;
};

TEST_F(DeviceErrors, RetryRepeatsTheOperationAndTheBoxLeavesNoTrace) {
    const std::vector<Cell> before = terminal.video.cells;
    // Only the first read fails, so the Retry that Enter presses succeeds and the load gives the
    // whole content.
    faults.FailNth(test::FileOp::Read, 0, DosError::ReadFault);
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Cannot read from drive C:")); }).Press("Enter");
    EXPECT_EQ(core::LoadFile("C:\\a").ValueOr(""), "data");
    EXPECT_TRUE(terminal.video.cells == before);
}

TEST_F(DeviceErrors, IgnoreNeverPassesUnreadDataAsGood) {
    faults.FailAll(test::FileOp::Read, DosError::ReadFault);
    // One answer for each of the two loads below, first by hot key and then by mouse.
    terminal.Press("i").ClickOn("Ignore");
    EXPECT_EQ(core::LoadFile("C:\\a").Error(), DosError::ReadFault);
    EXPECT_EQ(core::LoadFile("C:\\a").Error(), DosError::ReadFault);
}

TEST_F(DeviceErrors, AfterCancelErrorsAreSilentUntilTheUserActsAgain) {
    faults.FailAll(test::FileOp::Open, DosError::NotReady);
    terminal.Then([&] { EXPECT_FALSE(terminal.Shows("Ignore")); }).Press("Esc");
    EXPECT_FALSE(core::LoadFile("C:\\a"));
    // The script holds no answer for this second load, which fails without a box.
    EXPECT_FALSE(core::LoadFile("C:\\a"));

    // A key played here counts as the user acting, so the third load asks again. That the script
    // is finished afterwards shows that its box took the keys.
    Press("Space");
    terminal.Press("Left Enter");
    EXPECT_FALSE(core::LoadFile("C:\\a"));
    EXPECT_TRUE(terminal.Finished());
}

// A chain of clusters that comes back on itself once gave "General failure of drive E:", which named no image.
TEST_F(DeviceErrors, ADamagedImageIsNamedWholeWithWhatIsWrong) {
    test::TempDrive scratch{'T'};
    const std::string directory = std::string(60, 'd') + "/\x1B[31m";
    test::RunShell("mkdir -p '" + directory + "' && mkfs.fat -C '" + directory + "/disk.img' 1440 >/dev/null",
                   scratch.HostPath());
    const std::string image = scratch.HostPath(directory + "/disk.img");
    {
        // Cluster 2 leads to itself; the FAT begins at byte 512.
        std::FILE* file = std::fopen(image.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        // A FAT12 entry is 12 bits long, so the one for cluster 2 begins at byte 2 * 1.5 = 3 of
        // the table. The bytes 02 00 make it 0x002, which points back to cluster 2.
        std::fseek(file, 512 + 3, SEEK_SET);
        std::fputc(2, file);
        std::fputc(0, file);
        // Closing writes the buffered bytes out, which has to happen before the image is mounted.
        std::fclose(file);
    }
    host::TheDrives().Mount('E', std::make_shared<host::FatVolume>(image));
    terminal
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("Drive E: is a damaged disk image:"));
            EXPECT_TRUE(terminal.Shows("A chain of clusters comes back on itself."));
            EXPECT_TRUE(terminal.Shows("fsck.fat can mend it."));
            // Broken after a "/", whole, and with the escape byte of a name as a glyph.
            EXPECT_TRUE(terminal.Shows(std::string(60, 'd') + "/¤1B[31m/")) << terminal.Text();
            EXPECT_TRUE(terminal.Shows("disk.img"));
            EXPECT_FALSE(terminal.Shows("Ignore"));
        })
        .Press("Esc");
    EXPECT_EQ(core::LoadFile("E:\\file").Error(), DosError::GeneralFailure);
    // The table of drives outlives this test, so E: is taken away again.
    host::TheDrives().Mount('E', nullptr);
}

}  // namespace
}  // namespace tui
