/*
 * Watches the status window of a running format, once through the whole format dialog and once
 * alone with made-up progress. Key presses and checks are queued on the terminal first and run
 * while FormatDisk or Play handles events, so a check sees the screen as it stands at its place in
 * the queue.
 */
#include "disktools/format/format_status.h"

#include <filesystem>

#include "core/system/system_info.h"
#include "disktools/format/format_dialog.h"
#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"
#include "resources/disktools/format.h"
#include "resources/tui/commands.h"
#include "tests/support/tui/tui_test.h"

namespace disktools {
namespace {

class FormatStatusDialog : public test::TuiTest {
protected:
    // The drive is mapped before InitSystemInfo takes stock of the machine; the other way round A:
    // would be missed. The destructor does the same to forget it again.
    FormatStatusDialog() : TuiTest({100, 30}) {
        host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(Image()));
        core::InitSystemInfo();
    }
    ~FormatStatusDialog() override {
        host::TheDrives().Mount('A', nullptr);
        core::InitSystemInfo();
    }
    std::string Image() const { return drive.HostPath("disk.img"); }
};

TEST_F(FormatStatusDialog, ShowsTheTrackTheSizesAndTheTimesUntilStopIsAnswered) {
    terminal.Press("Enter")
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("will be lost"));
            // Formatting an image takes less than a tick: the Esc is there at the first look for events.
            terminal.TypeAhead("Esc");
        })
        .Press("Enter")
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("Go on formatting?"));
            EXPECT_TRUE(terminal.Shows("Status"));
            EXPECT_TRUE(terminal.Shows("Drive : A:"));
            EXPECT_TRUE(terminal.Shows("Size : 1,440 K"));
            EXPECT_TRUE(terminal.Shows("Format mode : DOS"));
            EXPECT_TRUE(terminal.Shows("Volume : No volume label"));
            EXPECT_TRUE(terminal.Shows("Format  Cyl  0  Head  0"));
            EXPECT_TRUE(terminal.Shows("0 % Complete"));
            EXPECT_TRUE(terminal.Shows("Estimated time"));
        })
        .Press("n");
    // Returns after the queue has answered "n", so the checks below see the screen with the status
    // window closed and no message of success.
    FormatDisk();
    EXPECT_FALSE(terminal.Shows("Status"));
    EXPECT_FALSE(terminal.Shows("is formatted"));
}

TEST_F(FormatStatusDialog, ClosingAsksForTheStopAndQuittingIsRefused) {
    // 160 is the number of tracks, 80 cylinders by 2 heads; the 80 done below make 50 %.
    auto* dialog = Open<TFormatProgressDialog>("summary", 160);
    // Nothing but the summary before the formatter first tells how far it is.
    terminal.Then([&] {
        EXPECT_TRUE(terminal.Shows("summary"));
        EXPECT_FALSE(terminal.Shows("Total"));
        EXPECT_FALSE(terminal.Shows("Cyl"));
    });
    Play();
    // The system areas do not count as space so far: 737280 - 16896 is 720384 bytes, or 703.5K,
    // shown as 703K.
    dialog->Show({.operation = "Verify",
                  .cylinder = 12,
                  .head = 1,
                  .tracksDone = 80,
                  .totalBytes = 1474560,
                  .systemBytes = 16896,
                  .bytesSoFar = 737280});
    terminal.Then([&] {
        EXPECT_TRUE(terminal.Shows("Verify  Cyl 12  Head  1"));
        EXPECT_TRUE(terminal.Shows("Total        1,440K"));
        EXPECT_TRUE(terminal.Shows("So far         703K"));
        EXPECT_TRUE(terminal.Shows("50 % Complete"));
    });
    Play();
    // Both are refused, since the window must stay while the format runs. Closing turns into a
    // request to stop instead.
    EXPECT_FALSE(dialog->Valid(Cmd::Quit));
    EXPECT_FALSE(dialog->Valid(Cmd::Close));
    // Lets the program handle the pending command. No formatter is running to take StopFormat, so
    // it ends among the unhandled ones.
    Play();
    EXPECT_NE(std::ranges::find(program.unhandledCommands, Cmd::StopFormat), program.unhandledCommands.end());
}

}  // namespace
}  // namespace disktools
