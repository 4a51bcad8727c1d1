/*
 * Checks how palette files are written and read and how the VGA palette editor changes the sixteen
 * screen colours. Load writes raw bytes to the test drive and loads them, so that a test can spell
 * out a file. Colors() holds the attributes and their indexes, Screen() the palette and blinking,
 * and both are shared state that loading changes in place.
 */
#include "tui/colors/palette.h"
#include "app/palettes/palette_file.h"
#include "app/palettes/vga_palette_editor.h"
#include "app/settings/configuration.h"
#include "core/screen/screen.h"
#include "core/screen/vga_palette.h"
#include "tests/support/app/app_test.h"

namespace app {
namespace {

using namespace core;
using namespace tui;
using namespace std::string_literals;

class PaletteTest : public test::AppTest {
protected:
    void Load(const std::string& contents) {
        drive.Write("a.pal", contents);
        LoadPalette("C:\\a.pal");
    }
};

TEST_F(PaletteTest, SavedColoursComeBackFromTheMenu) {
    Colors().Current()[84] = 0x2E;
    Colors().indexes = ColorIndexes{1, {4, 5, 6}};
    Screen().palette[3] = {9, 8, 7};
    Screen().blinking = true;
    const ColorState saved = Colors();
    terminal.Type("MINE.PAL").Press("Enter");
    SavePaletteFile();
    const std::string file = ReadOwnFile("COLORS/MINE.PAL");
    // A length byte and 228 attributes fill the first 229 bytes. The indexes take 6, the mark VGAP
    // 4 and the sixteen colours 48, which puts BLNK at offset 287.
    EXPECT_EQ(file.substr(229, 10), "\x05\x01\x03\x04\x05\x06VGAP");
    EXPECT_EQ(file.substr(287), "BLNK\x01");

    Restart();
    ExpectShown("Mine").Press("1");
    LoadPaletteFile();
    EXPECT_EQ(Colors().palettes, saved.palettes);
    EXPECT_EQ(Colors().indexes, saved.indexes);
    EXPECT_EQ(GetDacColor(3), (Color{9, 8, 7}));
    EXPECT_TRUE(terminal.video.blinking);
    EXPECT_TRUE(OwnFileExists("QV.CFG"));
}

TEST_F(PaletteTest, WhatAFileLeavesOutStays) {
    Screen().blinking = true;
    // The first byte counts the attributes that follow, here two. The s suffix keeps the final
    // zero, which a plain literal would lose in the conversion to a string.
    Load("\x02\x11\x22\0"s);
    ASSERT_EQ(Colors().Current().size(), 228U);
    EXPECT_EQ(Colors().Current()[1], 0x22);
    EXPECT_EQ(Colors().Current()[227], '?');
    EXPECT_EQ(Screen().palette, host::kStandardPalette);

    // This file has no attributes, a one-byte index block that yields no indexes, and 48 bytes
    // that make each colour {5, 5, 5}. It has no BLNK part, so blinking stays on.
    Load("\0\x01\x09VGAP"s + std::string(48, '\x05'));
    EXPECT_EQ(Colors().Current()[1], 0x22);
    EXPECT_FALSE(Colors().indexes);
    EXPECT_EQ(GetDacColor(0), (Color{5, 5, 5}));
    EXPECT_TRUE(Screen().blinking);
}

TEST_F(PaletteTest, ACutFileIsReportedAndChangesNothing) {
    ExpectMessage("Cannot read colours");
    // E4 announces 228 attributes, but only two follow.
    Load("\xE4\x11\x22");
    EXPECT_EQ(Colors().Current(), DefaultPalette(PaletteKind::Color));
}

TEST_F(PaletteTest, TheSuppliedStandardUndoesAnother) {
    LoadPalette("Z:\\program\\defaults\\COLORS\\NIGHT.PAL");
    EXPECT_NE(ReadPalette16(), host::kStandardPalette);
    LoadPalette("Z:\\program\\defaults\\COLORS\\STANDARD.PAL");
    EXPECT_EQ(ReadPalette16(), host::kStandardPalette);
}

TEST_F(PaletteTest, TheEditorMixesAtOnceAndKeepsOnlyOnOk) {
    const auto mix = [&](std::string_view lastKey) {
        // Down selects colour 1, {0, 0, 42} in the standard palette. Two steps right raise red to
        // 2 and one step left lowers blue to 41, which the screen shows before the dialog ends.
        terminal.Press("Home Down Alt+R Right Right Alt+B Left");
        ExpectShown("Blue      41").Then([] { EXPECT_EQ(GetDacColor(1), (Color{2, 0, 41})); }).Press(lastKey);
        EditVgaPalette();
    };
    mix("Esc");
    EXPECT_EQ(ReadPalette16(), host::kStandardPalette);
    EXPECT_FALSE(ConfigChanged());
    mix("Enter");
    Palette16 expected = host::kStandardPalette;
    expected[1] = {2, 0, 41};
    EXPECT_EQ(Screen().palette, expected);
    EXPECT_TRUE(ConfigChanged());

    ExpectShown("Number     1").Press("Alt+S Enter");
    EditVgaPalette();
    EXPECT_EQ(Screen().palette, host::kStandardPalette);
}

TEST_F(PaletteTest, WithoutColourOneLevelSetsAllThree) {
    Colors().appPalette = PaletteKind::BlackWhite;
    terminal.Press("Home Down Alt+G Right Enter");
    EditVgaPalette();
    EXPECT_EQ(Screen().palette[1], (Color{15, 15, 15}));
}

}  // namespace
}  // namespace app
