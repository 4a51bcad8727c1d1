#include "disktools/format/format_dialog.h"

#include <string>
#include <vector>

#include "core/system/system_info.h"
#include "disktools/format/format_windows.h"
#include "host/files/drives.h"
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

TEST_F(FormatDialog, TheWarningAboutFoundFilesHelpsWithFormatting) {
    terminal.Then([&] { EXPECT_EQ(tui::TheTopView()->GetHelpCtx(), Help::Formatting); }).Press("Esc");
    EXPECT_TRUE(KeepFoundFiles('A', {"SRC", "readme.txt"}));
}

}  // namespace
}  // namespace disktools
