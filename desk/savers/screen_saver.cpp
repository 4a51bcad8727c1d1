/*
 * Runs the screen savers as modal views: a blank one, a star field, a wandering spot of the old
 * screen and a bouncing clock. Execute of the base class is the loop for them all. It sleeps for
 * at most TicksToNextStep, looks for a reason to end, and otherwise calls PeriodicUpdate, where
 * the animated savers move and redraw their picture. Their Draw rebuilds the whole picture from
 * the same state, so a repaint at any moment fits in. All random choices come from the generator
 * in the base class.
 */
#include "desk/savers/screen_saver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "app/settings/system_settings.h"
#include "core/screen/screen.h"
#include "host/clock.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/events/mouse.h"
#include "tui/events/wake_up.h"
#include "tui/program/program.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr Attr kBlankAttr = 7;
constexpr std::int64_t kHourSeconds = 3600;

// Tall text modes show every star and a spot of single cells.
int AspectDivisor(TPoint size) { return size.x < 2 * size.y ? 1 : 2; }

std::minstd_rand SeededRandom() {
    return std::minstd_rand(static_cast<std::minstd_rand::result_type>(host::TheClock().Monotonic()));
}

// Gives 0 to below - 1; below must be positive, as it is the divisor.
int Random(std::minstd_rand& random, int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); }

// Floor division, so that a star just left of the screen is outside it.
std::int32_t CellOf(std::int32_t scaled) { return scaled >> 8; }

// Indexed by a star's level, hence one entry more than the brightest level; level 0 is a blank.
constexpr std::array<char, TStarFieldSaver::kBrightest + 1> kStarChars{' ', '\xFA', '\xF9', '\x07', '\x04', '\x0F'};

// The reach of the spot to either side of its centre, in units that Draw multiplies by the aspect
// divisor. A row with left = -1 shows nothing.
struct SpotRow {
    int left;
    int right;
};
constexpr int kSpotTop = -3;
constexpr int kSpotRows = 8;
constexpr int kSpotLevels = 4;
constexpr std::array<std::array<SpotRow, kSpotRows>, kSpotLevels> kSpots{{
    {{{2, 2}, {3, 3}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {3, 3}, {2, 2}}},
    {{{-1, 0}, {2, 1}, {3, 2}, {4, 3}, {4, 3}, {4, 3}, {3, 2}, {2, 1}}},
    {{{-1, 0}, {-1, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 3}, {2, 2}, {1, 1}}},
    {{{-1, 0}, {-1, 0}, {1, 0}, {2, 1}, {3, 2}, {2, 1}, {1, 0}, {-1, 0}}},
}};
constexpr int kFlashlightStepHundredths = 15;
constexpr std::int64_t kFlashlightTicks = 3;
constexpr int kMaxStep = 3;
constexpr int kMaxRun = 19;
constexpr int kRunAttempts = 64;

constexpr Attr kFirstClockColour = 9;
constexpr Attr kLastClockColour = 14;
constexpr Attr kBlinkBit = 0x80;
constexpr int kClockWidth = 5;

// The time as decimal digits, so 12:34:56.78 gives 12345678. Later times of a day compare greater,
// but differences are not durations, because 60 seconds take the room of 100.
std::int64_t TimeOfDay(const host::CalendarTime& now) {
    return now.hour * 1000000LL + now.minute * 10000LL + now.second * 100LL + now.hundredths;
}

std::string TwoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

TScreenSaver::TScreenSaver(const TRect& bounds) : TView(bounds), random_(SeededRandom()) {
    options.Set(Option::Selectable);
    HideCursor();
    HideMouse();
}

TScreenSaver::~TScreenSaver() {
    // The program must not keep a pointer to a saver that is gone; one that points to another view
    // is left alone.
    if (TProgram* program = Application(); program && program->screenSaver.Get() == this) program->screenSaver = {};
    ShowMouse();
}

void TScreenSaver::Draw() { Blank(); }

void TScreenSaver::Blank() { WriteLine(0, 0, size.x, size.y, TDrawBuffer(kBlankAttr)); }

void TScreenSaver::PutCell(int x, int y, char ch, Attr attr) {
    const Cell cell{ch, attr};
    WriteBuf(x, y, 1, 1, std::span<const Cell>(&cell, 1));
}

