#include "disktools/editor/disk_editor.h"

#include <memory>

#include "core/system/system_info.h"
#include "disktools/editor/disk_edit_window.h"
#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"
#include "host/keys.h"
#include "host/realmode/machine.h"
#include "resources/disktools/disk_editor.h"
#include "tests/support/host/faulty_sectors.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/tui/tui_test.h"

namespace disktools {
namespace {

constexpr int kDriveA = 1;

class DiskEditor : public test::TuiTest {
protected:
    DiskEditor() {
        test::RunShell("mkfs.fat -C disk.img 1440 >/dev/null", drive.HostPath());
        volume = std::make_shared<test::FaultySectorsVolume>(drive.HostPath("disk.img"));
        host::TheDrives().Mount('A', volume);
    }
    ~DiskEditor() override { host::TheDrives().Mount('A', nullptr); }

    std::shared_ptr<test::FaultySectorsVolume> volume;
};

// It once said only that the disk could not be written.
TEST_F(DiskEditor, AWriteThatFailsSaysWhy) {
    std::unique_ptr<TDiskEditor> editor = TDiskEditor::Init(core::TRect(0, 0, 80, 20), kDriveA);
    ASSERT_TRUE(editor);
    SendCommand(editor.get(), Cmd::DiskHexView);
    for (const char digit : {'4', '1'}) {
        tui::TEvent typed = tui::TEvent::OfKey(static_cast<host::Key>(digit));
        editor->HandleEvent(typed);
    }
    volume->sectors.failingWrites = 1;
    terminal.Press("y").Then([&] {
        EXPECT_TRUE(terminal.Shows("could not be written")) << terminal.Text();
        EXPECT_TRUE(terminal.Shows("The device has failed")) << terminal.Text();
    });
    terminal.Press("Enter");
    EXPECT_FALSE(editor->ConfirmWrite());
    EXPECT_TRUE(terminal.Finished());
}

TEST_F(DiskEditor, AHardDiskImageThatSafeAccessKeepsClosedIsNamedAsSuch) {
    // A host that answers as Windows NT does, and a hard-disk image on A:.
    host::RealModeMachine machine;
    machine.Install(host::Interrupt::Dos, [](host::TRealModeRegs& regs) {
        if (regs.ax != 0x3306) return false;
        regs = {.bx = 0x3205};
        return true;
    });
    host::SubstituteRealMode(&machine);
    core::InitSystemInfo();
    test::RunShell("mkfs.fat -C hard.img 20480 >/dev/null", drive.HostPath());
    host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(drive.HostPath("hard.img")));
    terminal.WaitFor("Safe direct disk access keeps the disk tools to diskettes").Press("Enter");
    ShowNeedFatDrive('A');
    EXPECT_TRUE(terminal.Finished());
    host::SubstituteRealMode(nullptr);
    core::InitSystemInfo();
}

}  // namespace
}  // namespace disktools
