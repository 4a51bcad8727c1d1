/*
 * Types keys into a TQuickSearch and checks the mask that grows, the names it matches and the
 * cursor column it gives. Typed stores the mask option in the global panel settings before it
 * starts a search, and the option stays set there until the next call. Each expectation therefore
 * runs under the option its own search was typed with.
 */
#include "panels/quick/quick_search.h"

#include "app/settings/panel_settings.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using host::Key;

class QuickSearchTest : public test::PanelsTest {
protected:
    TQuickSearch Typed(std::string_view keys, bool byMask) {
        app::GetPanelSettings().quickSearchByMask = byMask;
        TQuickSearch search;
        InitQuickSearch(search);
        for (char c : keys) {
            // '<' in a key string stands for Backspace, so one string can both type and delete.
            QuickSearchAddChar(search, c == '<' ? Key::Backspace : host::MakeKey(0, c));
        }
        return search;
    }
};

TEST_F(QuickSearchTest, AMaskGrowsByPartsAndShrinksBackToThem) {
    struct Case {
        const char* keys;
        const char* text;
        int dots;
        int typed;
    };
    // typed counts the characters since the last dot, so "ab.<" goes back to 2. A "[" is put in
    // quotes, and a typed "*" merges with the trailing one.
    for (const Case& each :
         {Case{"a", "a*", 0, 1}, Case{"a.", "a*.*", 1, 0}, Case{"a.b", "a*.b*", 1, 1}, Case{"ab.<", "ab*", 0, 2},
          Case{"a[", "a\"[\"*", 0, 2}, Case{"a[<", "a*", 0, 1}, Case{"<<", "*", 0, 0}, Case{"a*", "a*", 0, 1}}) {
        const TQuickSearch search = Typed(each.keys, true);
        EXPECT_EQ(search.text, each.text) << each.keys;
        EXPECT_EQ(search.dots, each.dots) << each.keys;
        EXPECT_EQ(search.typed, each.typed) << each.keys;
    }
}

TEST_F(QuickSearchTest, NamesMatchByTheirBeginningOrByTheMask) {
    EXPECT_TRUE(QuickSearchMatches("Report.txt", Typed("rep", false)));
    EXPECT_FALSE(QuickSearchMatches("a report", Typed("rep", false)));
    EXPECT_TRUE(QuickSearchMatches("a report.txt", Typed("a.t", true)));
    EXPECT_FALSE(QuickSearchMatches("areport", Typed("a.t", true)));
}

TEST_F(QuickSearchTest, TheCursorStandsAfterWhatWasTyped) {
    EXPECT_EQ(QuickSearchCursorPos(Typed("rep", false), "report.txt", 12, 0), 4);
    // The mask covers "report.t", 8 characters, and the cursor is one further, at 9.
    EXPECT_EQ(QuickSearchCursorPos(Typed("rep.t", true), "report.txt", 20, 0), 9);
    EXPECT_EQ(QuickSearchCursorPos(Typed("x", true), "report.txt", 20, 0), 0);
    // With the extension in a column of its own, the cursor stands in that column.
    EXPECT_EQ(QuickSearchCursorPos(Typed("rep.t", true), "report.txt", 12, 3), 11);
}

}  // namespace
}  // namespace panels
