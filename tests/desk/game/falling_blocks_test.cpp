/*
 * Tests the rules of the falling-blocks game without a screen, and the high-score file. Most tests
 * set options, call Reset to apply them, fill rows of the well by hand, then let a piece land and
 * compare score, lines or level. Filling rows fixes where a piece lands, whatever its kind. Stored
 * games and score files are damaged on purpose to show that they are refused whole.
 */
#include "desk/game/falling_blocks.h"

#include <gtest/gtest.h>

#include "desk/game/high_scores.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

// Fills a row of the well but for some columns.
void FillRow(FallingBlocks& game, int row, std::initializer_list<int> gaps = {}) {
    // Columns count from 1 while rows count from 0 at the top. A gap is left as it is, not
    // cleared.
    for (int column = 1; column <= FallingBlocks::kWidth; ++column) {
        if (std::find(gaps.begin(), gaps.end(), column) == gaps.end()) game.Put(row, column, 9);
    }
}

int LandNow(FallingBlocks& game) {
    const std::int32_t before = game.Score();
    // Drop takes the piece down, but it is the following Step that lands it and counts the points
    // and the full rows.
    game.Drop();
    EXPECT_NE(game.Step(), FallingBlocks::Landing::None);
    return game.Score() - before;
}

TEST(FallingBlocks, ALandingScoresByItsHeightTheLevelAndTheNextPieceShown) {
    for (const auto& [showNext, points] : {std::pair{true, 30}, {false, 44}}) {
        FallingBlocks game;
        game.SetOptions(1, false, showNext);
        game.Reset();
        // The gap in column 1 keeps these rows from being full, so none is removed and the score
        // is that of the landing alone.
        for (int row = 1; row < FallingBlocks::kDepth; ++row) FillRow(game, row, {1});
        // Whatever falls now lands at once, at row 0.
        game.Step();
        EXPECT_EQ(game.Score(), points) << showNext;
    }
}

TEST(FallingBlocks, RemovedRowsScoreAndRaiseTheLevel) {
    FallingBlocks game(7);
    game.SetOptions(3, false, false);
    game.Reset();
    // Two full rows below a gap that the piece cannot reach: each removal counts.
    FillRow(game, 17);
    FillRow(game, 18);
    // The gap keeps this row from being full while it still holds the piece up, so exactly the two
    // rows below it are removed.
    FillRow(game, 16, {12});
    const int points = LandNow(game);
    EXPECT_EQ(game.LastRemoved(), 2);
    EXPECT_EQ(game.Lines(), 2);
    // The rows give 60 + 60 = 120. The landing adds points of its own, which depend on the piece,
    // so this is a lower bound.
    EXPECT_GE(points, (19 + 0 - 17) * 30 + (19 + 1 - 18) * 30);
}

TEST(FallingBlocks, ARotationThatWouldHitAWallLeavesThePiece) {
    FallingBlocks game(3);
    game.SetOptions(1, true, false);
    game.Reset();
    while (game.Kind() != 2) game.Reset();  // the bar of four, upright
    // The rotation in the open is tried on a copy, so the game itself still has the upright bar
    // for the wall.
    FallingBlocks open = game;
    EXPECT_TRUE(open.Rotate());
    EXPECT_EQ(open.Falling().cells[0].row, 3);

    // Move returns false at the wall, which ends the loop with the piece touching it.
    while (game.Move(-1, 0)) {
    }
    const FallingBlocks::Piece before = game.Falling();
    EXPECT_FALSE(game.Rotate());
    // A refused rotation must leave every cell in place, not just return false.
    for (int i = 0; i < before.count; ++i) {
        EXPECT_EQ(game.Falling().cells[static_cast<std::size_t>(i)].row, before.cells[static_cast<std::size_t>(i)].row);
        EXPECT_EQ(game.Falling().cells[static_cast<std::size_t>(i)].column,
                  before.cells[static_cast<std::size_t>(i)].column);
    }
}

