/*
 * Drives the window list dialog over windows whose listed names and consent to closing are set by
 * the test.
 */
#include "app/desktop/window_list.h"

#include "resources/tui/commands.h"
#include "tests/support/app/app_test.h"
#include "tui/views/window.h"

namespace app {
namespace {

using namespace tui;

struct Listed : TWindow {
    explicit Listed(std::string name, Numbering numbering = Numbering::Numbered)
        : TWindow({0, 0, 20, 6}, "", numbering), listedAs(std::move(name)) {}

    void HandleEvent(TEvent& event) override {
        TWindow::HandleEvent(event);
        // Answers with the listed name, as the title passed to TWindow is empty.
        if (event.IsCommand(Cmd::GetWindowTitle)) event.Answer(listedAs);
    }

    bool Valid(CommandId command) override { return command != Cmd::Close || mayClose; }

    std::string listedAs;
    bool mayClose = true;
};

using WindowListTest = test::AppTest;

TEST_F(WindowListTest, OpensOnTheNextWindowOrTheNextEditor) {
    auto* editor = Open<Listed>("Edit - a");
    auto* panels = Open<Listed>("Panels", Numbering::None);
    Open<Listed>("");
    Open<Listed>("Edit - b");
    ExpectShown("1 Edit - a").Press("Enter");
    WindowListDialog();
    EXPECT_EQ(desktop.current, editor);

    panels->Select();
    terminal.Press("Up Down Enter");
    WindowListDialog();
    EXPECT_EQ(desktop.current, editor);
}

TEST_F(WindowListTest, ClosesThoseThatAgreeAndEndsWithTheLast) {
    // A ViewRef turns false once its view is destroyed, so it can still be asked after the close.
    const ViewRef<Listed> stubborn = Open<Listed>("Stubborn");
    const ViewRef<Listed> willing = Open<Listed>("Willing");
    stubborn->mayClose = false;
    // The first Alt+C meets the refusal, and the second closes the other window. The step then
    // lifts the refusal, so that the last Alt+C empties the list and ends the dialog.
    terminal.Press("Alt+C Down Alt+C").Then([&] {
        EXPECT_TRUE(stubborn && !willing);
        EXPECT_FALSE(terminal.Shows("Willing"));
        stubborn->mayClose = true;
    });
    terminal.Press("Alt+C");
    WindowListDialog();
    EXPECT_FALSE(stubborn);
}

}  // namespace
}  // namespace app