CommandId TScreenSaver::Execute() {
    // The state is taken after the first sleep, which lets go of the modifiers of the key that started the saver on a
    // terminal that reports no releases.
    std::optional<host::Modifiers> shift;
    TTickTimer hour = NewTimerSecs(kHourSeconds);
    TProgram* program = Application();
    const TPoint screen = program ? program->size : size;
    for (;;) {
        // A step that is already due gives 0 ticks; the floor of 1 keeps the loop from spinning
        // without sleep.
        WakeWithin(std::max<std::int64_t>(1, TicksToNextStep()));
        TEvent event;
        GetEvent(event);
        if (!event.Empty()) return Cmd::Ok;
        if (!shift) shift = ShiftState();
        if (ShiftState() != *shift || (program && program->size != screen)) return Cmd::Ok;
        PeriodicUpdate();
        HideCursor();
        // While the option is off, the timer starts afresh on each pass and cannot expire. Once it
        // is switched on, a full hour has to go by.
        if (!app::GetSystemSettings().shutdown.Has(app::ShutdownOption::IdleExit)) hour = NewTimerSecs(kHourSeconds);
        if (TimerExpired(hour)) return Cmd::Cancel;
    }
}

// The number of stars grows with the width: 80 columns give 2 * 80 - 64 = 96, 32 or fewer give
// none, and 132 or more give 200.
TStarFieldSaver::TStarFieldSaver(const TRect& bounds)
    : TScreenSaver(bounds), stars_(static_cast<std::size_t>(std::clamp(2 * size.x - 64, 0, kMaxStars))) {
    for (Star& star : stars_) StartStar(star);
    speedBias_ = 131 / std::max(1, size.x) * 2;
}

int TStarFieldSaver::ActiveStars() const { return static_cast<int>(stars_.size()) / AspectDivisor(size); }

// The level rises from 1 in the middle to 5 at the edge. On 80 columns an offset of 20 gives 20 *
// 8 / 80 + 1 = 3.
int TStarFieldSaver::LevelOf(std::int32_t offset, int extent) const {
    return std::clamp(std::abs(offset) * 8 / std::max(1, extent) + 1, 0, kBrightest);
}

void TStarFieldSaver::StartStar(Star& star) {
    // Three calls in four leave the star as it is, and PeriodicUpdate tries again at a later step.
    // The stars thus set out one after another and not in a single burst.
    if (Random(random_, 4) != 3) return;
    const int width = std::max(1, size.x);
    star.speed = Random(random_, 3) + width / 44;
    const double angle = Random(random_, 360) * std::numbers::pi / 180;
    star.dx = static_cast<std::int32_t>(std::lround(std::sin(angle) * 256));
    star.dy = static_cast<std::int32_t>(std::lround(std::cos(angle) * 256));
    const int divisor = (131 / width + 1) * (Random(random_, 2) + 1);
    star.x = size.x / 2 * 256 + star.dx * star.speed / divisor;
    star.y = size.y / 2 * 256 + star.dy * star.speed / divisor;
    star.colour = Random(random_, 5) == 0 ? 15 : 7;
    star.level = 0;
    // PeriodicUpdate moves a star by step / 12 of its direction and then raises the step, so it
    // gathers speed: a dx of 256 moves it 213, 234 and then 256, which is one whole column.
    star.step = 10;
    star.timer = {};
}

void TStarFieldSaver::Draw() {
    Blank();
    for (int i = 0; i < ActiveStars(); ++i) {
        const Star& star = stars_[static_cast<std::size_t>(i)];
        const int level = LevelOf(CellOf(star.x) - size.x / 2, size.x);
        PutCell(CellOf(star.x), CellOf(star.y), kStarChars[static_cast<std::size_t>(level)], star.colour);
    }
}

