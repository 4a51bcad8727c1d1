/*
 * Runs the screen grab on cells that the fixture writes straight into the screen, with the last
 * mark laid over them. Keys are queued before each run, and the clipboard and the mark are
 * examined after it.
 */
#include "editor/grab/screen_grab.h"

#include <string>

#include "core/clipboard/clipboard.h"
#include "core/screen/screen.h"
#include "tests/support/tui/tui_test.h"

namespace editor {
namespace {

class ScreenGrabTest : public test::TuiTest {
protected:
    ScreenGrabTest() {
        LastGrabMark() = core::TRect(10, 5, 21, 6);
        // Pending drawing has to happen first, or it could overwrite the cells set below.
        Play();
        const std::string text = "Hello, grab";
        for (std::size_t index = 0; index < text.size(); ++index) core::ScreenRow(5)[10 + index].ch = text[index];
        // A zero cell must be copied as a blank.
        core::ScreenRow(6)[10].ch = '\0';
    }
};

TEST_F(ScreenGrabTest, EnterCopiesTheMarkAsItWasOnTheScreen) {
    core::ClipboardLines().clear();
    terminal.Press("Shift+Down Enter");
    RunScreenGrab(false);
    EXPECT_EQ(core::ClipboardLines(),
              (std::vector<std::string>{"Hello, grab", std::string(1, ' ') + std::string(10, ' ')}));
    EXPECT_FALSE(ScreenGrabActive());
}

TEST_F(ScreenGrabTest, EscLeavesTheClipboardAloneAndTheMarkStaysOnTheScreen) {
    core::ClipboardLines() = {"before"};
    // From column 10 and row 5 the surplus steps stop at the edges, and the mark stays 11 by 1.
    terminal.Press("Left Left Left Left Left Left Left Left Left Left Left Left Up Up Up Up Up Up Esc");
    RunScreenGrab(false);
    EXPECT_EQ(core::ClipboardLines(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(LastGrabMark(), core::TRect(0, 0, 11, 1));
}

TEST_F(ScreenGrabTest, AMarkFromALargerScreenIsPulledInside) {
    // At 130 by 70 cells it exceeds the screen in both directions, so all 80 by 25 are marked.
    LastGrabMark() = core::TRect(70, 20, 200, 90);
    terminal.Press("Esc");
    RunScreenGrab(false);
    EXPECT_EQ(LastGrabMark(), core::TRect(0, 0, 80, 25));
}

}  // namespace
}  // namespace editor
