#include "editor/viewer/viewer_window.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "resources/editor/viewer.h"
#include "tests/support/tui/tui_test.h"
#include "tui/views/view.h"

namespace editor {
namespace {

class ViewerWindowTest : public test::TuiTest {
protected:
    TFileViewer& Open(std::string_view name, DisplayMode mode = DisplayMode::Text) {
        auto* window =
            program.InsertWindow(std::make_unique<TViewerWindow>(ViewerSource{"C:\\" + std::string(name)}, mode));
        EXPECT_TRUE(window);
        return *window->Viewer();
    }
};

TEST_F(ViewerWindowTest, SearchFindsTextAcrossTheWindowsBorderAndFarBeyond) {
    std::string text(100000, '.');
    text.replace(32766, 6, "needle");
    text.replace(90000, 6, "NEEDLE");
    drive.Write("big.txt", text);
    TFileViewer& viewer = Open("big.txt");
    ViewerSearch() = {.text = "needle"};
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    EXPECT_EQ(viewer.foundPos - 1, 32766);
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    EXPECT_EQ(viewer.foundPos - 1, 90000);
    // Nothing more: a message, and the next search starts again from the top line.
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("not found")); }).Press("Enter");
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    EXPECT_LT(viewer.foundPos, 0);
}

TEST_F(ViewerWindowTest, TwoTypedBytesAreWrittenBackAndNothingElse) {
    drive.Write("data.bin", std::string(64, 'x'));
    TFileViewer& viewer = Open("data.bin", DisplayMode::Hex);
    terminal.Type("41").Press("Right Right").Type("42");
    Play();
    EXPECT_TRUE(viewer.modified);
    terminal.Press("Enter");  // yes, save
    EXPECT_FALSE(viewer.SaveChanges());
    std::string expected(64, 'x');
    expected[0] = 'A';
    expected[2] = 'B';
    EXPECT_EQ(drive.Read("data.bin"), expected);
}

TEST_F(ViewerWindowTest, AReadOnlyFileTakesTheEditAndStaysReadOnly) {
    drive.Write("ro.bin", std::string(16, 'x'));
    drive.SetMode("ro.bin", 0444);
    TFileViewer& viewer = Open("ro.bin", DisplayMode::Hex);
    terminal.Type("41");
    Play();
    terminal.Press("Enter");
    EXPECT_FALSE(viewer.SaveChanges());
    EXPECT_EQ(drive.Read("ro.bin"), "A" + std::string(15, 'x'));
    EXPECT_EQ(drive.Mode("ro.bin") & 0777, 0444u);
}

TEST_F(ViewerWindowTest, CancelKeepsTheEditsAndTheFileAsTheyAre) {
    drive.Write("data.bin", std::string(100000, 'x'));
    TFileViewer& viewer = Open("data.bin", DisplayMode::Hex);
    terminal.Type("41");
    Play();
    // A jump to the end would read another part of the file over the edit: cancelled, nothing moves.
    terminal.Press("Ctrl+PgDn").Then([&] { EXPECT_TRUE(terminal.Shows("Save the changes?")); }).Press("Esc");
    Play();
    EXPECT_EQ(viewer.ShownPosition(), 0);
    terminal.Press("Esc");
    EXPECT_TRUE(viewer.SaveChanges());
    EXPECT_TRUE(viewer.modified);
    EXPECT_EQ(viewer.buffer[0], 0x41);
    EXPECT_EQ(drive.Read("data.bin"), std::string(100000, 'x'));
}

TEST_F(ViewerWindowTest, SearchFindsTextBeyondFourGigabytes) {
    constexpr std::int64_t kFar = (4LL << 30) + 100;
    drive.Write("sparse.bin");
    std::filesystem::resize_file(drive.HostPath("sparse.bin"), kFar + 4096);
    {
        std::fstream file(drive.HostPath("sparse.bin"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(kFar);
        file << "needle";
    }
    TFileViewer& viewer = Open("sparse.bin");
    viewer.SetPosition(kFar - 1000);
    ViewerSearch() = {.text = "needle"};
    SendCommand(&viewer, Cmd::ViewerSearchAgain);
    EXPECT_EQ(viewer.foundPos - 1, kFar);
}

TEST_F(ViewerWindowTest, AFileThatShrinksWhileShownIsTakenAsItIsNow) {
    drive.Write("log.txt", std::string(200000, 'y'));
    TFileViewer& viewer = Open("log.txt");
    std::filesystem::resize_file(drive.HostPath("log.txt"), 10);
    terminal.Press("PgDn PgDn Ctrl+PgDn PgUp Ctrl+PgUp");
    Play();
    viewer.SetPosition(150000);
    EXPECT_LE(viewer.bufPos + std::ssize(viewer.buffer), 10);
}

TEST_F(ViewerWindowTest, ACopyOntoTheViewedFileIsRefused) {
    drive.Write("a.txt", "keep me");
    TFileViewer& viewer = Open("a.txt");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("onto itself")); }).Press("Enter");
    EXPECT_FALSE(viewer.CopyToFile("C:\\a.txt"));
    EXPECT_EQ(drive.Read("a.txt"), "keep me");
}

}  // namespace
}  // namespace editor
