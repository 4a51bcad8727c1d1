/*
 * Converts between calendar fields, packed DOS times, Unix seconds and numbered days. Packing goes
 * through one table of bit fields, so both directions share a single layout. The calendar work is
 * left to std::chrono, and input is clamped first so that the result has a year from 1 to 9999.
 * The time of day comes from one splitting routine, which expects a count that is not negative.
 */
#include "core/time/dates.h"

#include <algorithm>
#include <chrono>

namespace core {
namespace {

constexpr host::CalendarTime kFirstPackedMoment{1980, 1, 1, 0, 0, 0};
// Seven bits hold 127 years past 1980, and half-seconds make 58 the last second that can be
// stored.
constexpr host::CalendarTime kLastPackedMoment{2107, 12, 31, 23, 59, 58};

// The years 1 to 9999.
constexpr std::int64_t kEarliestUnixTime = -62'135'596'800;
constexpr std::int64_t kLatestUnixTime = 253'402'300'799;

constexpr std::int32_t kHundredthsPerDay = 8'640'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::chrono::sys_days kFirstNumberedDay{std::chrono::year{1900} / 1 / 1};

// The day numbers that the calendar of the years 1 to 9999 can give a date.
constexpr std::int64_t kLatestDayNumber = 2'958'463;

struct BitField {
    int shift;
    int width;

    PackedTime Mask() const { return (1U << width) - 1; }
    // The mask keeps a value that is too wide from spilling into the neighbouring fields.
    PackedTime Pack(int value) const { return (static_cast<PackedTime>(value) & Mask()) << shift; }
    int Unpack(PackedTime packed) const { return static_cast<int>((packed >> shift) & Mask()); }
};

// The widths add up to 32 and the fields leave no gaps, so a change to one moves the shifts of
// those above it.
constexpr BitField kYear{25, 7}, kMonth{21, 4}, kDay{16, 5}, kHour{11, 5}, kMinute{5, 6}, kHalfSeconds{0, 5};

std::int32_t HundredthsOfDay(const host::CalendarTime& time) {
    return ((time.hour * 60 + time.minute) * 60 + time.second) * 100 + time.hundredths;
}

}  // namespace

// The year alone decides what is out of range. The recursive call gets a moment that fits, so it
// goes one level deep.
PackedTime PackTime(const host::CalendarTime& time) {
    if (time.year < kFirstPackedMoment.year) return PackTime(kFirstPackedMoment);
    if (time.year > kLastPackedMoment.year) return PackTime(kLastPackedMoment);
    return kYear.Pack(time.year - kFirstPackedMoment.year) | kMonth.Pack(time.month) | kDay.Pack(time.day) |
           kHour.Pack(time.hour) | kMinute.Pack(time.minute) | kHalfSeconds.Pack(time.second / 2);
}

host::CalendarTime UnpackTime(PackedTime packed) {
    return {.year = kFirstPackedMoment.year + kYear.Unpack(packed),
            .month = kMonth.Unpack(packed),
            .day = kDay.Unpack(packed),
            .hour = kHour.Unpack(packed),
            .minute = kMinute.Unpack(packed),
            .second = 2 * kHalfSeconds.Unpack(packed)};
}

host::CalendarTime UnixToDateTime(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds moment{seconds{std::clamp(unixSeconds, kEarliestUnixTime, kLatestUnixTime)}};
    // Rounding down, not towards zero, keeps the rest positive before 1970: second -1 falls on 31
    // December 1969 with 86399 seconds left, shown as 23:59:58.
    const sys_days midnight = floor<days>(moment);
    const year_month_day date{midnight};
    const HourMinuteSecond time = SecondsToHMS((moment - midnight).count());
    return {.year = static_cast<int>(date.year()),
            .month = static_cast<int>(static_cast<unsigned>(date.month())),
            .day = static_cast<int>(static_cast<unsigned>(date.day())),
            .hour = time.hour,
            .minute = time.minute,
            .second = time.second / 2 * 2};
}

host::CalendarTime DayNumberToDate(std::int64_t day) {
    using namespace std::chrono;
    if (day < 0) return {.year = 0, .month = 0, .day = 0};
    // The limit is applied before the sum, so a huge number ends at 31 December 9999 and cannot
    // overflow the calendar.
    const year_month_day date{kFirstNumberedDay + days{std::min(day, kLatestDayNumber)}};
    return {.year = static_cast<int>(date.year()),
            .month = static_cast<int>(static_cast<unsigned>(date.month())),
            .day = static_cast<int>(static_cast<unsigned>(date.day()))};
}

TDayTime AddToDayTime(const TDayTime& moment, std::int64_t days, std::int64_t seconds) {
    const std::int64_t total = moment.seconds + seconds;
    // Division cuts towards zero, so a negative rest borrows one more day: 10 seconds minus 20
    // gives -10, a carry of -1 and second 86390 of the day before.
    const std::int64_t carried = total / kSecondsPerDay - (total % kSecondsPerDay < 0 ? 1 : 0);
    return {moment.day + days + carried, static_cast<std::int32_t>(total - carried * kSecondsPerDay)};
}

PackedTime UnixToPackedTime(std::int64_t unixSeconds) { return PackTime(host::ToLocalTime(unixSeconds)); }

// The hours are not cut to a day: 90000 seconds give 25 hours.
HourMinuteSecond SecondsToHMS(std::int64_t seconds) {
    if (seconds < 0) return {};
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

std::int32_t GetTimeHundredths() { return HundredthsOfDay(host::LocalNow()); }

std::int32_t GetTimeStampHundredths() {
    const host::CalendarTime now = host::LocalNow();
    return now.day * kHundredthsPerDay + HundredthsOfDay(now);
}

}  // namespace core
