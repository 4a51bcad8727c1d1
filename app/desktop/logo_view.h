#pragma once

#include <random>
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace app {

// Reveals a picture cell by cell, turns it into a second one, and then scrolls the credits.
class TLogoView : public tui::TView {
public:
    explicit TLogoView(const core::TRect& bounds);

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;
    void PeriodicUpdate() override;

private:
    enum class Phase { FirstPicture, SecondPicture, Credits };

    static constexpr int kPictureWidth = 32;
    static constexpr int kPictureHeight = 10;

    // False when the picture is complete already.
    bool RevealCell();
    void ScrollCredits(int lines);
    std::string RowText(int y) const;

    Phase phase_ = Phase::FirstPicture;
    std::string shown_;  // row after row
    bool twoCells_ = false;
    std::minstd_rand random_;
    std::vector<std::string> credits_;
    int scrolled_ = 0;  // how many lines have come in at the bottom
};

// Puts the logo over the text of the About box, if that box is running.
void ShowLogo();

}  // namespace app
