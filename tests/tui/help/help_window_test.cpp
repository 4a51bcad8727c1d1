/*
 * Drives the help window with keys, double clicks and direct calls over a small compiled help
 * file, checking which topic is current and what the screen shows. Following a link or switching
 * topics adds to a history that going back unwinds. The window is tested both on the desktop,
 * where closing it ends its life, and as a modal view owned by the test.
 */
#include "tui/help/help_window.h"

#include "core/streams/memory_stream.h"
#include "resources/tui/commands.h"
#include "tests/support/tui/tui_test.h"
#include "tools/resc/compiler.h"
#include "tui/help/help_viewer.h"

namespace tui {
namespace {

// These must match the topic numbers in the source text below.
constexpr HelpId kStart{10}, kApples{11}, kPears{12}, kContents{2};

std::unique_ptr<THelpFile> SampleFile() {
    std::string source = "help Start 10 \"Start\"\n    First `marked` {Apples},\n\n";
    // Forty lines push the last link out of a window 20 rows high, so reaching it has to scroll.
    for (int line = 0; line < 40; ++line) source += "        line " + std::to_string(line) + "\n";
    source += R"(    and last {ripe pears|Pears}.
help Apples 11 "Apples"
    Round.
help Pears 12 "Pears"
    Long.
help Contents 2 "Everything"
    Here.)";
    const std::string bytes = resc::Compile({{"resources/a.res", source}}).files.at("HLP");
    return std::make_unique<THelpFile>(
        std::make_unique<core::TMemoryStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

using HelpWindow = test::TuiTest;

TEST_F(HelpWindow, FollowsLinksByKeysAndComesBackToTheSamePlace) {
    const ViewRef<THelpWindow> window = Open<THelpWindow>(SampleFile(), kStart);
    EXPECT_EQ(window->size, (core::TPoint{72, 20}));
    // No link is chosen yet and there is no history, so neither key may change the topic.
    Press("Enter Alt+F1");
    EXPECT_EQ(window->Context(), kStart);

    Press("Tab Tab");
    const std::string scrolled = terminal.Text();
    EXPECT_TRUE(terminal.Shows("and last ripe pears."));
    Press("Enter");
    EXPECT_TRUE(terminal.Shows("Long."));
    Press("Alt+F1");
    // The whole screen is compared, which covers the scroll position and the chosen link as well
    // as the topic.
    EXPECT_EQ(terminal.Text(), scrolled);

    Press("Tab Shift+Tab Shift+Tab Left Enter");
    EXPECT_EQ(window->Context(), kApples);
    Press("Shift+F1");
    EXPECT_EQ(window->Context(), kContents);
    Press("Esc");
    EXPECT_FALSE(window);
}

TEST_F(HelpWindow, FollowsADoubleClick) {
    const THelpWindow* window = Open<THelpWindow>(SampleFile(), kStart);
    Play();
    const auto marked = *terminal.Find("marked");
    terminal.DoubleClick(marked.x + 1, marked.y).Then([&] { EXPECT_EQ(window->Context(), kStart); });
    // "marked" has six letters and a blank follows, so Apples starts at +7 and +9 falls inside it.
    terminal.DoubleClick(marked.x + 9, marked.y);
    Play();
    EXPECT_EQ(window->Context(), kApples);
}

TEST_F(HelpWindow, ForgetsTheOldestTopicsOfALongWalk) {
    THelpWindow* window = Open<THelpWindow>(SampleFile(), kStart);
    window->SwitchToTopic(kApples);
    // Start, Apples and kMaxHistory - 1 visits to Pears are one more than the limit, so Start is
    // forgotten and Apples is the oldest left.
    for (std::size_t i = 1; i < THelpViewer::kMaxHistory; ++i) window->SwitchToTopic(kPears);
    for (int i = 0; i < 300; ++i) window->GoBack();
    EXPECT_EQ(window->Context(), kApples);
}

TEST_F(HelpWindow, EndsWithEscWhenModalAndSurvivesATinyScreen) {
    THelpWindow window(SampleFile(), kStart);
    terminal.Resize({40, 12}).Press("Tab").Resize({80, 25}).WaitFor("First marked Apples").Press("Esc");
    EXPECT_EQ(program.ExecView(window), Cmd::Close);
}

}  // namespace
}  // namespace tui
