/*
 * Checks the tick timers and the small date, checksum and path helpers of the serial code. Timer
 * tests set the tick count by hand, so they do not depend on the time of day or on real waiting.
 * Day numbers count from 1 January 1900, and a date with a time is a day number plus seconds
 * within the day.
 */
#include "comm/port/comm_timers.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace comm;

namespace {

class CommTimerTest : public testing::Test {
protected:
    // Without this the tick count set by one test would stay in force for the tests after it.
    void TearDown() override { SetBiosTicksForTest(-1); }
};

TEST_F(CommTimerTest, ATimerRunsItsLengthAcrossMidnight) {
    SetBiosTicksForTest(kTicksPerDay - 40);
    TCommTimer timer;
    // Started 40 ticks before midnight, the timer ends 60 ticks after it: 10 past is 50 elapsed
    // and still running, 61 past is 101 and expired.
    CommTimerStart(timer, 100);
    SetBiosTicksForTest(kTicksPerDay + 10);  // past midnight, 50 ticks in
    EXPECT_FALSE(CommTimerExpired(timer));
    EXPECT_EQ(CommTimerElapsed(timer), 50U);
    SetBiosTicksForTest(kTicksPerDay + 61);
    EXPECT_TRUE(CommTimerExpired(timer));
}

TEST_F(CommTimerTest, ATimerLastsAtMostADay) {
    SetBiosTicksForTest(1000);
    TCommTimer timer;
    CommTimerStart(timer, 2'000'000);
    EXPECT_EQ(timer.end - timer.start, kTicksPerDay);
    // There are 18.2 ticks to a second, so 10 seconds make 182 and 60 make 1092.
    EXPECT_EQ(CommSecsToTicks(10), 182U);
    EXPECT_EQ(CommSecsToTicks(60), 1092U);
}

TEST(CommSupportTest, DayNumbersFollowTheCalendar) {
    struct Case {
        unsigned day, month, year;
        std::uint16_t number;
    };
    // 1900 is no leap year, so 1 March is day 31 + 28 = 59. For 1 March 1904 it is 4 * 365 + 31 +
    // 29 = 1520.
    for (const Case c : {Case{1, 1, 1900, 0}, Case{1, 3, 1900, 59}, Case{1, 1, 1901, 365}, Case{1, 3, 1904, 1520},
                         Case{31, 12, 2078, 65378}}) {
        EXPECT_EQ(DMYToDayNumber(c.day, c.month, c.year), c.number);
        unsigned d = 0, m = 0, y = 0;
        DayNumberToDMY(c.number, d, m, y);
        EXPECT_EQ(d * 10000 + m * 100 + y % 100, c.day * 10000 + c.month * 100 + c.year % 100);
    }
    EXPECT_FALSE(ValidDate(29, 2, 1900));
    EXPECT_TRUE(ValidDate(29, 2, 2000));
    EXPECT_FALSE(ValidDate(1, 1, 2079));
    EXPECT_FALSE(IsLeapYear(4000));
    EXPECT_EQ(DMYToDayNumber(1, 1, 2079), kNoDate);
}

TEST(CommSupportTest, DateTimesAddAndSubtractWithBorrowedDays) {
    const TDateTime a{100, 80000};
    // 80000 + 10000 is 90000 seconds; a day of 86400 is carried and 3600 remain. Going back
    // borrows that day again.
    const TDateTime b = IncDateTime(a, 0, 10000);
    EXPECT_EQ(b.day, 101);
    EXPECT_EQ(b.seconds, 3600U);
    const TDateTime back = IncDateTime(b, 0, -10000);
    EXPECT_EQ(back.day, a.day);
    EXPECT_EQ(back.seconds, a.seconds);
    std::uint16_t days = 0;
    std::uint32_t secs = 0;
    DateTimeDiff(b, a, days, secs);
    // The day numbers differ by one, but less than 24 hours lie between the two, so the borrowed
    // day leaves 0.
    EXPECT_EQ(days, 0);
    EXPECT_EQ(secs, 10000U);
}

TEST(CommSupportTest, ChecksumsMatchTheProtocolsCheckValues) {
    constexpr std::string_view kDigits = "123456789";
    std::uint16_t crc = 0, kermit = 0;
    for (char c : kDigits) {
        crc = Crc16Update(static_cast<std::uint8_t>(c), crc);
        kermit = KermitCrcUpdate(static_cast<std::uint8_t>(c), kermit);
    }
    // This CRC takes in message bits at the low end, so two zero bytes must push the last ones
    // through. The Kermit CRC needs no such tail.
    crc = Crc16Update(0, Crc16Update(0, crc));
    EXPECT_EQ(crc, 0x31C3);
    EXPECT_EQ(kermit, 0x2189);
}

TEST(CommSupportTest, PathsSplitAtColonsAndBackslashes) {
    EXPECT_EQ(JustPath("C:\\"), "C:\\");
    EXPECT_EQ(JustPath("C:\\X"), "C:\\");
    EXPECT_EQ(JustPath("C:X"), "C:");
    EXPECT_EQ(JustPath("A\\B\\C"), "A\\B");
    EXPECT_EQ(JustPath("name"), "");
    // "C:" means the current directory of the drive; a backslash would turn it into the root.
    EXPECT_EQ(AddBackslash("C:"), "C:");
    EXPECT_EQ(AddBackslash("C:\\DIR"), "C:\\DIR\\");
    EXPECT_EQ(JustFileName("C:\\DIR\\FILE.TXT"), "FILE.TXT");
}

}  // namespace
