/*
 * Checks how the filter dialog turns the user's choice into a mask, how that answer changes the
 * filter in force, and which masks are offered for the files of a list. An answer starting with
 * "*.*;-" takes masks away, and one without it adds them.
 */
#include "panels/selection/filter_mask.h"

#include "core/files/files.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

class FilterMaskTest : public test::PanelsTest {};

TEST_F(FilterMaskTest, TheDialogAnswersWithTheMarkedOrTheFocusedMasks) {
    std::vector<FilterItem> items{{"*.*"}, {"*.BAK"}, {"*.C"}, {"*.TXT"}};
    EXPECT_EQ(FilterAnswer(items, 2, false), "*.C");
    EXPECT_EQ(FilterAnswer(items, 0, true), "- *.*");
    EXPECT_EQ(FilterAnswer(items, 1, true), "*.*;-*.BAK");
    // Once an item is marked, the focus at 1 no longer counts, so "*.BAK" is in neither answer.
    items[2].marked = items[3].marked = true;
    EXPECT_EQ(FilterAnswer(items, 1, false), "*.C;*.TXT");
    EXPECT_EQ(FilterAnswer(items, 1, true), "*.*;-*.C;-*.TXT");
}

TEST_F(FilterMaskTest, EachAnswerChangesTheFilterAsTheUserMeansIt) {
    struct Case {
        const char* current;
        const char* answer;
        const char* filter;
    };
    // Taking a mask away drops it from a list of wanted masks, and when none is left the filter
    // becomes "- *.*", which shows nothing. If the filter starts with "*.*", an exclusion is added
    // instead, and choosing an excluded mask removes its exclusion.
    for (const Case& each : {
             Case{"*.*", "*.C", "*.C"},
             Case{"*.C", "*.TXT", "*.C;*.TXT"},
             Case{"*.C;*.TXT", "*.*;-*.TXT", "*.C"},
             Case{"*.TXT", "*.*;-*.TXT", "- *.*"},
             Case{"*.C;*.TXT", "*.*;-*.BAK", "*.C;*.TXT"},
             Case{"*.*", "*.*;-*.BAK", "*.*;-*.BAK"},
             Case{"*.*;-*.BAK", "*.BAK", "*.*"},
             Case{"*.*;-*.BAK", "*.*;- *.OBJ", "*.*;-*.BAK;-*.OBJ"},
             Case{"*.C", "- *.*", "- *.*"},
             Case{"- *.*", "*.C", "- *.*;*.C"},
             Case{"*.C", "*.*", "*.*"},
         }) {
        EXPECT_EQ(CombineFilter(each.current, each.answer), each.filter) << each.current << " + " << each.answer;
    }
}

TEST_F(FilterMaskTest, TheExtensionsOfTheFilesAreListedOnce) {
    TFileRecList files;
    for (const char* name : {"a.txt", "b.TXT", "Makefile", ".profile", "c.tar.gz"}) {
        files.Append(NewFileRecFromSearch(name, {}, 0, 0, core::FileAttr::Archive, SharePath("C:\\")));
    }
    files.Append(NewFileRecFromSearch("dir.d", {}, 0, 0, core::FileAttr::Directory, SharePath("C:\\")));
    std::vector<std::string> masks;
    for (const FilterItem& item : ExtensionItems(files, true)) masks.push_back(item.mask);
    // "*." stands for names without an extension, and ".profile" counts as one. Case is folded,
    // only the last part of "c.tar.gz" counts, and the directory adds no "*.D".
    EXPECT_EQ(masks, (std::vector<std::string>{"*.*", "*.", "*.GZ", "*.TXT"}));
    EXPECT_TRUE(ExtensionItems(TFileRecList(), true).empty());
}

}  // namespace
}  // namespace panels
