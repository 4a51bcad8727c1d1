/*
 * Checks the mask matchers against tables of names and expected verdicts, and the basic wildcard
 * matcher against the C library's fnmatch as well. Check runs a table through a matcher that takes
 * the name first and the mask second; MatchWildcardPattern takes them the other way round and is
 * called directly. Lists that need preparing go through a small wrapper, so they can share the
 * same kind of table.
 */
#include "core/files/masks.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <random>

#include "host/text/names.h"

namespace core {
namespace {

struct Case {
    const char* name;
    const char* mask;
    bool matches;
};

// Only the name is converted to the program's character set; the mask goes in as raw bytes. A mask
// outside ASCII must therefore be spelled in program bytes, as "\xAF*" is for "Привет".
void Check(bool (*match)(std::string_view, std::string_view), std::initializer_list<Case> cases) {
    for (const auto& [name, mask, matches] : cases) {
        EXPECT_EQ(match(host::ToProgramName(name), mask), matches) << name << " against " << mask;
    }
}

TEST(Masks, AgreeWithTheShellsWhereBothMeanTheSame) {
    // The star is listed twice, so it is drawn twice as often as any other symbol. Sets are drawn
    // whole, so a random mask never holds an unclosed bracket.
    const char* symbols[] = {"a", "b", "*", "*", "?", "[ab]", "[^a]", "[b-c]", "[a-]"};
    // The fixed seed gives the same masks and names on every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 30'000; ++round) {
        std::string mask, name;
        // Lengths run from 0 to 6, so empty masks and empty names are compared too.
        for (int length = random() % 7; length > 0; --length) mask += symbols[random() % std::size(symbols)];
        for (int length = random() % 7; length > 0; --length) name += "abc-"[random() % 4];
        ASSERT_EQ(MatchWildcardPattern(mask, name), fnmatch(mask.c_str(), name.c_str(), 0) == 0) << mask << ' ' << name;
    }
}

TEST(Masks, ManyStarsDoNotTakeForever) {
    std::string mask;
    // The name has enough letters for all hundred stars, and only the final "b" fails. A matcher
    // that went back to every earlier star would try a huge number of splits here.
    for (int i = 0; i < 100; ++i) mask += "*a";
    EXPECT_FALSE(MatchWildcardPattern(mask + "b", std::string(250, 'a')));
}

TEST(Masks, MatchNameAndExtensionApart) {
    // The name is split at its last dot and each half is matched by itself: "a.*" fails on
    // "a.tar.gz" because "a" is held against "a.tar". A mask without a dot accepts any extension,
    // and quotes make brackets literal.
    Check(MatchSingleMask, {{"Makefile", "*.", true},
                            {"a.c", "*.", false},
                            {"Makefile", "m*.*", true},
                            {"Makefile", "makefile.*", true},
                            {"a.tar.gz", "*.GZ", true},
                            {"a.tar.gz", "a.*", false},
                            {"a.c", "a*", true},
                            {"c", "*.c", false},
                            {"a", "[a", false},
                            {"[a].[b]", "\"[a].[b]\"", true},
                            {"x[1]", "*\"[1]\"", true},
                            {"é.c", "?.c", true},
                            {"á", "*1", false},
                            {"é", "[^a]", true},
                            {"Привет", "\xAF*", true}});
}

TEST(Masks, TheLastItemOfAListThatMatchesDecides) {
    // For "a.bak", "*.*;-*.bak" ends on the exclusion and gives false, while "-*.bak,*.*" ends on
    // the inclusion and gives true. With no matching item the answer is false.
    Check(MatchFilterList, {{"a.bak", "*.*;-*.bak", false},
                            {"a.c", "*.*;-*.bak", true},
                            {"a.bak", "-*.bak,*.*", true},
                            {"a.bak", "*.* ; - *.bak ", false},
                            {"a;b.c", "x;\"a;b.c\"", true},
                            {"b.c", "x;\"a;b.c\"", false},
                            {"a", "", false}});
    // Only items that end in a slash or backslash apply to directories, so "-*.*" does not undo
    // "s*\".
    Check(MatchDirFilterList, {{"src", "*.*", false}, {"src", "s*\\;-*.*", true}, {"src", "*/;-src/", false}});
    Check(MatchShortFilterList, {{"a.html", "*.htm", true}, {"a.c", "*.*; -a.?", false}, {"b.c", "a*.c", false}});
}

TEST(Masks, APreparedListMatchesExtensions) {
    // The lambda captures nothing, so it converts to the plain function pointer that Check takes.
    // A "." item stands for names without an extension.
    Check(
        [](std::string_view name, std::string_view list) { return MatchPreparedMaskList(name, PrepareMaskList(list)); },
        {{"a.EXE", "exe;bat;com", true},
         {"exe", "exe;bat", false},
         {"a.xexe", "exe", false},
         {"README", "c;.", true},
         {"a.b", "c;.", false},
         {"a.r07", " r[0-9]?", true},
         {"a.r00", "r??;-r00", false},
         {"a.tar.gz", "tar.gz", true},
         {"a.html", "ht*", true},
         {"a.html", "*;-ht*", false}});
}

TEST(Masks, OnlySimpleOnesAreLeftToTheSearch) {
    EXPECT_EQ(GetSearchMask("*.txt", true).pattern, "*.txt");
    EXPECT_FALSE(GetSearchMask("a*b*", false).needsFilter);
    // These masks are widened to "*.*", so the caller must filter the results. With false as
    // second argument, even "a*b*" needs no filter.
    for (const char* mask : {"a*b*", "*.c;*.h", "*.c,*.h", "[ab]*", "readme"}) {
        const SearchMask search = GetSearchMask(mask, true);
        EXPECT_TRUE(search.needsFilter && search.pattern == "*.*") << mask;
    }
}

}  // namespace
}  // namespace core
