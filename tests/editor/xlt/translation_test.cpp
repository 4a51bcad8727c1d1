/*
 * Loads table files of byte pairs into a Translation and checks the table and the two directions
 * that use it. The files are written under upper-case names with an extension and asked for in
 * lower case without one.
 */
#include "editor/xlt/translation.h"

#include <string>

#include "tests/support/tui/tui_test.h"

namespace editor {
namespace {

class TranslationTest : public test::TuiTest {
protected:
    TranslationTest() { home.MakeDirectory("start/XLT"); }
};

TEST_F(TranslationTest, ATableFileSetsEachPairAndNothingMore) {
    home.Write("start/XLT/ONE.XLT", "ab!");
    home.Write("start/XLT/SHORT.XLT", "a");
    std::string many;
    // Pairs 0 to 255 name each byte value once; 256 to 299 start again at byte 0.
    for (int pair = 0; pair < 300; ++pair) many += std::string{static_cast<char>(pair % 256), 'z'};
    home.Write("start/XLT/MANY.XLT", many);

    Translation translation;
    translation.SetCodePage(core::CodePage::Windows);
    // A load that is refused must leave this table as it was.
    const core::XlatTable windows = translation.xltTable;
    EXPECT_FALSE(translation.LoadXltTable("short"));
    EXPECT_FALSE(translation.xltLoaded);
    EXPECT_EQ(translation.xltTable, windows);
    EXPECT_FALSE(translation.LoadXltTable("missing"));

    // An odd last byte is no pair; every other byte stands for itself.
    ASSERT_TRUE(translation.LoadXltTable("one"));
    EXPECT_TRUE(translation.xltLoaded);
    EXPECT_EQ(translation.xltTable['a'], 'b');
    EXPECT_EQ(translation.xltTable['!'], '!');
    EXPECT_EQ(translation.xltTable[0xE0], 0xE0);
    // Both 'a' and 'b' now show as 'b'; the way back gives 'a'.
    EXPECT_EQ(translation.FromScreen('b'), 'a');
    EXPECT_EQ(translation.ToScreen("cab"), "cbb");

    // Only the first 256 pairs count.
    ASSERT_TRUE(translation.LoadXltTable("many"));
    for (int byte = 0; byte < 256; ++byte) EXPECT_EQ(translation.xltTable[static_cast<std::size_t>(byte)], 'z');
}

}  // namespace
}  // namespace editor
