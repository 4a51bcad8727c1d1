/*
 * Runs a progress box the way a long job would, calling CheckCancel between steps of work, and
 * checks what the user sees and how the work can be stopped. Keys and clicks are scripted ahead on
 * a simulated terminal, whose clock the tests move by hand. A scripted key takes effect in a later
 * check, and Play brings the screen up to date before a test looks at it. The last test leaves the
 * box out and feeds two gauges by broadcasts.
 */
#include "core/streams/memory_stream.h"
#include "resources/tui/commands.h"
#include "resources/tui/controls.h"
#include "tests/support/tui/dialog_test.h"
#include "tools/resc/compiler.h"
#include "tui/help/help_window.h"
#include "tui/program/program.h"
#include "tui/progress/gauges.h"
#include "tui/progress/progress_box.h"

namespace test {
namespace {

using namespace core;
using namespace tui;

class ProgressTest : public TuiTest {
protected:
    ProgressTest() : TuiTest({60, 25}) {}

    // Time has to pass first: checks made while the clock stands still leave the keys unread, as
    // the short job below shows.
    bool CheckLater() {
        terminal.clock.AdvanceTicks(2);
        return box.CheckCancel();
    }

    TProgressBox box{{0, 0, 30, 9}, "Copying"};
};

TEST_F(ProgressTest, EscEnterAndTheButtonCancelOnceAndArrowsMove) {
    box.Open();
    const TPoint centre = box.origin;
    // Up and Left move the box one cell each, hence (1, 1) off the centre; x and F10 neither move
    // nor cancel it.
    terminal.TypeAhead("Up Left x F10");
    EXPECT_FALSE(CheckLater());
    EXPECT_EQ(box.origin, (centre - TPoint{1, 1}));

    for (const char* key : {"Esc", "Enter"}) {
        terminal.TypeAhead(key);
        EXPECT_TRUE(CheckLater()) << key;
        // A key cancels once, so the check after it must be false again.
        EXPECT_FALSE(CheckLater()) << key;
    }

    // The script moves on only while the program waits.
    terminal.ClickOn("Stop");
    // Counts the checks that found nothing. If the click never arrives, the loop ends at 10 and
    // the test fails instead of hanging.
    int waits = 0;
    while (!CheckLater() && ++waits < 10) terminal.Wait(host::kTick);
    EXPECT_LT(waits, 10);
    EXPECT_FALSE(program.Valid(Cmd::Close));
}

// The work does not keep the program from ending: once the user agreed to quit, it stops at the next check.
TEST_F(ProgressTest, AnAgreedQuitStopsTheWorkAtEveryCheck) {
    box.Open();
    EXPECT_TRUE(program.Valid(Cmd::Quit));
    EXPECT_FALSE(box.CheckCancel());
    program.endState = Cmd::Quit;
    EXPECT_TRUE(QuitAgreed());
    // Unlike a key, the agreed quit is not used up when it is reported, and it counts without a
    // tick passing.
    EXPECT_TRUE(box.CheckCancel());
    EXPECT_TRUE(box.CheckCancel());
    program.endState = kNoCommand;
}

std::unique_ptr<THelpFile> LongHelp() {
    std::string source = "help Work 10 \"Work\"\n";
    for (int line = 0; line < 40; ++line) source += "    line " + std::to_string(line) + "\n\n";
    const std::string bytes = resc::Compile({{"resources/a.res", source}}).files.at("HLP");
    return std::make_unique<THelpFile>(
        std::make_unique<TMemoryStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

// The work goes on while the user reads: its abort test hands the help window its keys, Esc among them.
TEST_F(ProgressTest, AHelpWindowOverTheWorkTakesItsKeysAndItsEscFirst) {
    box.Open();
    const TPoint centre = box.origin;
    const ViewRef<THelpWindow> help = Open<THelpWindow>(LongHelp(), HelpId{10});
    terminal.TypeAhead("PgDn PgDn PgDn PgDn Down");
    EXPECT_FALSE(CheckLater());
    Play();
    EXPECT_TRUE(terminal.Shows("line 30")) << terminal.Text();
    EXPECT_EQ(box.origin, centre);

    terminal.TypeAhead("Esc");
    EXPECT_FALSE(CheckLater());
    // The reference turns false once the window has closed, so the next Esc is the first to reach
    // the box.
    EXPECT_FALSE(help);
    terminal.TypeAhead("Esc");
    EXPECT_TRUE(CheckLater());
}

TEST_F(ProgressTest, AShortJobNeitherSleepsNorShowsNorEatsKeys) {
    box.OpenAfter(0);
    terminal.TypeAhead("Enter");
    const auto start = terminal.clock.Monotonic();
    // No time passes here, so the box is not yet inserted anywhere and Enter stays queued for the
    // check below.
    for (int file = 0; file < 100; ++file) EXPECT_FALSE(box.CheckCancel());
    EXPECT_FALSE(box.owner);
    EXPECT_FALSE(terminal.Finished());

    EXPECT_TRUE(CheckLater());
    EXPECT_FALSE(CheckLater());
    EXPECT_TRUE(terminal.Shows("═ Copying ═"));
    // The two CheckLater calls account for 2 ticks each; a check that slept would push the sum
    // past 4.
    EXPECT_EQ(terminal.clock.Monotonic() - start, 4 * host::kTick);
}

TEST_F(ProgressTest, WidensAroundItsMiddleAsFarAsTheDesktopAllows) {
    box.Open();
    box.SetLine(1, std::string(40, 'x'));
    // The 40 characters need 44 columns with the frame, and (60 - 44) / 2 = 8 gives the left edge.
    EXPECT_EQ(box.GetBounds(), TRect(8, 7, 52, 16));

    box.SetTitle("start" + std::string(195, '-'));
    Play();
    EXPECT_TRUE(terminal.Row(8).starts_with("╔ start")) << terminal.Text();
    EXPECT_TRUE(terminal.Row(8).ends_with("} ╗"));
    EXPECT_EQ(terminal.Find("Stop")->x, 28);

    terminal.Resize({20, 5}).Resize({100, 25});
    Play();
    EXPECT_EQ(box.GetBounds(), TRect(0, 7, 100, 16));
    // The screen grew by 40 columns, so the centred button moves by 20, from 28 to 48.
    EXPECT_EQ(terminal.Find("Stop")->x, 48);
}

TEST_F(ProgressTest, BarsFillFromTheRightForWorkThatMovesLeft) {
    box.Open();
    for (const bool fromRight : {false, true}) {
        box.barsFromRight = fromRight;
        box.SetBar(1, 1, 4, 8);
        Play();
        EXPECT_TRUE(terminal.Shows(fromRight ? "▒▒▒▒▒▒██" : "██▒▒▒▒▒▒")) << terminal.Text();
    }
}

TEST_F(DialogTest, GaugesShowAnyRatio) {
    constexpr std::int64_t kHuge = std::int64_t{1} << 62;
    Add<TPercentGauge>({2, 2, 6, 3}, 0);
    Add<TBarGauge>({7, 2, 11, 3}, 0);
    Show();
    // Each case is total, done, picture. 29 of 100 over four cells is 1.16, so one is filled; 3 of
    // 2 reads 150% while the bar stops at four. For kHuge, done times 100 would overflow 64 bits,
    // and a total of 0 allows no division.
    const std::tuple<std::int64_t, std::int64_t, const char*> cases[] = {
        {0, 5, "0  % ░░░░"}, {kHuge, kHuge / 2, "50 % ▓▓░░"}, {100, 29, "29 % ▓░░░"}, {2, 3, "150% ▓▓▓▓"}};
    for (const auto& [total, done, picture] : cases) {
        Broadcast(&dialog, Cmd::ResetGauge, total);
        Broadcast(&dialog, Cmd::AddToGauge, done);
        Play();
        EXPECT_TRUE(terminal.Shows(picture)) << terminal.Text();
    }
}

}  // namespace
}  // namespace test
