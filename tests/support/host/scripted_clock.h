#pragma once

#include "host/clock.h"

namespace test {

// Stands in for the machine's clock while it lives. Time passes only when the test says so or the program sleeps. It
// starts on Friday, 15 March 2024, at 12:00:00 local time. A loop that keeps reading it without sleeping fails the
// test.
class ScriptedClock final : public host::Clock {
public:
    ScriptedClock();
    ~ScriptedClock() override;
    ScriptedClock(const ScriptedClock&) = delete;

    void Advance(host::Duration duration);
    void AdvanceTicks(std::int64_t ticks) { Advance(ticks * host::kTick); }
    void SetLocalTime(const host::CalendarTime& time);

    host::Duration Monotonic() override;
    host::Duration SinceEpoch() override { return epochOffset_ + Monotonic(); }
    void Sleep(host::Duration duration) override { Advance(duration); }

private:
    host::Clock* previous_;
    host::Duration now_ = 100'000 * host::kTick;
    host::Duration epochOffset_ = 0;
    int readsOfNow_ = 0;
};

}  // namespace test
