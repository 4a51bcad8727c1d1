/*
 * Paints a text screen and compares the escape sequences that come out with the expected ones. The
 * fixture's constructor already paints the reset screen once, so a later Paint at the same size
 * has to send only what differs from it.
 */
#include "host/terminal/painter.h"

#include <gtest/gtest.h>

namespace host {
namespace {

constexpr ScreenSize kSize{40, 12};

class Painting : public testing::Test {
protected:
    Painting() {
        video.Reset(kSize);
        painter.Paint(video, kSize);
    }

    Video video;
    Painter painter{ColorDepth::Ansi16};
};

TEST_F(Painting, SendsOnlyWhatChanged) {
    EXPECT_EQ(painter.Paint(video, kSize), "");
    video.Row(2)[4] = {'a', 0x07};
    video.Row(2)[5] = {'b', 0x17};
    video.Row(2)[9] = {'\xB3', 0x1E};
    video.cursor = {0, 3, CursorShape::Block};
    // Columns 6 to 8 are unchanged and are skipped with ESC [3C. The cell behind them keeps the
    // blue background, so only its foreground is sent.
    EXPECT_EQ(painter.Paint(video, kSize), "\x1b[3;5Ha\x1b[44mb\x1b[3C\x1b[93m│\x1b[4;1H\x1b[1 q\x1b[?25h");
    EXPECT_EQ(painter.Paint(video, kSize), "");
}

TEST_F(Painting, TheTopBitBlinksOrBrightens) {
    video.Row(0)[0] = {'a', 0xC7};
    // C7h is the top bit over a red background: 101 is bright red, while blinking gives 5 and 41.
    EXPECT_EQ(painter.Paint(video, kSize), "\x1b[1;1H\x1b[101ma");
    video.blinking = true;
    EXPECT_TRUE(painter.Paint(video, kSize).starts_with("\x1b[1;1H\x1b[0;5;37;41ma\x1b[25;40m "));
}

TEST_F(Painting, ClipsToASmallTerminal) {
    video.Row(0)[2] = video.Row(2)[0] = {'x'};
    video.cursor = {2, 0, CursorShape::Block};
    EXPECT_EQ(painter.Paint(video, {2, 2}), "\x1b[0m\x1b[2J\x1b[?25l\x1b[1;1H\x1b[0;37;40m  \x1b[2;1H  ");
}

TEST_F(Painting, APaletteChangeRepaintsInTheNearestColours) {
    const std::pair<ColorDepth, std::string_view> cases[] = {
        {GuessColorDepth("xterm", "truecolor"), "48;2;255;129;0m"},
        {GuessColorDepth("screen-256color", ""), "48;5;208m"},
        {GuessColorDepth("linux", ""), ";43m"},
    };
    for (const auto& [depth, parameters] : cases) {
        Painter other(depth);
        video.palette = kStandardPalette;
        other.Paint(video, kSize);
        // Palette values go up to 63, so 32 becomes 32 * 255 / 63, about 129. Colour 0 is the
        // background of the blank cells.
        video.palette[0] = {63, 32, 0};
        EXPECT_NE(other.Paint(video, kSize).find(parameters), std::string::npos) << parameters;
    }
}

}  // namespace
}  // namespace host
