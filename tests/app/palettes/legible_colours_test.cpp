#include <gtest/gtest.h>

#include <string>

#include "app/palettes/palette_file.h"
#include "core/screen/vga_palette.h"
#include "tests/support/app/app_test.h"
#include "tui/colors/palette.h"

// Every text is drawn in a colour that differs from its background, in every palette that ships: the three palettes of
// attributes, and the colours of every palette file laid out for the user. The walk goes over every entry that a view
// uses, so that an entry or a palette file added later is walked too.

namespace app {
namespace {

using namespace tui;

// The entries that no view uses (tui/colors/palette.h).
bool Unused(std::size_t entry) { return entry == 79 || entry == 111 || (entry >= 126 && entry <= 138) || entry >= 214; }

int Foreground(Attr attr) { return attr & 0x0F; }
int Background(Attr attr) { return attr >> 4 & 0x0F; }

TEST(LegibleColoursTest, EveryEntryOfEveryPaletteDiffersFromItsBackground) {
    for (const PaletteKind kind : {PaletteKind::Color, PaletteKind::BlackWhite, PaletteKind::Mono}) {
        const Attributes palette = DefaultPalette(kind);
        for (std::size_t entry = 1; entry <= palette.size(); ++entry) {
            if (Unused(entry)) continue;
            const Attr attr = palette[entry - 1];
            EXPECT_NE(Foreground(attr), Background(attr))
                << "palette " << static_cast<int>(kind) << " entry " << entry << " is " << std::hex << int{attr};
        }
    }
}

class PaletteFilesTest : public test::AppTest {};

TEST_F(PaletteFilesTest, EveryShippedPaletteFileKeepsEveryEntryLegible) {
    const std::vector<std::string> files = home.Names("program/defaults/COLORS");
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        Restart();
        LoadPalette("Z:\\program\\defaults\\COLORS\\" + name);
        const Attributes& palette = Colors().Current();
        for (std::size_t entry = 1; entry <= palette.size(); ++entry) {
            if (Unused(entry)) continue;
            const Attr attr = palette[entry - 1];
            EXPECT_NE(core::GetDacColor(Foreground(attr)), core::GetDacColor(Background(attr)))
                << name << " entry " << entry << " is " << std::hex << int{attr};
        }
    }
}

}  // namespace
}  // namespace app