TEST(FallingBlocks, TheGameEndsWhenTheNextPieceCannotEnterAndPauseStops) {
    FallingBlocks game;
    // The gap moves from column 1 to 12 and begins again, so no row is full and nothing is
    // removed. With row 0 filled as well, the next piece has no room.
    for (int row = 0; row < FallingBlocks::kDepth; ++row) FillRow(game, row, {row % 12 + 1});
    EXPECT_EQ(game.Step(), FallingBlocks::Landing::GameOver);
    EXPECT_TRUE(game.stopped);
    EXPECT_FALSE(game.Move(-1, 0));
    // After the end, Step does nothing and reports no landing.
    EXPECT_EQ(game.Step(), FallingBlocks::Landing::None);
}

TEST(FallingBlocks, AStoredGameThatCannotBeOneIsRefused) {
    FallingBlocks game;
    FallingBlocks::Snapshot bad = game.Save();
    bad.kind = 40;
    EXPECT_FALSE(game.Restore(bad));
    // A fresh snapshot is taken for each damage, so one wrong value at a time causes the refusal.
    // The last check shows that an unaltered snapshot is accepted.
    bad = game.Save();
    bad.cells[0].row = 9;
    EXPECT_FALSE(game.Restore(bad));
    bad = game.Save();
    bad.level = 0;
    EXPECT_FALSE(game.Restore(bad));
    EXPECT_TRUE(game.Restore(game.Save()));
}

TEST(FallingBlocks, LevelsRiseWithTheRowsCleared) {
    // Starting at level 3, the 31st row gives level 4 and the 50th level 5.
    for (const auto& [rows, level] : {std::pair{30, 3}, {31, 4}, {49, 4}, {50, 5}}) {
        FallingBlocks game(5);
        game.SetOptions(3, false, false);
        game.Reset();
        FallingBlocks::Snapshot state = game.Save();
        // The count starts one row short, so the single full row below brings it to the wanted
        // number. The level is then worked out by the game itself, not taken from the snapshot.
        state.lines = rows - 1;
        ASSERT_TRUE(game.Restore(state));
        FillRow(game, 18);
        game.Drop();
        game.Step();
        EXPECT_EQ(game.Lines(), rows);
        EXPECT_EQ(game.Level(), level) << rows;
    }
}

class GameScores : public test::AppTest {};

TEST_F(GameScores, AScoreSurvivesARestartAndAScrambledFileDoesNoHarm) {
    const std::string path = "Z:\\qv.tet";
    HighScores scores = HighScores::Load(path, "Nobody");
    EXPECT_EQ(scores.At(false, 0).name, "Nobody");
    ASSERT_EQ(scores.PlaceFor(false, 500), 0);
    scores.Insert(false, 0, {"Ann", 2, 4, 500});
    scores.Insert(false, 0, {std::string(40, 'B'), 1, 3, 900});
    // Both entries stay ahead of a new 500: 900 is higher, and Ann's equal score came first.
    EXPECT_EQ(scores.PlaceFor(false, 500), 2);
    ASSERT_TRUE(scores.Save(path));

    const HighScores again = HighScores::Load(path, "Nobody");
    // Names are cut to 30 characters.
    EXPECT_EQ(again.At(false, 0).name, std::string(30, 'B'));
    EXPECT_EQ(again.At(false, 1).name, "Ann");
    EXPECT_EQ(again.At(false, 1).endLevel, 4);
    // The two tables are separate: scores entered under false leave the one under true at its
    // defaults.
    EXPECT_EQ(again.At(true, 0).score, 0);

    // Each damage is refused, and the defaults take the file's place.
    for (const std::size_t at : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{36}}) {
        auto bytes = HighScores(std::string("x")).Stored();
        bytes[at] = 0xFF;
        EXPECT_FALSE(HighScores::FromStored(bytes)) << at;
    }
    // The noise has the right length, so it must be refused for its contents.
    std::vector<std::uint8_t> noise(HighScores::kFileSize, 0xA5);
    WriteOwnFile("noise.tet", std::string(noise.begin(), noise.end()));
    EXPECT_EQ(HighScores::Load("Z:\\noise.tet", "Nobody").At(true, 9).name, "Nobody");
    // Nothing is written under this name here, and loading it gives the defaults as well.
    EXPECT_EQ(HighScores::Load("Z:\\short.tet", "Nobody").At(false, 0).score, 0);
}

}  // namespace
}  // namespace desk
