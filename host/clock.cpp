/*
 * Reads the host's clocks in microseconds and converts moments to local calendar time and back.
 * LocalNow and the tick functions ask TheClock, so a clock installed with SubstituteClock moves
 * them together. A single pointer holds that substitute, and null selects the machine's clock.
 */
#include "host/clock.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

namespace host {
namespace {

constexpr int kNanosecondsPerMicrosecond = 1000;
constexpr int kFirstTmYear = 1900;

class MachineClock final : public Clock {
public:
    Duration Monotonic() override { return Read(CLOCK_MONOTONIC); }
    Duration SinceEpoch() override { return Read(CLOCK_REALTIME); }

    void Sleep(Duration duration) override {
        if (duration <= 0) return;
        // 1'500'000 microseconds become 1 second and 500'000'000 nanoseconds. nanosleep writes
        // what is left back into the same variable, so a signal neither shortens the sleep nor
        // starts it over.
        timespec left{duration / kSecond, duration % kSecond * kNanosecondsPerMicrosecond};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) continue;
    }

private:
    static Duration Read(clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return now.tv_sec * kSecond + now.tv_nsec / kNanosecondsPerMicrosecond;
    }
};

// Initialized at compile time, so that other static initializers may already ask for the time.
constinit MachineClock machineClock;
Clock* substitute = nullptr;

}  // namespace

Clock& TheClock() { return substitute ? *substitute : machineClock; }

Clock* SubstituteClock(Clock* clock) { return std::exchange(substitute, clock); }

bool MachineClockRuns() { return substitute == nullptr; }

CalendarTime LocalNow() {
    const Duration now = TheClock().SinceEpoch();
    CalendarTime local = ToLocalTime(now / kSecond);
    // Multiplies before it divides: 250'000 microseconds into the second give 25.
    local.hundredths = static_cast<int>(now % kSecond * 100 / kSecond);
    return local;
}

CalendarTime ToLocalTime(std::int64_t unixSeconds) {
    // A file may bear any 64-bit time, but the year must fit an int.
    constexpr std::int64_t kFarthest = std::int64_t{1} << 50;
    // 2^50 seconds are about 35 million years.
    const std::time_t seconds = std::clamp(unixSeconds, -kFarthest, kFarthest);
    std::tm t{};
    localtime_r(&seconds, &t);
    return {t.tm_year + kFirstTmYear, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0, t.tm_wday};
}

std::int64_t ToUnixSeconds(const CalendarTime& local) {
    // The -1 lets mktime work out whether daylight saving time applies.
    std::tm t{.tm_sec = local.second,
              .tm_min = local.minute,
              .tm_hour = local.hour,
              .tm_mday = local.day,
              .tm_mon = local.month - 1,
              .tm_year = local.year - kFirstTmYear,
              .tm_isdst = -1};
    return std::mktime(&t);
}

}  // namespace host
