/*
 * Converts between host times and packed DOS times by way of the local calendar.
 */
#include "host/files/file_info.h"

#include <algorithm>

#include "host/clock.h"

namespace host {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
// This falls in 2128, past the last DOS year in any time zone, so clamping to it changes no
// result.
constexpr std::int64_t kBeyondLastYear = 5'000'000'000;

// From the top: 7 bits of year, 4 of month, 5 of day, 5 of hour, 6 of minute, 5 of double seconds.
constexpr std::uint32_t Pack(const CalendarTime& time) {
    return static_cast<std::uint32_t>(time.year - kFirstYear) << 25 | time.month << 21 | time.day << 16 |
           time.hour << 11 | time.minute << 5 | time.second / 2;
}

}  // namespace

std::uint32_t ToDosTime(FileTime time) {
    const CalendarTime local = ToLocalTime(std::clamp<std::int64_t>(time.seconds, 0, kBeyondLastYear));
    if (local.year < kFirstYear) return Pack({kFirstYear, 1, 1});
    if (local.year > kLastYear) return Pack({kLastYear, 12, 31, 23, 59, 58});
    return Pack(local);
}

FileTime FromDosTime(std::uint32_t packed) {
    const auto field = [packed](int shift, int bits) { return static_cast<int>(packed >> shift & ((1 << bits) - 1)); };
    // A month or day of 0 is raised to 1, so a packed 0 gives 1 January 1980, 00:00.
    return {ToUnixSeconds({kFirstYear + field(25, 7), std::max(field(21, 4), 1), std::max(field(16, 5), 1),
                           field(11, 5), field(5, 6), field(0, 5) * 2})};
}

}  // namespace host
