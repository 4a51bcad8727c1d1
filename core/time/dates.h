#pragma once

#include <cstdint>

#include "host/clock.h"

namespace core {

// A DOS file time. From the top bit down: years since 1980 (7 bits), month (4), day (5), hour (5), minute (6) and
// half the seconds (5). Such values order as the moments do.
using PackedTime = std::uint32_t;

// A moment outside 1980 to 2107 becomes the nearest one that fits.
PackedTime PackTime(const host::CalendarTime& time);
host::CalendarTime UnpackTime(PackedTime packed);

// For the Unix times of archives. They are taken as they stand, in no time zone, and their seconds are made even.
host::CalendarTime UnixToDateTime(std::int64_t unixSeconds);
PackedTime UnixToPackedTime(std::int64_t unixSeconds);

struct HourMinuteSecond {
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const HourMinuteSecond&) const = default;
};

// All zero for a negative count.
HourMinuteSecond SecondsToHMS(std::int64_t seconds);

// Hundredths of a second since midnight; the stamp adds whole days for the day of the month.
std::int32_t GetTimeHundredths();
std::int32_t GetTimeStampHundredths();

}  // namespace core
