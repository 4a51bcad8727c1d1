#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/time/tick_timer.h"
#include "tui/views/view.h"

namespace desk {

// The blank saver, and the loop of them all: it runs until an event, a change of the shift keys or of the screen's
// size, and ends with `Cmd::Cancel` after an hour without input while the idle program is enabled, else `Cmd::Ok`.
class TScreenSaver : public tui::TView {
public:
    explicit TScreenSaver(const core::TRect& bounds);
    ~TScreenSaver() override;

    tui::CommandId Execute() override;
    void Draw() override;

    // The ticks until the next step, for which the loop sleeps.
    virtual std::int64_t TicksToNextStep() const { return kIdleTicks; }

protected:
    static constexpr std::int64_t kIdleTicks = 18;

    void PutCell(int x, int y, char ch, tui::Attr attr);
    void Blank();

    std::minstd_rand random_;
};

// Stars that fly out from the middle of the screen, faster and brighter towards its edges.
class TStarFieldSaver : public TScreenSaver {
public:
    static constexpr int kMaxStars = 200;
    static constexpr int kBrightest = 5;

    struct Star {
        std::int32_t x = 0;  // column and row × 256
        std::int32_t y = 0;
        std::int32_t dx = 0;  // direction × 256
        std::int32_t dy = 0;
        int speed = 0;
        int level = 0;
        int step = 0;
        tui::Attr colour = 0;
        core::TTickTimer timer;
    };

    explicit TStarFieldSaver(const core::TRect& bounds);

    void Draw() override;
    void PeriodicUpdate() override;
    std::int64_t TicksToNextStep() const override;

    // The stars in use: all of them on a screen at least half as high as it is wide, else half of them.
    int ActiveStars() const;
    const std::vector<Star>& Stars() const { return stars_; }

private:
    void StartStar(Star& star);
    int LevelOf(std::int32_t offset, int extent) const;

    std::vector<Star> stars_;
    int speedBias_ = 0;
};

// A spot that wanders over the screen and shows what was on it.
class TFlashlightSaver : public TScreenSaver {
public:
    explicit TFlashlightSaver(const core::TRect& bounds);

    void Draw() override;
    void PeriodicUpdate() override;
    std::int64_t TicksToNextStep() const override;

    core::TPoint Centre() const { return {centreX_, centreY_}; }
    int SpotLevel() const { return spotLevel_; }
    void PlaceSpot(int x, int y);

private:
    bool InsideAfterStep() const;
    void ChooseRun();

    std::int32_t centreX_ = 0;
    std::int32_t centreY_ = 0;
    int spotLevel_ = 4;
    std::vector<host::Cell> savedScreen_;
    core::TPoint savedSize_;
    std::int64_t nextTime_ = 0;
    int lastDay_ = 0;
    int stepX_ = 0;
    int stepY_ = 0;
    int stepsLeft_ = 0;
};

// A clock that wanders over the screen with a blinking colon, changing colour at each turn.
class TBouncingClockSaver : public TScreenSaver {
public:
    explicit TBouncingClockSaver(const core::TRect& bounds);
    ~TBouncingClockSaver() override;

    void Draw() override;
    void PeriodicUpdate() override;
    std::int64_t TicksToNextStep() const override { return 2; }

    core::TPoint Place() const { return {clockX_, clockY_}; }
    tui::Attr Colour() const { return colour_; }

private:
    void ChooseRun();
    void DrawClock(tui::Attr colour);

    int clockX_ = 0;
    int clockY_ = 0;
    int stepX_ = 0;
    int stepY_ = 0;
    int stepsLeft_ = 0;
    tui::Attr colour_ = 9;
    int hour_ = -1;
    int minute_ = -1;
    int second_ = -1;
    int hundredths_ = -1;
};

}  // namespace desk
