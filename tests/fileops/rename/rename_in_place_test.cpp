/*
 * Opens a panel window on a directory with one file and types a new name over the entry, once for
 * each pairing of two rename methods and three palettes. The check runs from the terminal's script
 * while the input line is still open, and Esc then gives the rename up, so that old.txt is there
 * for the next round.
 */
#include "fileops/rename/rename_tool.h"

#include <gtest/gtest.h>

#include <string>

#include "core/files/files.h"
#include "panels/panel/file_panel.h"
#include "panels/window/panel_window.h"
#include "tests/support/panels/panels_test.h"
#include "tui/colors/palette.h"

namespace fileops {
namespace {

class RenameInPlaceTest : public test::PanelsTest {
protected:
    RenameInPlaceTest() {
        drive.Write("dir/old.txt", "x");
        // The window is opened after this, so that its panel lists the directory that holds
        // old.txt.
        static_cast<void>(core::ChDirEx("C:\\dir"));
        panels::ActivePanelDir().clear();
        panels::RegisterPanelViews();
        window = Open<panels::TPanelWindow>(desktop.GetExtent());
        Play();
    }

    panels::TFilePanel& Panel() { return window->Panel(window->ActiveSide()); }

    panels::TPanelWindow* window = nullptr;
};

// Every character of the line laid over the entry differs from its background, in every palette that ships, for the
// long name and for the 8.3 name; and either stands where the panel draws it.
TEST_F(RenameInPlaceTest, TheTypedNameIsLegibleInEveryPalette) {
    using Rename = void (TRenameTool::*)(panels::TFilePanel&, panels::TFileRec&);
    const Rename renames[] = {&TRenameTool::QuickRenameLong, &TRenameTool::QuickRenameShort};
    const tui::PaletteKind palettes[] = {tui::PaletteKind::Color, tui::PaletteKind::BlackWhite, tui::PaletteKind::Mono};
    for (const Rename rename : renames) {
        for (const tui::PaletteKind kind : palettes) {
            tui::Colors().appPalette = kind;
            panels::TFilePanel& panel = Panel();
            panel.SetCurrent(panel.files.IndexOfName("old.txt"));
            const core::TPoint cell = panel.MakeGlobal(panel.CurrentCell());
            // Queued first, because the rename call below does not return until Esc has closed the
            // line.
            terminal.Type("new")
                .Then([&] {
                    int shown = 0;
                    for (int x = cell.x; x < cell.x + panel.ItemWidth(); ++x) {
                        const host::Cell at = terminal.At(x, cell.y);
                        if (at.ch == ' ') continue;
                        ++shown;
                        // The low four bits are the character's colour and the next four its
                        // background: 0x1F is 15 on 1 and can be read, 0x11 is 1 on 1 and cannot.
                        EXPECT_NE(at.attr & 0x0F, at.attr >> 4 & 0x0F)
                            << "palette " << static_cast<int>(kind) << " column " << x << " '" << at.ch << "'";
                    }
                    // Blanks are skipped above, so an empty line would pass the loop; the three
                    // letters of "new" have to be counted.
                    EXPECT_GE(shown, 3);
                    // Either name where the panel draws it.
                    EXPECT_EQ(terminal.At(cell.x, cell.y).ch, 'n') << terminal.Row(cell.y);
                    EXPECT_NE(terminal.Row(cell.y).find("new"), std::string::npos) << terminal.Row(cell.y);
                })
                .Press("Esc");
            TRenameTool tool;
            (tool.*rename)(panel, *panel.CurrentRec());
            Play();
        }
    }
    EXPECT_TRUE(drive.Exists("dir/old.txt"));
}

}  // namespace
}  // namespace fileops
