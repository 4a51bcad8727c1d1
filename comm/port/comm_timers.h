#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace comm {

// A time-out in BIOS ticks that stays right across midnight.
struct TCommTimer {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// The BIOS tick count: ticks since midnight, 18.2 a second.
std::uint32_t BiosTicks();
// Makes a fixed count stand for the clock, or the clock again with a negative value.
void SetBiosTicksForTest(std::int64_t ticks);

std::uint32_t CommSecsToTicks(std::uint32_t secs);
void CommTimerStart(TCommTimer& timer, std::uint32_t ticks);
bool CommTimerExpired(const TCommTimer& timer);
std::uint32_t CommTimerElapsed(const TCommTimer& timer);

constexpr bool InRange(std::uint16_t value, std::uint16_t low, std::uint16_t high) {
    return low <= value && value <= high;
}

std::uint16_t ChecksumUpdate(std::uint8_t byte, std::uint16_t sum);
// The CRC-16 of polynomial 1021h with the byte entering at the low end: a message followed by two zero bytes gives
// the XMODEM CRC.
std::uint16_t Crc16Update(std::uint8_t byte, std::uint16_t crc);
std::uint16_t KermitCrcUpdate(std::uint8_t byte, std::uint16_t crc);

// Day numbers count from 1 January 1900 (0) to 31 December 2078; FFFFh is no date.
inline constexpr std::uint16_t kNoDate = 0xFFFF;

struct TDateTime {
    std::uint16_t day = 0;
    std::uint32_t seconds = 0;
};

bool IsLeapYear(unsigned year);
unsigned DaysInMonth(unsigned month, unsigned year);
bool ValidDate(unsigned day, unsigned month, unsigned year);
std::uint16_t DMYToDayNumber(unsigned day, unsigned month, unsigned year);
void DayNumberToDMY(std::uint16_t number, unsigned& day, unsigned& month, unsigned& year);
void DateTimeDiff(TDateTime a, TDateTime b, std::uint16_t& days, std::uint32_t& secs);
TDateTime IncDateTime(TDateTime a, std::int16_t days, std::int32_t secs);
std::uint32_t HMSToSeconds(std::uint8_t h, std::uint8_t m, std::uint8_t s);
void SecondsToHMS(std::uint32_t secs, std::uint8_t& h, std::uint8_t& m, std::uint8_t& s);

std::string UpperStr(std::string_view s);
std::string AddBackslash(std::string_view s);
std::string JustPath(std::string_view s);
std::string JustFileName(std::string_view s);

}  // namespace comm
