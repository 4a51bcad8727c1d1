#pragma once

#include <cstdint>

// Time-outs in ticks of the PC's timer, about 18.2 a second. They come from the host's monotonic clock, so neither
// midnight nor a change of the date disturbs them.

namespace core {

constexpr std::int64_t kTicksPerDay = 0x1800B0;

constexpr std::int64_t SecsToTicks(std::int64_t seconds) { return seconds * 1675 / 92; }
constexpr std::int64_t TicksToSecs(std::int64_t ticks) { return (ticks + 9) * 92 / 1675; }

// A timer that was never set counts as expired.
struct TTickTimer {
    std::int64_t start = 0;
    std::int64_t end = -1;
};

// A timer that starts now and runs for at most a day.
[[nodiscard]] TTickTimer NewTimer(std::int64_t ticks);
[[nodiscard]] TTickTimer NewTimerSecs(std::int64_t seconds);

// True from the first tick after the timer's end.
bool TimerExpired(const TTickTimer& timer);
// How many more ticks must pass until then: the time that an idle program may sleep.
std::int64_t RemainingTicks(const TTickTimer& timer);
std::int64_t ElapsedTicks(const TTickTimer& timer);
std::int64_t ElapsedSecs(const TTickTimer& timer);

// Sleeps.
void DelayTicks(std::int64_t ticks);

}  // namespace core
