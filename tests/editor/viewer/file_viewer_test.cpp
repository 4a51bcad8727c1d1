/*
 * Drives a file viewer on the desktop directly, without a window or a file on a drive: the text
 * comes from a memory stream. The tests scroll it by lines and compare the position it reports and
 * the rows on the terminal. Another writes the viewer to a stream and builds a second one from it.
 */
#include "editor/viewer/file_viewer.h"

#include <memory>
#include <string>

#include "core/streams/memory_stream.h"
#include "tests/support/tui/tui_test.h"

namespace editor {
namespace {

using core::TRect;

class FileViewerTest : public test::TuiTest {
protected:
    TDialogViewer& View(std::string text, DisplayMode mode = DisplayMode::Text, TRect bounds = TRect(0, 1, 40, 6)) {
        auto stream = std::make_unique<core::TMemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
        auto viewer = std::make_unique<TDialogViewer>(bounds, std::move(stream), ViewerSource{}, nullptr, true, mode);
        // The desktop takes ownership, so the reference is good only as long as the viewer stays
        // inserted there.
        return *desktop.Insert(std::move(viewer));
    }

    static std::string Numbered(int lines) {
        std::string text;
        for (int line = 1; line <= lines; ++line) text += "line " + std::to_string(line) + "\n";
        return text;
    }
};

TEST_F(FileViewerTest, PagesThroughAFileLargerThanItsWindowAndBack) {
    TDialogViewer& viewer = View(Numbered(20000));
    ASSERT_TRUE(viewer.IsOpen());
    // The text has 208894 bytes, but the buffer holds just one window of it.
    EXPECT_EQ(std::ssize(viewer.buffer), TFileViewer::kWindowSize);
    int shown = 1;
    std::vector<std::int64_t> positions{viewer.ShownPosition()};
    for (int page = 0; page < 3000; ++page) {
        viewer.LinesForward(4);
        shown += 4;
        positions.push_back(viewer.ShownPosition());
    }
    EXPECT_TRUE(terminal.Row(2).starts_with("line " + std::to_string(shown))) << terminal.Row(2);
    // positions[n] is the place after n pages, so 3000 pages down leave 3001 entries and the first
    // step back must land on entry 2999.
    for (int page = 2999; page >= 0; --page) {
        viewer.LinesBack(4);
        ASSERT_EQ(viewer.ShownPosition(), positions[static_cast<std::size_t>(page)]) << "page " << page;
    }
    EXPECT_EQ(viewer.ShownPosition(), 0);
    EXPECT_EQ(terminal.Row(2), "line 1");
    EXPECT_EQ(terminal.Row(3), "line 2");
}

TEST_F(FileViewerTest, TheEndOfAShortFileStaysOnTheScreen) {
    TDialogViewer& viewer = View("a\nb\n");
    // Both lines fit in the five rows, so there is nothing to scroll to.
    viewer.LinesForward(1);
    EXPECT_EQ(viewer.ShownPosition(), 0);
    TDialogViewer& empty = View("");
    empty.LinesForward(3);
    empty.LinesBack(3);
    EXPECT_EQ(empty.ShownPosition(), 0);
}

TEST_F(FileViewerTest, AHexRowKeepsItsSeparatorWhereTheFullRowsHaveIt) {
    TDialogViewer& viewer = View("0123456789", DisplayMode::Hex, TRect(0, 1, 40, 6));
    viewer.DrawView();
    // Ten bytes at seven a row leave three for the second row, whose separator must still line up
    // with that of the first.
    EXPECT_EQ(viewer.bytesPerLine, 7);
    const std::string first = terminal.Row(2);
    const std::string last = terminal.Row(3);
    EXPECT_TRUE(first.starts_with("00000000: 30 31 32")) << first;
    EXPECT_EQ(first.find("\u2502"), last.find("\u2502")) << first << "\n" << last;
}

TEST_F(FileViewerTest, TheStoredFormGivesTheSameViewBack) {
    TDialogViewer& viewer = View(Numbered(100));
    viewer.LinesForward(10);
    viewer.bookmarks[2] = {5, 42};
    core::TMemoryStream stream;
    viewer.Store(stream);
    // Storing leaves the stream at its end, and loading reads from the current place.
    stream.Seek(0);
    const TFileViewer loaded(stream);
    EXPECT_TRUE(stream.Ok());
    EXPECT_EQ(loaded.bookmarks[2], (app::ViewerBookmark{5, 42}));
    EXPECT_EQ(loaded.embedded, viewer.embedded);
}

}  // namespace
}  // namespace editor
