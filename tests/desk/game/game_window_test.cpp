#include "desk/game/game_window.h"

#include "app/history/histories.h"
#include "app/run/command_line.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

class Game : public test::AppTest {
protected:
    TGameBoard& Board() { return *desktop.Find<TGameWindow>()->Board(); }

    void FillWell() {
        for (int row = 0; row < FallingBlocks::kDepth; ++row) {
            for (int column = 1; column <= FallingBlocks::kWidth; ++column) {
                if (column != row % 12 + 1) Board().Game().Put(row, column, 9);
            }
        }
    }
};

TEST_F(Game, AGameOverStoresTheScoreUnderTheNameGiven) {
    OpenGame();
    Board().Game().Drop();
    FillWell();
    terminal.WaitFor("Game over").Press("Enter").WaitFor("Your name").Type("Zed").Press("Enter");
    terminal.WaitFor("Zed").Press("Enter");
    Board().Fall();
    const std::int32_t score = Board().Game().Score();
    EXPECT_GT(score, 0);
    Restart();
    const HighScores stored = HighScores::Load(HighScoreFile(), "Nobody");
    EXPECT_EQ(stored.At(false, 0).name, "Zed");
    EXPECT_EQ(stored.At(false, 0).score, score);

    // Pause does nothing after the game is over; a new game plays again.
    Press("Alt+U");
    EXPECT_TRUE(Board().Game().stopped);
    Press("Alt+N");
    EXPECT_FALSE(Board().Game().stopped);
}

// A name is what was typed: a tilde in it is a letter, not a colour switch in the box of the best result.
TEST_F(Game, TheBestResultShowsTheNameAsItWasTyped) {
    OpenGame();
    Board().Game().Drop();
    FillWell();
    terminal.WaitFor("Game over").Press("Enter").WaitFor("Your name").Type("Z~e~d").Press("Enter");
    terminal.WaitFor("Z~e~d").Press("Enter");
    Board().Fall();
    EXPECT_TRUE(terminal.Shows("Name: Z~e~d")) << terminal.Text();
}

TEST_F(Game, PiecesFallWhileTheProgramSleepsAndKeysMoveThem) {
    OpenGame();
    const int row = Board().Game().Row();
    terminal.Idle(3 * host::kSecond);
    Play();
    EXPECT_GT(Board().Game().Row(), row);
    const int column = Board().Game().Column();
    Press("Left");
    EXPECT_EQ(Board().Game().Column(), column - 1);
    Press("Alt+U");
    const int paused = Board().Game().Row();
    terminal.Idle(3 * host::kSecond);
    Play();
    EXPECT_EQ(Board().Game().Row(), paused);
    Press("Esc");
    EXPECT_FALSE(desktop.Find<TGameWindow>());
}

TEST_F(Game, LettersGoToTheCommandLineAndArrowsWhilePausedDoNothing) {
    app::AddCommandHistory("earlier");
    auto* line = program.Insert(std::make_unique<app::TCommandLine>(core::TRect(0, 23, 80, 24)));
    OpenGame();
    // The letters of the buttons stay theirs.
    Type("cd");
    EXPECT_EQ(line->Line(), "cd");

    Press("Alt+U");
    ASSERT_TRUE(Board().Game().stopped);
    const int column = Board().Game().Column();
    Type("x");
    Press("Up Left Right Down Home End");
    EXPECT_EQ(line->Line(), "cdx");
    EXPECT_EQ(Board().Game().Column(), column);
}

}  // namespace
}  // namespace desk
