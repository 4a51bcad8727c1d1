/*
 * Clicks on the parts of the indicator at the bottom of an editor window and checks both the
 * editor's state and the redrawn screen. The fixture opens a small CrLf file and draws it; tests
 * find a part by its visible text, click a cell of it and let the program run before they look
 * again. The last test checks the layout itself, without the screen.
 */
#include "editor/edit/editor_indicator.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings/editor_settings.h"
#include "editor/edit/editor_view.h"
#include "editor/edit/editor_window.h"
#include "tests/support/tui/tui_test.h"

namespace editor {
namespace {

// As the screen shows them.
constexpr std::string_view kUnsetBookmark = "\u00B7";
constexpr std::string_view kStreamBlock = "(\u2194)";
constexpr std::string_view kColumnBlock = "(\u2195)";

class EditorIndicatorTest : public test::TuiTest {
protected:
    EditorIndicatorTest() {
        RegisterEditorTypes();
        app::GetEditorSettings().fastBookmark = true;
        drive.Write("m.txt", "one\r\ntwo\r\n");
        auto window = TEditorWindow::Open(core::TRect(0, 0, 80, 23), EditorRole::File, "C:\\m.txt");
        // Taken before the window is moved into the program, which owns it from then on.
        editor = window->Editor();
        program.InsertWindow(std::move(window));
        Play();
    }

    // Where the indicator shows `text`, on the window's bottom line.
    test::ScriptedTerminal::Place Shown(std::string_view text) const {
        const auto place = terminal.Find(text);
        const tui::TView& window = *editor->owner;
        EXPECT_TRUE(place && place->y == window.MakeGlobal({0, window.size.y - 1}).y) << text;
        return place.value_or(test::ScriptedTerminal::Place{});
    }

    TEditor* editor = nullptr;
};

// A right-click on the cell that shows a bookmark's place sets that bookmark, and its digit appears in that cell.
TEST_F(EditorIndicatorTest, ARightClickOnABookmarkCellSetsTheBookmarkDrawnThere) {
    // The "<" fills the first cell, so bookmark n is drawn n cells to the right of the place
    // found.
    std::string unset = "<";
    for (int mark = 1; mark <= 9; ++mark) unset += kUnsetBookmark;
    const auto first = Shown(unset + ">");
    for (const int mark : {1, 5, 9}) {
        terminal.Click(first.x + mark, first.y, host::MouseButton::Right);
        Play();
        // A mark that is not set has a y below 0.
        EXPECT_GE(editor->Text().marks[static_cast<std::size_t>(mark)].y, 0) << mark;
        EXPECT_EQ(terminal.At(first.x + mark, first.y).ch, static_cast<char>('0' + mark));
    }
    EXPECT_LT(editor->Text().marks[2].y, 0);
}

// Every other part changes what is drawn in it when it is clicked, whichever of its cells the click hits.
TEST_F(EditorIndicatorTest, AClickOnAnyCellOfAPartActsOnThatPart) {
    struct Case {
        std::string shown;
        // Counted by hand, since the shown text is UTF-8: "(↔)" is 5 bytes long but fills 3 cells.
        int cells;
        std::string after;
    };
    const Case cases[] = {
        {std::string(kStreamBlock), 3, std::string(kColumnBlock)},
        {"CrLf", 4, "Lf"},
        {"DOS", 3, "WIN"},
    };
    for (const Case& c : cases) {
        for (int cell = 0; cell < c.cells; ++cell) {
            const auto at = Shown(c.shown);
            terminal.Click(at.x + cell, at.y);
            Play();
            EXPECT_TRUE(terminal.Row(at.y).find(c.after) != std::string::npos) << c.shown << " cell " << cell;
            // Back to where it was, through the same part.
            for (int again = 0; !terminal.Shows(c.shown) && again < 4; ++again) {
                // One click may lead to a further value instead of back, as a part can have more
                // than two. The bound ends the loop if the first value does not return.
                terminal.Click(at.x, at.y);
                Play();
            }
        }
    }
}

TEST_F(EditorIndicatorTest, AClickOnTheLineAndColumnAsksForALine) {
    const auto colon = Shown("1:1");
    // The place found is that of the first "1", so one cell further is the colon.
    terminal.Click(colon.x + 1, colon.y).Then([&] { EXPECT_TRUE(terminal.Shows("Go to line")); }).Press("Esc");
    Play();
}

TEST_F(EditorIndicatorTest, TheTextAndTheClickMapAreOneLayout) {
    const TIndicatorLayout layout = TEditorIndicator::Layout(*editor, '=');
    ASSERT_FALSE(layout.parts.empty());
    int end = 0;
    for (const auto& span : layout.parts) {
        // Spans are half open, from first up to but without end, so two parts may touch but not
        // overlap.
        EXPECT_LE(end, span.first);
        EXPECT_LT(span.first, span.end);
        end = span.end;
    }
    EXPECT_LE(end, std::ssize(layout.text));
    const auto& marks = layout.parts.back();
    EXPECT_EQ(marks.part, IndicatorPart::Bookmarks);
    // Byte FA is the middle dot in the DOS code pages, the character that the screen shows as
    // U+00B7.
    EXPECT_EQ(layout.text.substr(static_cast<std::size_t>(marks.first), 9), std::string(9, '\xFA'));
}

}  // namespace
}  // namespace editor
