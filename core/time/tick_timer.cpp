/*
 * Keeps a timer as two tick readings and compares them with the clock when asked, so nothing runs
 * in between.
 */
#include "core/time/tick_timer.h"

#include <algorithm>

#include "host/clock.h"

namespace core {

TTickTimer NewTimer(std::int64_t ticks) {
    const std::int64_t now = host::Ticks();
    return {now, now + std::min(ticks, kTicksPerDay)};
}

TTickTimer NewTimerSecs(std::int64_t seconds) { return NewTimer(SecsToTicks(seconds)); }

bool TimerExpired(const TTickTimer& timer) { return RemainingTicks(timer) == 0; }

std::int64_t RemainingTicks(const TTickTimer& timer) {
    // The extra tick makes up for a start late in the current tick. A timer of 0 ticks therefore
    // still waits for the next one.
    return std::max<std::int64_t>(timer.end + 1 - host::Ticks(), 0);
}

std::int64_t ElapsedTicks(const TTickTimer& timer) { return host::Ticks() - timer.start; }

std::int64_t ElapsedSecs(const TTickTimer& timer) { return TicksToSecs(ElapsedTicks(timer)); }

void DelayTicks(std::int64_t ticks) {
    if (ticks > 0) host::TheClock().Sleep(host::TimeUntilTick(NewTimer(ticks).end + 1));
}

}  // namespace core
