/*
 * Checks how numbers become text and text becomes numbers, mostly with tables of values at the
 * edges of a rule. Several formatters read the shared CountrySettings, so the tests that change it
 * create a ScopedCountry first.
 */
#include "core/text/numbers.h"

#include <gtest/gtest.h>

#include "tests/support/core/hex_bytes.h"
#include "tests/support/core/scoped_country.h"

namespace core {
namespace {

TEST(Numbers, SizesScaleToFitTheirField) {
    struct Case {
        std::int64_t size;
        const char* wide;
        const char* narrow;
    };
    // Scaled sizes are rounded, not cut: 999,999,999 bytes are 976,562.499K and go down, while
    // 1,024,000,000,000 bytes are 976,562.5M and go up.
    for (const auto& [size, wide, narrow] : {
             Case{999, "999", "999"},
             Case{-123'456, "-123,456", "?"},
             Case{1'234'567, "1,234,567", "1,234,567"},
             Case{999'999'999, "999,999,999", "976,562K"},
             Case{1'073'741'824, "1,048,576K", "1048,576K"},
             // A link peer lists larger files at the largest size that its field holds, which is "this or more".
             Case{2'147'483'647, ">=2,097,152K", ">=2,048M"},
             Case{2'147'483'648, "2,097,152K", "2097,152K"},
             Case{20'480'000'000, "20,000,000K", "20,000,000K"},
             Case{1'024'000'000'000, "976,563M", "976,563M"},
             Case{INT64_MAX, "8,388,608T", "8388,608T"},
         }) {
        EXPECT_EQ(FormatSize(size), wide);
        EXPECT_EQ(FormatLongSize(size), narrow);
    }
}

TEST(Numbers, WithoutSeparatorsAColumnHoldsMoreDigits) {
    const test::ScopedCountry country({.thousandsSeparator = ""});
    EXPECT_EQ(FormatLongSize(9'999'999'999), "9999999999");
    EXPECT_EQ(FormatLongSize(10'000'000'000), "9765625K");
    // With the 12-hour clock the column is narrower: ten digits fitted above, but now
    // 1,000,000,000 has to be scaled to 976,562.5K, which rounds up.
    CountrySettings().timeFormat = TimeFormat::Hours12;
    EXPECT_EQ(FormatLongSize(1'000'000'000), "976563K");
}

TEST(Numbers, CurrencySymbolGoesWhereTheCountryPutsIt) {
    const test::ScopedCountry country({.decimalSeparator = ","});
    const std::array expected{"$12,50", "12,50$", "$ 12,50", "12,50 $", "12$,50"};
    for (std::uint16_t format = 0; format < expected.size(); ++format) {
        CountrySettings().currencyFormat = CurrencyFormat{format};
        EXPECT_EQ(FormatCurrency(12.5), expected[format]);
    }
    // The loop leaves the last format, 4, in force. Without decimals its symbol simply follows the
    // number, and 12.75 rounds to 13.
    CountrySettings().currencyDigits = "0";
    EXPECT_EQ(FormatCurrency(12.75), "13$");
}

TEST(Numbers, AHalfRoundsAwayFromZero) {
    struct Case {
        long double value;
        int decimals;
        const char* text;
    };
    // Binary holds these halves exactly, so they are true ties. Rounding ties to even would give 2
    // for 2.5, 0 for 0.5 and 0.12 for 0.125.
    for (const auto& [value, decimals, text] : {
             Case{2.5L, 0, "3"},
             Case{-2.5L, 0, "-3"},
             Case{0.5L, 0, "1"},
             Case{0.125L, 2, "0.13"},
             Case{1.375L, 2, "1.38"},
             Case{2.4L, 0, "2"},
             Case{1234.5L, 1, "1234.5"},
         }) {
        EXPECT_EQ(RealToStr(value, 0, decimals), text) << static_cast<double>(value);
    }
    const test::ScopedCountry country({.currencyDigits = "0"});
    EXPECT_EQ(FormatCurrency(12.5), "$13");
}

TEST(Numbers, OnlyWholeNumbersParse) {
    EXPECT_EQ(ParseInt("  -42"), -42);
    EXPECT_EQ(ParseInt("+$fF"), 255);
    // Spaces may lead but not follow, and the last number is one more than INT64_MAX.
    for (const char* bad : {"", "-", "1 ", "1.5", "--1", "-+1", "9223372036854775808"})
        EXPECT_FALSE(ParseInt(bad)) << bad;
    // This is 2^32 + 1; cut to 32 bits it would pass for 1, but a number out of range gives 0.
    EXPECT_EQ(StrToInt("4294967297"), 0);
    EXPECT_EQ(OctalToLong(" 777 7777777 7"), 077777777777);
    // Thirty octal digits need 90 bits, so the result stops at the largest value instead of
    // wrapping.
    EXPECT_EQ(OctalToLong(std::string(30, '7')), INT64_MAX);
}

TEST(Numbers, DumpLineHidesWhatTheFilterSays) {
    const auto bytes = test::HexBytes("41 00 07 9A");
    // The zero byte shows as a dot under all three filters. 07 is hidden by both Control filters,
    // and 9A only by the one that also covers high codes.
    EXPECT_EQ(HexDumpLine(bytes, 0xAB, DumpFilter::ControlAndHigh),
              "000000AB: 41 00 07 9A  \xB3"
              "A.\xFA\xFA");
    EXPECT_TRUE(HexDumpLine(bytes, 0, DumpFilter::Control).ends_with(".\xFA\x9A"));
    EXPECT_TRUE(HexDumpLine(bytes, 0, DumpFilter::None).ends_with(".\x07\x9A"));
    EXPECT_EQ(HexLong(0xAB), "000000ab");
}

TEST(Numbers, ProgressStaysInsideItsGauge) {
    // The total comes first. Multiplying this part by 100 before dividing would overflow 64 bits.
    EXPECT_EQ(Percent(INT64_MAX, INT64_MAX / 3 * 2), 67);
    EXPECT_EQ(Percent(10, 20), 100);
    EXPECT_EQ(Percent(0, 5), 0);
    EXPECT_EQ(MakeProgressBar(3, 1, 3), "\xDB\xB1\xB1");
    EXPECT_EQ(MakeProgressBar(3, 1, 3, true), "\xB1\xB1\xDB");
    EXPECT_EQ(MakeProgressBar(1, 9, 2), "\xDB\xDB");
    // With a total of 0 the bar is full, whereas Percent gives 0.
    EXPECT_EQ(MakeProgressBar(0, 0, 2), "\xDB\xDB");
}

}  // namespace
}  // namespace core
