#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "resources/app/commands.h"
#include "resources/app/main_menu.h"
#include "resources/tui/commands.h"
#include "tests/support/main/window_kinds.h"
#include "tui/colors/palette.h"
#include "tui/dialogs/dialog.h"
#include "tui/menus/menu_bar.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/resource_file.h"

// Every character on the screen is drawn in a colour that differs from its background, in each of the palettes that
// ship, with every dialog of the dialog file and every kind of window in front. The dialogs are walked from the loaded
// file, so that one declared later is walked too.

namespace korvalith {
namespace {

using namespace tui;

constexpr PaletteKind kPalettes[] = {PaletteKind::Color, PaletteKind::BlackWhite, PaletteKind::Mono};

// Blanks, and the blocks and shades that fill an area with a colour rather than show a character.
bool IsFill(char c) {
    constexpr std::string_view kFills{"\x20\x00\xFF\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF", 11};
    return kFills.find(c) != std::string_view::npos;
}

class LegibleScreens : public test::WindowKindsTest {
protected:
    LegibleScreens() { drive.Write("a.txt", "hello\n"); }

    // The cells whose character cannot be told from its background, with what the screen is.
    std::string Illegible(std::string_view what) const {
        std::ostringstream found;
        for (int y = 0; y < terminal.video.size.height; ++y) {
            for (int x = 0; x < terminal.video.size.width; ++x) {
                const host::Cell cell = terminal.At(x, y);
                if (IsFill(cell.ch)) continue;
                if ((cell.attr & 0x0F) != (cell.attr >> 4 & 0x0F)) continue;
                found << what << ": '" << cell.ch << "' at " << x << "," << y << " in " << std::hex << int{cell.attr}
                      << std::dec << "\n";
            }
        }
        const std::string text = found.str();
        return text.empty() ? text : text + terminal.Text();
    }

    void UsePalette(PaletteKind kind) {
        Colors().appPalette = kind;
        program->Repaint();
        Play();
    }
};

TEST_F(LegibleScreens, EveryDialogIsLegibleInEveryPalette) {
    Send(Cmd::NewPanelWindow);
    int walked = 0;
    for (const PaletteKind kind : kPalettes) {
        UsePalette(kind);
        const TResourceFile& file = OpenResourceFile();
        for (int entry = 0; entry < file.Count(); ++entry) {
            std::unique_ptr<core::TObject> object = file.Get(DialogId(entry));
            auto* dialog = dynamic_cast<TDialog*>(object.get());
            if (!dialog) continue;
            ++walked;
            const std::string what =
                "palette " + std::to_string(static_cast<int>(kind)) + ", dialog " + std::to_string(entry);
            terminal.Then([&, what] { EXPECT_EQ(Illegible(what), ""); }).Press("Esc");
            detail::ExecOnDesktop(*dialog);
        }
    }
    EXPECT_GT(walked, 300);
}

// The kinds of window are those that the main menu's items open, in front of the panels.
TEST_F(LegibleScreens, EveryWindowKindIsLegibleInEveryPalette) {
    const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::MainMenu);
    ASSERT_NE(bar, nullptr);
    const std::vector<std::pair<HelpId, CommandId>> kinds = WindowKinds(*bar->menu);
    EXPECT_GT(kinds.size(), 5u);
    for (const PaletteKind kind : kPalettes) {
        for (const auto& [context, opener] : kinds) {
            StartFresh(opener);
            UsePalette(kind);
            EXPECT_EQ(Illegible("palette " + std::to_string(static_cast<int>(kind)) + ", the window that item " +
                                std::to_string(Number(opener)) + " opens"),
                      "");
        }
    }
}

}  // namespace
}  // namespace korvalith
