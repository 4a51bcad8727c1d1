/*
 * Keeps time-outs that survive midnight, steps checksums and CRCs one byte at a time, converts
 * between dates and day numbers, and takes path strings apart. The timer functions read the clock
 * through BiosTicks, so one fixed count replaces time for all of them. CommTimerStart must fill in
 * a timer before the expiry and elapsed checks can compare it with the present tick. Apart from
 * that fixed count, nothing here is remembered between calls.
 */
#include "comm/port/comm_timers.h"

#include <algorithm>
#include <array>

#include "host/clock.h"

namespace comm {
namespace {

// Negative means the real clock is in use; zero is a valid fixed count.
std::int64_t fixedTicks = -1;

// Entry i is what a top byte of i leaves after eight shifts. Bits pushed above bit 15 stay in the
// wider `crc` until the cast: i = 1 reaches 8000h after seven shifts, and the eighth gives 11021h,
// stored as 1021h.
constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr auto kCrc16Table = MakeCrc16Table();
constexpr unsigned kSecondsPerDay = 86400;

unsigned FullYear(unsigned year) { return year < 100 ? year + 1900 : year; }

bool IsDelimiter(char c) { return c == ':' || c == '\\'; }

}  // namespace

std::uint32_t BiosTicks() {
    if (fixedTicks >= 0) return static_cast<std::uint32_t>(fixedTicks % kTicksPerDay);
    return static_cast<std::uint32_t>(host::Ticks() % kTicksPerDay);
}

void SetBiosTicksForTest(std::int64_t ticks) { fixedTicks = ticks; }

// The 64-bit product cannot overflow, and the division rounds down: 10 seconds give 16750 / 92 =
// 182 ticks.
std::uint32_t CommSecsToTicks(std::uint32_t secs) { return static_cast<std::uint32_t>(secs * 1675ULL / 92); }

void CommTimerStart(TCommTimer& timer, std::uint32_t ticks) {
    timer.start = BiosTicks();
    // `end` is not reduced to one day and may pass kTicksPerDay; CommTimerExpired depends on that.
    timer.end = timer.start + std::min(ticks, kTicksPerDay);
}

bool CommTimerExpired(const TCommTimer& timer) {
    const std::uint32_t now = BiosTicks();
    if (now > timer.end) return true;
    if (now >= timer.start) return false;
    // Started at 1573000 for 100 ticks, `end` is 1573100: tick 60 of the next day still waits,
    // tick 61 has expired.
    return timer.end < now + kTicksPerDay;  // midnight has passed since the start
}

std::uint32_t CommTimerElapsed(const TCommTimer& timer) {
    const std::uint32_t now = BiosTicks();
    return now >= timer.start ? now - timer.start : now - timer.start + kTicksPerDay;
}

std::uint16_t ChecksumUpdate(std::uint8_t byte, std::uint16_t sum) { return static_cast<std::uint16_t>(sum + byte); }

std::uint16_t Crc16Update(std::uint8_t byte, std::uint16_t crc) {
    // The outgoing top byte picks the table entry while the new byte fills the low end.
    return static_cast<std::uint16_t>(((crc << 8) | byte) ^ kCrc16Table[crc >> 8]);
}

// Works from the low bit up, so 8408h is 1021h with its bits reversed; no closing zero bytes are
// needed.
std::uint16_t KermitCrcUpdate(std::uint8_t byte, std::uint16_t crc) {
    for (int bit = 0; bit < 8; ++bit) {
        crc =
            ((byte ^ crc) & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
        byte >>= 1;
    }
    return crc;
}

bool IsLeapYear(unsigned year) {
    year = FullYear(year);
    if (year % 4 != 0 || year % 4000 == 0) return false;
    return year % 100 != 0 || year % 400 == 0;
}

unsigned DaysInMonth(unsigned month, unsigned year) {
    constexpr std::array<unsigned, 13> kDays{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for a bad month leaves no day that could pass a range check.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month];
}

bool ValidDate(unsigned day, unsigned month, unsigned year) {
    year = FullYear(year);
    return year >= 1900 && year <= 2078 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

std::uint16_t DMYToDayNumber(unsigned day, unsigned month, unsigned year) {
    year = FullYear(year);
    if (!ValidDate(day, month, year)) return kNoDate;
    // The March-based formula would need a year before 1900 here, so these two months are counted
    // directly: 28 February gives 58.
    if (year == 1900 && month <= 2) return static_cast<std::uint16_t>(month == 1 ? day - 1 : day + 30);
    // Starting the year in March puts the leap day last, where it shifts no other month.
    if (month > 2) {
        month -= 3;
    } else {
        month += 9;
        --year;
    }
    const std::uint32_t y = year - 1900;
    // Four years are 1461 days, and the middle term is the days in the months since March. 29
    // February 1904 has y = 3 and month = 11: 1095 + 337 + 29 + 58 = 1519.
    return static_cast<std::uint16_t>(y * 1461 / 4 + (153 * month + 2) / 5 + day + 58);
}

void DayNumberToDMY(std::uint16_t number, unsigned& day, unsigned& month, unsigned& year) {
    if (number == kNoDate) {
        day = month = year = 0;
        return;
    }
    if (number <= 58) {
        year = 1900;
        month = number <= 30 ? 1 : 2;
        day = number <= 30 ? number + 1U : number - 30U;
        return;
    }
    // Undoes the formula of DMYToDayNumber: 1519 gives t = 5843, year 3, month 11 and day 29,
    // which the last step turns into February 1904.
    std::uint32_t t = 4 * (number - 58U) - 1;
    year = t / 1461;
    t = ((t % 1461) / 4) * 5 + 2;
    month = t / 153;
    day = (t % 153 + 5) / 5;
    if (month < 10) {
        month += 3;
    } else {
        month -= 9;
        ++year;
    }
    year += 1900;
}

void DateTimeDiff(TDateTime a, TDateTime b, std::uint16_t& days, std::uint32_t& secs) {
    if (b.day < a.day || (b.day == a.day && b.seconds < a.seconds)) std::swap(a, b);
    days = static_cast<std::uint16_t>(b.day - a.day);
    if (b.seconds < a.seconds) {
        // Cannot go below zero: after the swap, fewer seconds in `b` mean that its day is later.
        --days;
        b.seconds += kSecondsPerDay;
    }
    secs = b.seconds - a.seconds;
}

TDateTime IncDateTime(TDateTime a, std::int16_t days, std::int32_t secs) {
    TDateTime b{static_cast<std::uint16_t>(a.day + days), a.seconds};
    if (secs < 0) {
        // Negated in 64 bits, since the lowest 32-bit value has no positive counterpart.
        const std::uint32_t back = static_cast<std::uint32_t>(-static_cast<std::int64_t>(secs));
        b.day = static_cast<std::uint16_t>(b.day - back / kSecondsPerDay);
        const std::uint32_t rest = back % kSecondsPerDay;
        // Borrows a day: day 10 at 100 seconds less 200 becomes day 9 at 86300.
        if (b.seconds < rest) {
            --b.day;
            b.seconds += kSecondsPerDay;
        }
        b.seconds -= rest;
    } else {
        const std::uint64_t total = b.seconds + static_cast<std::uint64_t>(secs);
        b.day = static_cast<std::uint16_t>(b.day + total / kSecondsPerDay);
        b.seconds = static_cast<std::uint32_t>(total % kSecondsPerDay);
    }
    return b;
}

std::uint32_t HMSToSeconds(std::uint8_t h, std::uint8_t m, std::uint8_t s) {
    // Minutes and seconds are not checked, but the total wraps at midnight: 23:59:60 gives 0.
    return ((h % 24U) * 3600U + m * 60U + s) % kSecondsPerDay;
}

void SecondsToHMS(std::uint32_t secs, std::uint8_t& h, std::uint8_t& m, std::uint8_t& s) {
    if (secs == 0xFFFFFFFF) {
        h = m = s = 0;
        return;
    }
    h = static_cast<std::uint8_t>(secs / 3600);
    m = static_cast<std::uint8_t>(secs % 3600 / 60);
    s = static_cast<std::uint8_t>(secs % 60);
}

std::string UpperStr(std::string_view s) {
    std::string upper(s);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string AddBackslash(std::string_view s) {
    if (s.empty() || IsDelimiter(s.back())) return std::string(s);
    return std::string(s) + '\\';
}

std::string JustPath(std::string_view s) {
    const auto last = s.find_last_of(":\\");
    if (last == std::string_view::npos) return {};
    // A lone leading delimiter is kept as the root, and s[last - 1] below stays within the string.
    if (last == 0) return std::string(s.substr(0, 1));
    // The backslash stays only after a colon: "C:\DIR\FILE" gives "C:\DIR", but "C:\FILE" gives
    // "C:\".
    const bool dropSlash = s[last] == '\\' && s[last - 1] != ':';
    return std::string(s.substr(0, dropSlash ? last : last + 1));
}

std::string JustFileName(std::string_view s) {
    const auto last = s.find_last_of(":\\");
    const std::string_view name = last == std::string_view::npos ? s : s.substr(last + 1);
    return std::string(name.substr(0, 64));
}

}  // namespace comm
