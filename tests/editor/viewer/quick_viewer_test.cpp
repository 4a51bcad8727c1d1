/*
 * Follows a quick viewer through its life inside a window: made together with a scroll bar, told
 * by command which file to show, moved, and destroyed. The window's view count before the viewer
 * was made is the measure for what making adds and destroying removes.
 */
#include "editor/viewer/quick_viewer.h"

#include <string>

#include "editor/viewer/file_viewer.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tests/support/tui/tui_test.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/views/group.h"
#include "tui/views/window.h"

namespace editor {
namespace {

using core::TRect;

class QuickViewerTest : public test::TuiTest {};

TEST_F(QuickViewerTest, ShowsTheFilesThatThePanelsNameAndGoesWithItsScrollBar) {
    drive.Write("a.txt", "first file\n");
    drive.Write("b.txt", "second file\n");
    auto* window = Open<tui::TWindow>(TRect(0, 0, 60, 12), "Panels", tui::Numbering::None);
    const int before = window->Count();
    auto* viewer = dynamic_cast<TQuickViewer*>(MakeQuickViewer(*window, TRect(1, 1, 30, 11)));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->scrollBar);
    EXPECT_EQ(window->Count(), before + 2);
    // Right edges are exclusive: columns 1 to 30 are split into 1 to 29 for the text and 29 to 30
    // for the bar.
    EXPECT_EQ(viewer->GetBounds(), TRect(1, 1, 29, 11));
    EXPECT_EQ(viewer->scrollBar->GetBounds(), TRect(29, 1, 30, 11));

    SendCommand(viewer, Cmd::CurrentFileChanged, std::string("C:\\a.txt"));
    window->DrawView();
    EXPECT_TRUE(terminal.Shows("first file"));
    SendCommand(viewer, Cmd::CurrentFileChanged, std::string("C:\\b.txt"));
    window->DrawView();
    EXPECT_TRUE(terminal.Shows("second file"));
    EXPECT_FALSE(terminal.Shows("first file"));

    // Esc is the panels' own, and a half that moves takes the bar along.
    tui::TEvent esc = tui::TEvent::OfKey(tui::Key::Esc);
    viewer->HandleEvent(esc);
    EXPECT_FALSE(esc.Empty());
    EXPECT_TRUE(viewer->Valid(Cmd::Close));
    // The rectangle passed includes the bar's column, so of 31 to 59 the bar gets 58 to 59.
    viewer->ChangeBounds(TRect(31, 1, 59, 11));
    EXPECT_EQ(viewer->scrollBar->GetBounds(), TRect(58, 1, 59, 11));

    viewer->Destroy();
    // Destroyed views are deleted here. The bar has to go with its viewer, or the count would stay
    // one too high.
    tui::DeleteDestroyedViews();
    EXPECT_EQ(window->Count(), before);
}

}  // namespace
}  // namespace editor
