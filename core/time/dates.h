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

// A Unix time as it stands, in no time zone, with its seconds made even.
host::CalendarTime UnixToDateTime(std::int64_t unixSeconds);
// The Unix time of an archive entry as local time, as the files on the disk show theirs.
PackedTime UnixToPackedTime(std::int64_t unixSeconds);

// A moment as a day counted from 1 January 1900, which is day 0, and the seconds of that day.
struct TDayTime {
    std::int64_t day = 0;
    std::int32_t seconds = 0;  // 0 to 86399

    bool operator==(const TDayTime&) const = default;
};

inline constexpr TDayTime kUnixEpoch{25'567, 0};

// The date of a day number, with the time at midnight; all zero for a negative number, which stands for no date.
host::CalendarTime DayNumberToDate(std::int64_t day);
// Moves a moment by days and seconds, either of which may be negative, and keeps its seconds within the day.
TDayTime AddToDayTime(const TDayTime& moment, std::int64_t days, std::int64_t seconds);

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