void TStarFieldSaver::PeriodicUpdate() {
    for (int i = 0; i < ActiveStars(); ++i) {
        Star& star = stars_[static_cast<std::size_t>(i)];
        if (!TimerExpired(star.timer)) continue;
        PutCell(CellOf(star.x), CellOf(star.y), ' ', kBlankAttr);
        star.x += star.dx * star.step / 12;
        star.y += star.dy * star.step / 12;
        ++star.step;
        star.level =
            std::max(LevelOf(CellOf(star.x) - size.x / 2, size.x), LevelOf(CellOf(star.y) - size.y / 2, size.y));
        const bool outside =
            CellOf(star.x) < 0 || CellOf(star.x) >= size.x || CellOf(star.y) < 0 || CellOf(star.y) >= size.y;
        // Both directions are 0 only in a star that has never been started, since no angle rounds
        // sine and cosine to 0 together.
        if (outside || (star.dx == 0 && star.dy == 0)) StartStar(star);
        PutCell(CellOf(star.x), CellOf(star.y), kStarChars[static_cast<std::size_t>(star.level)], star.colour);
        // On 80 columns the bias is 2 and the speed at most 3, and 5 * 18 / 100 is 0 ticks. The
        // shortest sleep in Execute then sets the pace.
        star.timer = NewTimer((speedBias_ + star.speed) * 18 / 100);
    }
}

std::int64_t TStarFieldSaver::TicksToNextStep() const {
    std::int64_t soonest = kIdleTicks;
    for (int i = 0; i < ActiveStars(); ++i) {
        soonest = std::min(soonest, RemainingTicks(stars_[static_cast<std::size_t>(i)].timer));
    }
    return soonest;
}

TFlashlightSaver::TFlashlightSaver(const TRect& bounds) : TScreenSaver(bounds) {
    // The copy has to be taken before the first Draw, which covers the screen. Its own size is
    // kept with it, because Draw finds a cell at y * width + x.
    const std::span<const Cell> screen = ScreenBuffer();
    savedScreen_.assign(screen.begin(), screen.end());
    savedSize_ = {ScreenWidth(), ScreenHeight()};
    PlaceSpot(size.x / 2, size.y / 2);
}

void TFlashlightSaver::PlaceSpot(int x, int y) {
    centreX_ = std::clamp(x, 0, std::max(0, size.x - 1));
    centreY_ = std::clamp(y, 0, std::max(0, size.y - 1));
    // The spot shrinks away from the middle: on 80 columns an offset of 20 gives level 20 * 6 / 80
    // + 1 = 2, and 40 gives 4. The axis with the higher level decides.
    const auto level = [](std::int32_t offset, int extent) { return std::abs(offset) * 6 / std::max(1, extent) + 1; };
    spotLevel_ = std::clamp(std::max(level(centreX_ - size.x / 2, size.x), level(centreY_ - size.y / 2, size.y)), 1,
                            kSpotLevels);
}

void TFlashlightSaver::Draw() {
    const int divisor = AspectDivisor(size);
    const auto& shape = kSpots[static_cast<std::size_t>(spotLevel_ - 1)];
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line(kBlankAttr);
        const int offset = y - centreY_;
        if (offset >= kSpotTop && offset < kSpotTop + kSpotRows && y < savedSize_.y) {
            const SpotRow row = shape[static_cast<std::size_t>(offset - kSpotTop)];
            const int from = std::max(0, centreX_ - row.left * divisor + 1);
            // The right end is counted from the left edge before clipping, so a spot at the border
            // is cut and not shifted. With centre 3, reach 4 on both sides and divisor 2, the row
            // would start at -4 and ends before 12, which shows columns 0 to 11.
            const int to =
                std::min({centreX_ - row.left * divisor + 1 + (row.left + row.right) * divisor, size.x, savedSize_.x});
            for (int x = from; row.left >= 0 && x < to; ++x) {
                line[x] = savedScreen_[static_cast<std::size_t>(y * savedSize_.x + x)];
            }
        }
        WriteLine(y, line);
    }
}

bool TFlashlightSaver::InsideAfterStep() const {
    const std::int32_t x = centreX_ + stepX_;
    const std::int32_t y = centreY_ + stepY_;
    // The border cells count as outside, so on 80 columns the centre stays within 1 to 78.
    return x > 0 && x < size.x - 1 && y > 0 && y < size.y - 1;
}

