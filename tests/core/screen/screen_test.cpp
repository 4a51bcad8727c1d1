/*
 * Drives the screen, palette and window functions against a scripted terminal that records what it
 * was asked to do. The terminal exists before the fixture's constructor starts video, and the
 * shared screen and window state is reset before it goes. Tests change the terminal or that state,
 * call a function and compare both sides.
 */
#include "core/screen/screen.h"

#include <gtest/gtest.h>

#include "core/screen/vga_palette.h"
#include "core/screen/window.h"
#include "tests/support/host/scripted_terminal.h"

namespace core {
namespace {

class OnScreen : public testing::Test {
protected:
    OnScreen() { InitVideo(); }
    ~OnScreen() override {
        // This state is global and outlives the fixture, so without the reset a changed palette or
        // startup screen would reach the next test.
        Screen() = {};
        HostWindow() = {};
    }

    test::ScriptedTerminal terminal;
};

TEST_F(OnScreen, AModeAsksForItsSizeButTheRealSizeWins) {
    EXPECT_EQ(GetScreenMode(), ScreenMode::Text80x25);
    SetVideoMode(ScreenMode{0xA7});
    EXPECT_EQ(terminal.video.size, (ScreenSize{94, 60}));
    EXPECT_EQ(GetScreenMode(), ScreenMode{0xA7});

    // The terminal now refuses new sizes, so the reported mode still describes the size it really
    // has.
    terminal.grantsSizes = false;
    SetVideoMode(ScreenMode::Text80x50);
    EXPECT_EQ(GetScreenMode(), ScreenMode{0xA7});
    EXPECT_EQ(ValidateMode(ScreenMode{0x98}), ScreenMode::Color80);
}

// A desktop is saved with its size, and a mode of no size of its own brings that size back.
TEST_F(OnScreen, AModeWithoutASizeOfItsOwnAsksForTheSizeItIsGiven) {
    ScreenSize size{100, 30};
    for (ScreenMode mode : {ScreenMode::Color80, ScreenMode::Mono, ScreenMode::BlackWhite80}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A new height in each round makes sure the size was asked for again and is not left from
        // the mode before.
        size.height += 2;
        SetVideoMode(mode, size);
        EXPECT_EQ(terminal.video.size, size);
        EXPECT_EQ(GetScreenMode(), mode);
    }
}

TEST_F(OnScreen, FollowingAResizeDoesNotAskForTheOldSizeBack) {
    for (ScreenSize size : {ScreenSize{132, 40}, ScreenSize{133, 40}}) {
        terminal.Resize(size).Wait(0);
        ASSERT_TRUE(TerminalResized());
        // Setting the current mode again must accept the new size and clear the resize flag, not
        // restore the size from before.
        SetVideoMode(GetScreenMode());
        EXPECT_EQ(terminal.video.size, size);
        EXPECT_FALSE(TerminalResized());
    }
}

TEST_F(OnScreen, TheStartupScreenIsCutAndFilledOut) {
    // The image is 100 cells wide and 2 rows high on a screen of 80 by 25. Its rows are cut to 80,
    // the cursor moves from column 99 to 79, and the "y" in row 5 is cleared.
    Screen().startupScreen = ScreenImage{{100, 2}, std::vector<Cell>(200, {'x'}), {99, 1, CursorShape::Underline}};
    ScreenRow(5)[0].ch = 'y';
    ShowStartupScreen();
    EXPECT_EQ(terminal.Row(1), std::string(80, 'x'));
    EXPECT_EQ(terminal.Row(5), "");
    EXPECT_EQ(GetCursor().x, 79);
}

TEST_F(OnScreen, FadesReachTheirGoalAndSpareTheUsersColours) {
    PaletteBytes bytes{};
    // The bytes hold sixteen reds, then sixteen greens, then sixteen blues, so indexes 1, 17 and
    // 33 together make colour 1.
    bytes[1] = 63, bytes[17] = 20, bytes[33] = 5;
    Screen().palette = PaletteFromBytes(bytes);
    Screen().fadeDelay = 1;
    BlackPalette();
    FadeIn();
    EXPECT_EQ(GetDacColor(1), (Color{63, 20, 5}));
    DoneVideo();
    EXPECT_FALSE(terminal.open);
    // Closing video gives the terminal its standard colours back, but the user's palette stays
    // stored.
    EXPECT_EQ(ReadPalette16(), host::kStandardPalette);
    EXPECT_EQ(ToBytes(Screen().palette), bytes);
}

TEST_F(OnScreen, ACloseRequestIsHeardOnceUntilItIsDeclined) {
    EnableWinClose();
    const auto request = [&] {
        terminal.RequestClose().Wait(0);
        return WinCloseRequested();
    };
    EXPECT_FALSE(WinCloseRequested());
    EXPECT_TRUE(request());
    // A repeated request goes unreported until CancelWinClose declines the first.
    EXPECT_FALSE(request());
    CancelWinClose();
    EXPECT_TRUE(request());
}

TEST_F(OnScreen, ALongTitleIsShortened) {
    SetAppTitle(std::string(200, 'a'));
    EXPECT_EQ(HostWindow().appTitle.size(), 80u);
    EXPECT_EQ(terminal.title.size(), 80u);
}

}  // namespace
}  // namespace core
