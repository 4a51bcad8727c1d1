/*
 * Replaces the global clock by one that moves only through Advance, and counts the reads between
 * moves to catch loops that never wait.
 */
#include "tests/support/host/scripted_clock.h"

#include <stdexcept>

namespace test {
namespace {

constexpr int kMostReadsOfOneMoment = 20'000'000;

}  // namespace

ScriptedClock::ScriptedClock() : previous_(host::SubstituteClock(this)) { SetLocalTime({2024, 3, 15, 12}); }

ScriptedClock::~ScriptedClock() { host::SubstituteClock(previous_); }

void ScriptedClock::Advance(host::Duration duration) {
    if (duration <= 0) return;
    now_ += duration;
    readsOfNow_ = 0;
}

void ScriptedClock::SetLocalTime(const host::CalendarTime& time) {
    // Only the offset changes, so that offset plus now_ gives the wanted time; the monotonic time
    // does not jump, and 50 hundredths add half a second.
    epochOffset_ = host::ToUnixSeconds(time) * host::kSecond + time.hundredths * host::kSecond / 100 - now_;
}

host::Duration ScriptedClock::Monotonic() {
    if (++readsOfNow_ > kMostReadsOfOneMoment) {
        readsOfNow_ = 0;
        throw std::runtime_error("The program spins: it polls or reads the clock without ever waiting.");
    }
    return now_;
}

}  // namespace test
