#pragma once

#include <cstdint>

namespace host {

// A length of time in microseconds.
using Duration = std::int64_t;

inline constexpr Duration kMillisecond = 1'000;
inline constexpr Duration kSecond = 1'000'000;
inline constexpr Duration kTick = 54'925;  // Of the PC's timer: 18.2065 a second.

// The source of all time.
class Clock {
public:
    virtual ~Clock() = default;

    // Since some moment in the past. It never goes back, and setting the date does not move it.
    virtual Duration Monotonic() = 0;
    // Since 1 January 1970, 00:00 UTC.
    virtual Duration SinceEpoch() = 0;
    // The screen is not brought up to date first; Terminal::Pause does that.
    virtual void Sleep(Duration duration) = 0;
};

// The machine's clock, or the one that stands in for it.
Clock& TheClock();

// Makes another clock stand in, or none with null. Returns the one that stood in before.
Clock* SubstituteClock(Clock* clock);
// Whether the time is the machine's own, which waits on descriptors keep.
bool MachineClockRuns();

// The tick counter. It does not wrap at midnight.
inline std::int64_t Ticks() { return TheClock().Monotonic() / kTick; }

// How long it is until the tick counter reaches that value; 0 once it has.
inline Duration TimeUntilTick(std::int64_t tick) {
    const Duration left = tick * kTick - TheClock().Monotonic();
    return left > 0 ? left : 0;
}

// A moment as the calendar and the clock on the wall tell it.
struct CalendarTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    int weekday = 0;  // 0 is Sunday. Only ever a result.

    bool operator==(const CalendarTime&) const = default;
};

// These three use the local time zone.
CalendarTime LocalNow();
CalendarTime ToLocalTime(std::int64_t unixSeconds);
std::int64_t ToUnixSeconds(const CalendarTime& local);

}  // namespace host
