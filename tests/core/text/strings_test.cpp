/*
 * Checks the string helpers at their edges, and letter case and name order over CP866 bytes. Most
 * cases call a function on a literal, while the country test first installs a changed capital map.
 */
#include "core/text/strings.h"

#include <gtest/gtest.h>

#include "core/text/letter_case.h"
#include "tests/support/core/scoped_country.h"

namespace core {
namespace {

TEST(Strings, TrimmingAndPaddingHoldAtTheEdges) {
    EXPECT_EQ(TrimCopy("\t a b \t"), "a b");
    EXPECT_EQ(TrimRightCopy(" \t"), "");
    EXPECT_EQ(TrimLeftCopy(" \t"), "");
    EXPECT_EQ(PadRight("abc", 2), "abc");
    EXPECT_EQ(PadLeft("a", -1), "a");
    // Three blanks are left over, and the odd one goes to the right.
    EXPECT_EQ(CenterStr("ab", 5), " ab  ");
    EXPECT_EQ(CenterStr("abcdef", 3), "abc");
    // Counting starts at the second character, so the leading dot is left out.
    EXPECT_EQ(CharCountFrom2('.', ".a.b"), 1);
    // Without a dot the result is the length of the name.
    EXPECT_EQ(LastDotPos("name"), 4U);
}

TEST(Strings, ReplacementIsNeverSearchedAgain) {
    std::string text = "a~b~";
    // The replacement contains the pattern, so scanning it again would never end.
    EXPECT_TRUE(ReplaceAll("~", "~~", text));
    EXPECT_EQ(text, "a~~b~~");
    EXPECT_FALSE(ReplaceAll("", "x", text));
}

TEST(Strings, BlanksInsideQuotesSurviveCollapsing) {
    std::string text = R"(x   "a  b.zip"  y)";
    // Three blanks also shrink to one, so collapsing goes on until no pair is left outside the
    // quotes.
    CollapseDoubles("  ", text);
    EXPECT_EQ(text, R"(x "a  b.zip" y)");
}

TEST(LetterCase, KnowsTheLettersOfCp866) {
    // The last two bytes, B3 and FD, have no other case and must stay as they are in both
    // directions.
    const std::string small = "az\xA0\xAF\xE0\xEF\xF1\xF7\xB3\xFD";
    const std::string capital = "AZ\x80\x8F\x90\x9F\xF0\xF6\xB3\xFD";
    EXPECT_EQ(UpStrCopy(small), capital);
    EXPECT_EQ(LowStrCopy(capital), small);
    // A blank or a dot starts a new word, but an apostrophe or an underscore does not.
    EXPECT_EQ(CapitalizeCopy("iT'S a_B.tXT \xA0\x81"), "It's A_b.Txt \x80\xA1");
}

TEST(LetterCase, FollowsTheCountryMap) {
    TCountrySettings country;
    // The map covers only the upper half of the code page, so the index is counted from 0x80.
    country.upperCase[0xA0 - 0x80] = 'A';
    const test::ScopedCountry scope(country);
    EXPECT_EQ(UpCase('\xA0'), 'A');
    EXPECT_EQ(LowCase('\x80'), '\x80');
    // A small letter whose capital is a plain one stays small, where lower case once made it that capital.
    EXPECT_EQ(LowStrCopy("\xA0\xA1"), "\xA0\xA1");
}

TEST(LetterCase, NamesOrderWithoutRegardToCase) {
    EXPECT_EQ(CompareNames("abc", "ABC"), 0);
    EXPECT_EQ(CompareNames("ab", "ABC"), -1);
    // Bytes compare as unsigned: A0, even as its capital 80, comes after z.
    EXPECT_EQ(CompareNames("\xA0", "z"), 1);
    EXPECT_EQ(CompareNamesByExt("z", "a.a"), -1);
    // A name that only starts with a dot counts as having no extension, and those come first.
    EXPECT_EQ(CompareNamesByExt(".z", "a.a"), -1);
    // The extensions are equal apart from case, so the names decide.
    EXPECT_EQ(CompareNamesByExt("b.C", "A.c"), 1);
    EXPECT_TRUE(EndsWithNoCase("a.zip", ".ZIP"));
    EXPECT_FALSE(StartsWithNoCase("a", "AB"));
}

}  // namespace
}  // namespace core
