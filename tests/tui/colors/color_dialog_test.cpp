/*
 * Drives the colour dialog with scripted keys and reads the outcome from the shared palettes. In
 * most tests the keys are queued first, and EditColors then runs the dialog until they end it. The
 * rest look at the selector, the dialog's lists and the default palette directly. An attribute
 * holds the background in its high four bits and the foreground in its low four.
 */
#include "tui/colors/color_dialog.h"

#include <set>

#include "core/screen/screen.h"
#include "resources/tui/colours.h"
#include "tests/support/tui/tui_test.h"
#include "tui/colors/color_lists.h"
#include "tui/colors/color_selectors.h"
#include "tui/resources/dialogs.h"

namespace tui {
namespace {

// The entries of the first two items of the first two groups, less one.
constexpr std::size_t kFile = 84, kPrograms = 172;

using ColorDialog = test::TuiTest;

TEST_F(ColorDialog, ChangesOneEntryAndOpensThereAgain) {
    Attributes expected = Colors().Current();
    expected[kPrograms] = 0x5B;
    terminal.Press("Down Tab Down Alt+F Right Alt+B Down Enter");
    EXPECT_TRUE(EditColors({}));
    EXPECT_EQ(Colors().Current(), expected);

    // No group or item is chosen this time. The step from B to C lands on the same entry only
    // because the dialog opens where it was left.
    expected[kPrograms] = 0x5C;
    terminal.Press("Alt+F Right Enter");
    EditColors({});
    EXPECT_EQ(Colors().Current(), expected);
}

TEST_F(ColorDialog, IgnoresPlacesThatWereSavedForOtherGroups) {
    // If this saved place were followed, the edit would fall on some other entry than kFile.
    Colors().indexes = {1, {3, 3}};
    terminal.Press("Alt+F Right Enter");
    EditColors({});
    EXPECT_EQ(Colors().Current()[kFile], 0x1C);
}

TEST_F(ColorDialog, ShowsTheDefaultsAtOnceButKeepsThemOnlyWithOk) {
    Colors().Current()[kFile] = 0x4F;
    // The check runs as a step of the script, while the dialog is still open, and so proves that
    // the defaults take effect before OK.
    terminal.Press("Alt+D Alt+L").Then([] { EXPECT_EQ(Colors().Current(), DefaultPalette(PaletteKind::Color)); });
    terminal.Press("Alt+M Esc");
    // Esc must take back all that the keys changed: the colours, the kind of palette, the markers
    // and the blinking.
    EXPECT_FALSE(EditColors({}));
    EXPECT_EQ(Colors().appPalette, PaletteKind::Color);
    EXPECT_EQ(Colors().Current()[kFile], 0x4F);
    EXPECT_FALSE(Colors().showMarkers || core::Screen().blinking);

    terminal.Press("Alt+D Alt+L Enter");
    EXPECT_TRUE(EditColors({}));
    EXPECT_EQ(Colors().Current(), DefaultPalette(PaletteKind::Color));
    EXPECT_TRUE(core::Screen().blinking);
}

TEST_F(ColorDialog, HasSelectorsForEachKindOfScreen) {
    // The script waits until the selector of the chosen screen is drawn before it sends keys meant
    // for it.
    terminal.Press("Alt+M").WaitFor("(•) Normal").Press("Alt+S Up Enter");
    EditColors({});
    EXPECT_EQ(Colors().Of(PaletteKind::Mono)[kFile], 0x70);

    terminal.Press("Alt+W").WaitFor("Dark gray").Press("Alt+F Down Alt+B Down Enter");
    EditColors({});
    EXPECT_EQ(Colors().Of(PaletteKind::BlackWhite)[kFile], 0x8F);

    // The callback counts its calls, and a single one is expected for the whole run of the dialog.
    int vgaEdits = 0;
    terminal.Press("Alt+C Alt+1 Alt+F Left Enter");
    EditColors([&] { ++vgaEdits; });
    // One step left of the default 0x1B, just as the step right in an earlier test gives 0x1C.
    EXPECT_EQ(Colors().Current()[kFile], 0x1A);
    EXPECT_EQ(vgaEdits, 1);
}

TEST_F(ColorDialog, WalksThroughTheColoursInACircle) {
    // The sixteen colours stand in four rows of four. Down from the bottom of a column goes on at
    // the top of the next, so 13 leads to 2, and Up leads back. Left and Right run through the
    // rows in order, and both ways join 15 to 0.
    const struct {
        int from;
        Key key;
        int to;
    } cases[] = {{0, Key::Up, 15},   {2, Key::Up, 13},   {15, Key::Down, 0},
                 {13, Key::Down, 2}, {0, Key::Left, 15}, {15, Key::Right, 0}};
    TColorSelector selector({0, 0, 12, 4}, ColorPart::Foreground);
    for (const auto& [from, key, to] : cases) {
        selector.selColor = static_cast<std::uint8_t>(from);
        SendKey(&selector, key);
        EXPECT_EQ(selector.selColor, to) << from;
    }
}

TEST_F(ColorDialog, OffersEveryEntryThatIsInUseAndNoneIsInvisible) {
    // The dialog is loaded but not shown, since only the groups in its list are needed.
    const auto dialog = LoadResource<TDialog>(Dlg::Colors.Id());
    std::set<int> offered;
    for (const TColorGroup& group : dialog->Find<TColorGroupList>()->groups) {
        for (const TColorItem& item : group.items) offered.insert(item.index);
    }
    // Entries count from 1 and the palette from 0, hence the "- 1" below.
    for (int entry = 1; entry <= 213; ++entry) {
        const bool unused = entry == 79 || entry == 111 || (entry >= 126 && entry <= 138);
        // Exactly one of the two must hold: an entry in use is offered, and an unused one is not.
        // A new entry or a freed one therefore needs a change here too.
        EXPECT_NE(offered.contains(entry), unused) << entry;
        for (const Attributes& palette : Colors().palettes)
            EXPECT_NE(palette[entry - 1] >> 4, palette[entry - 1] & 0x0F) << entry;
    }
}

TEST_F(ColorDialog, TellsEveryKindOfFileApartInColour) {
    // A plain file, a selected one, then directories, programs and the other file types.
    constexpr int kEntries[] = {85, 87, 172, 173, 174, 175, 176, 177, 180, 181, 192, 193, 194, 195, 196};
    const Attributes palette = DefaultPalette(PaletteKind::Color);
    std::set<int> foregrounds;
    for (const int entry : kEntries) {
        EXPECT_EQ(palette[entry - 1] >> 4, palette[85 - 1] >> 4) << entry;
        // The insertion fails when the foreground was already taken. The 15 entries share one
        // background, and the test above forbids a foreground equal to it, so they use up all the
        // colours that are left. A further kind of file would find none of its own.
        EXPECT_TRUE(foregrounds.insert(palette[entry - 1] & 0x0F).second) << entry;
    }
}

}  // namespace
}  // namespace tui
