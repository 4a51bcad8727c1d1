#include "disktools/format/format_dialog.h"

#include <string>
#include <vector>

#include "core/system/system_info.h"
#include "disktools/format/format_windows.h"
#include "host/files/drives.h"
#include "host/files/image/diskette.h"
#include "host/files/image/fat_volume.h"
#include "resources/disktools/format.h"
#include "tests/support/tui/tui_test.h"

namespace disktools {
namespace {

class FormatDialog : public test::TuiTest {
protected:
    FormatDialog() : TuiTest({100, 30}) {}
    ~FormatDialog() override { Map({}); }

    // The diskette drives of the machine are the letters that map an image.
    void Map(const std::vector<char>& letters) {
        for (const char letter : {'A', 'B'}) host::TheDrives().Mount(letter, nullptr);
        for (const char letter : letters)
            host::TheDrives().Mount(letter, std::make_shared<host::FatVolume>(drive.HostPath(std::string(1, letter))));
        core::InitSystemInfo();
    }
};

TEST_F(FormatDialog, OffersTheMappedDiskettesWithTheirKindsAndRefusesWithoutAny) {
    struct Case {
        std::vector<char> mapped;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases{
        {{}, {"There is no diskette drive"}, {"Format a diskette"}},
        // One drive is A:, and there is no B: to choose.
        {{'A'}, {"A: 2.88M 3'5", "2.88M   80  36   2 ED"}, {"B:"}},
        // B: alone: A: is a letter without a diskette drive.
        {{'B'}, {"A: Not known", "B: 2.88M 3'5"}, {"80  36"}},
        {{'A', 'B'}, {"A: 2.88M 3'5", "B: 2.88M 3'5", "1.44M   80  18   2 HD"}, {}},
    };
    for (const Case& item : cases) {
        Map(item.mapped);
        terminal
            .Then([&] {
                for (const std::string& text : item.shown) EXPECT_TRUE(terminal.Shows(text)) << text;
                for (const std::string& text : item.absent) EXPECT_FALSE(terminal.Shows(text)) << text;
            })
            .Press("Esc");
        FormatDisk();
    }
}

// The image of a diskette that lies on a host disk with no room left.
class FullDisk final : public host::DisketteDrive {
public:
    host::Status WriteTrack(std::int64_t, std::span<const std::uint8_t>) override { return host::DosError::DiskFull; }
    host::Status ReadTrack(std::int64_t, std::span<std::uint8_t>) override { return host::DosError::ReadFault; }
    host::Status Finish(std::int64_t) override { return {}; }
};

// It once said "could not be written: 101".
TEST_F(FormatDialog, AFullDiskSaysSo) {
    Map({'A'});
    host::SubstituteDiskettes([](char) -> host::Result<std::unique_ptr<host::DisketteDrive>> {
        return std::unique_ptr<host::DisketteDrive>(std::make_unique<FullDisk>());
    });
    terminal.WaitFor("Format a diskette")
        .Press("Enter")
        .WaitFor("will be lost")
        .Press("Enter")
        .WaitFor("could not be written")
        .Then([&] { EXPECT_TRUE(terminal.Shows("There is no room on the disk.")) << terminal.Text(); });
    terminal.Press("Enter");
    FormatDisk();
    host::SubstituteDiskettes({});
}

TEST_F(FormatDialog, TheWarningAboutFoundFilesHelpsWithFormatting) {
    terminal.Then([&] { EXPECT_EQ(tui::TheTopView()->GetHelpCtx(), Help::Formatting); }).Press("Esc");
    EXPECT_TRUE(KeepFoundFiles('A', {"SRC", "readme.txt"}));
}

}  // namespace
}  // namespace disktools
