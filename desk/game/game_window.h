#pragma once

#include "app/run/command_prompt.h"
#include "desk/game/falling_blocks.h"
#include "desk/game/high_scores.h"
#include "tui/dialogs/dialog.h"

namespace desk {

class TGameScorePane;

// The well and the falling piece. It falls from the idle work, so it keeps falling while other windows are used.
class TGameBoard : public tui::TView {
public:
    explicit TGameBoard(const core::TRect& bounds);
    ~TGameBoard() override;

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;
    void PeriodicUpdate() override;

    FallingBlocks& Game() { return game_; }
    const HighScores& Scores() const { return scores_; }
    void SetPane(TGameScorePane* pane) { pane_ = pane; }
    void NewGame();
    // Runs one step of the fall now.
    void Fall();

private:
    void GameOver();
    void ShowScores(std::optional<int> highlighted);
    void RunOptions();
    void TogglePause();
    void RedrawAll();

    FallingBlocks game_;
    HighScores scores_;
    TGameScorePane* pane_ = nullptr;
    std::int64_t lastFall_ = 0;
};

// Score, rows, level, the next piece and the best result so far.
class TGameScorePane : public tui::TView {
public:
    TGameScorePane(const core::TRect& bounds, TGameBoard* board);

    void Draw() override;
    tui::Palette GetPalette() const override;

private:
    TGameBoard* board_;
};

// Keys with a character that the game does not use are typed into the command line; other keys it does not use,
// such as the arrows while the game is paused, do nothing.
class TGameWindow : public tui::TDialog, public app::FeedsCommandLine {
public:
    TGameWindow();
    explicit TGameWindow(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void HandleEvent(tui::TEvent& event) override;
    void ReloadTexts() override;
    bool LeavesToCommandLine(host::Key key) const override;

    TGameBoard* Board() const { return board_; }

private:
    void BuildGameControls();

    TGameBoard* board_ = nullptr;
};

// The file of the best results, in the start directory.
std::string HighScoreFile();

void OpenGame();
void RegisterGame();

}  // namespace desk