void TFlashlightSaver::ChooseRun() {
    // A screen too small to hold any step keeps the spot still.
    for (int attempt = 0; attempt < kRunAttempts; ++attempt) {
        stepX_ = Random(random_, 2 * kMaxStep + 1) - kMaxStep;
        stepY_ = Random(random_, 2 * kMaxStep + 1) - kMaxStep;
        // A run of 0 still makes one step, because PeriodicUpdate moves the spot before it looks
        // at the count again.
        stepsLeft_ = Random(random_, kMaxRun + 1);
        if (InsideAfterStep()) return;
    }
    stepX_ = stepY_ = 0;
}

void TFlashlightSaver::PeriodicUpdate() {
    const host::CalendarTime now = host::LocalNow();
    const std::int64_t time = TimeOfDay(now);
    // The day is compared too, since after midnight the time is far below nextTime_ and the spot
    // would stand still until late evening.
    if (now.day == lastDay_ && time < nextTime_) return;
    lastDay_ = now.day;
    if (stepsLeft_ <= 0) ChooseRun();
    PlaceSpot(centreX_ + stepX_, centreY_ + stepY_);
    --stepsLeft_;
    DrawView();
    nextTime_ = time + kFlashlightStepHundredths;
    // Ending the run here makes the next update choose a new direction before the spot would reach
    // the border.
    if (!InsideAfterStep()) stepsLeft_ = 0;
    HideMouse();
}

std::int64_t TFlashlightSaver::TicksToNextStep() const { return kFlashlightTicks; }

TBouncingClockSaver::TBouncingClockSaver(const TRect& bounds) : TScreenSaver(bounds) {
    clockX_ = std::max(0, size.x / 2 - 3);
    clockY_ = size.y / 2;
    // The run must be chosen before the first update, which uses its steps. That update also fills
    // in the time, so that the first Draw has a clock to show.
    ChooseRun();
    SetBlinking(true);
    PeriodicUpdate();
}

TBouncingClockSaver::~TBouncingClockSaver() { SetBlinking(Screen().blinking); }

void TBouncingClockSaver::ChooseRun() {
    stepX_ = 1 - Random(random_, 3);
    stepY_ = 1 - Random(random_, 3);
    stepsLeft_ = Random(random_, 10) + 3;
}

void TBouncingClockSaver::DrawClock(Attr colour) {
    const std::string hours = TwoDigits(hour_);
    const std::string minutes = TwoDigits(minute_);
    // The blank attribute stands for erasing and is not among the clock's colours, 9 to 14.
    const bool blank = colour == kBlankAttr;
    PutCell(clockX_, clockY_, blank ? ' ' : hours[0], colour);
    PutCell(clockX_ + 1, clockY_, blank ? ' ' : hours[1], colour);
    PutCell(clockX_ + 2, clockY_, blank ? ' ' : ':', blank ? colour : static_cast<Attr>(colour | kBlinkBit));
    PutCell(clockX_ + 3, clockY_, blank ? ' ' : minutes[0], colour);
    PutCell(clockX_ + 4, clockY_, blank ? ' ' : minutes[1], colour);
}

void TBouncingClockSaver::Draw() {
    Blank();
    if (hour_ >= 0) DrawClock(colour_);
}

void TBouncingClockSaver::PeriodicUpdate() {
    const host::CalendarTime now = host::LocalNow();
    const bool newSecond = now.hour != hour_ || now.minute != minute_ || now.second != second_;
    // Within a second the clock moves only at hundredths 7, 15, 23 and so on to 95, and once for
    // each reading. A new second moves it in any case.
    if (!newSecond && (now.hundredths == hundredths_ || now.hundredths % 8 != 7)) return;
    // The old digits are wiped while clockX_ and clockY_ still hold their place.
    if (hour_ >= 0) DrawClock(kBlankAttr);
    hour_ = now.hour;
    minute_ = now.minute;
    second_ = now.second;
    hundredths_ = now.hundredths;
    // One column stays free at the right: on 80 columns the clock starts at 74 at most and ends at
    // 78.
    clockX_ = std::clamp(clockX_ + stepX_, 0, std::max(0, size.x - kClockWidth - 1));
    clockY_ = std::clamp(clockY_ + stepY_, 0, std::max(0, size.y - 1));
    if (--stepsLeft_ <= 0) {
        ChooseRun();
        colour_ = colour_ >= kLastClockColour ? kFirstClockColour : static_cast<Attr>(colour_ + 1);
    }
    DrawClock(colour_);
    HideMouse();
}

}  // namespace desk
