/*
 * Opens a real viewer window on a small file, finds a part of the indicator by its text on the
 * terminal, and clicks its cells one by one. Play runs after opening and after each click, so that
 * the screen and the viewer are up to date when they are examined.
 */
#include "editor/viewer/viewer_indicator.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/viewer/viewer_window.h"
#include "tests/support/tui/tui_test.h"

// A click on the viewer's indicator acts on the part drawn under the mouse, whichever of its cells it hits.

namespace editor {
namespace {

// Two bytes in UTF-8 but one cell on the screen, so the clicks count cells, not bytes.
constexpr std::string_view kUnsetMark = "\u00B7";

class ViewerIndicatorTest : public test::TuiTest {
protected:
    TFileViewer& Open(DisplayMode mode) {
        drive.Write("a.txt", "one\ntwo\nthree\n");
        auto* window = program.InsertWindow(std::make_unique<TViewerWindow>(ViewerSource{"C:\\a.txt"}, mode));
        Play();
        return *window->Viewer();
    }

    test::ScriptedTerminal::Place Shown(std::string_view text) const {
        const auto place = terminal.Find(text);
        EXPECT_TRUE(place) << text << "\n" << terminal.Text();
        // A missing text has already failed the expectation, and the default place lets the test
        // go on without reading an empty optional.
        return place.value_or(test::ScriptedTerminal::Place{});
    }
};

TEST_F(ViewerIndicatorTest, ARightClickOnABookmarkCellSetsTheBookmarkDrawnThere) {
    TFileViewer& viewer = Open(DisplayMode::Text);
    std::string unset = "<";
    for (int mark = 1; mark <= 9; ++mark) unset += kUnsetMark;
    // Found once, before the loop: after the first click a digit replaces a dot and this text is
    // gone. The "<" is at first.x, so mark 5 is five cells to the right.
    const auto first = Shown(unset + ">");
    for (const int mark : {1, 5, 9}) {
        terminal.Click(first.x + mark, first.y, host::MouseButton::Right);
        Play();
        // Slots count from zero, and a negative position means unset.
        EXPECT_GE(viewer.bookmarks[static_cast<std::size_t>(mark) - 1].position, 0) << mark;
        EXPECT_EQ(terminal.At(first.x + mark, first.y).ch, static_cast<char>('0' + mark));
    }
}

TEST_F(ViewerIndicatorTest, AClickOnAnyCellOfAFieldChangesThatField) {
    struct Case {
        DisplayMode mode;
        std::string shown;
        int cells;
        std::string after;
    };
    const Case cases[] = {
        {DisplayMode::Text, "<=>", 3, ">=<"},
        {DisplayMode::Text, "{00-255}", 8, "{32-127}"},
        {DisplayMode::Hex, "{00-255}", 8, "{32-127}"},
    };
    for (const Case& c : cases) {
        TFileViewer& viewer = Open(c.mode);
        for (int cell = 0; cell < c.cells; ++cell) {
            const auto at = Shown(c.shown);
            terminal.Click(at.x + cell, at.y);
            Play();
            EXPECT_TRUE(terminal.Shows(c.after)) << c.shown << " cell " << cell << "\n" << terminal.Row(at.y);
            // Clicks on through the field's other values until the starting one is back, since the
            // next cell is looked up by that text. The limit of four keeps a field that never
            // returns from hanging the test.
            for (int again = 0; !terminal.Shows(c.shown) && again < 4; ++again) {
                terminal.Click(at.x, at.y);
                Play();
            }
        }
        // Otherwise the next case could find this window's indicator.
        dynamic_cast<tui::TWindow&>(*viewer.owner).Close();
        Play();
    }
}

}  // namespace
}  // namespace editor
