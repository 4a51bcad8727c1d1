/*
 * Runs the logo view under a scripted terminal: the fixture queues ShowLogo as the first step, and
 * each test adds the keys and texts it expects before RunAboutBox opens the box.
 */
#include "app/desktop/logo_view.h"

#include "tests/support/app/app_test.h"
#include "tui/program/message_box.h"

namespace app {
namespace {

class LogoTest : public test::AppTest {
protected:
    LogoTest() { terminal.Then(ShowLogo); }

    void RunAboutBox() {
        // Queued before the box opens, because the call returns only once the box is closed.
        terminal.Press("Esc");
        tui::MessageBoxRect({10, 2, 60, 20}, "Version", {}, {tui::BoxKind::About, tui::BoxButton::Ok});
    }
};

TEST_F(LogoTest, ShowsBothPicturesAndThenTheCredits) {
    terminal.WaitFor("█ ████████████ ██ ▒▒▒▒▒▒   ▒▒▒ █").WaitFor("█ █ ███ █ █  █  █ █ ██ █  █  █ █");
    terminal.WaitFor("Two panels, and everything");
    RunAboutBox();
}

TEST_F(LogoTest, TheKeysScrollTheCreditsAndWrapToTheirEnd) {
    terminal.Press("Down Down");
    ExpectShown("Two panels").Press("Up Up Up");
    ExpectShown("for reading this far");
    RunAboutBox();
}

}  // namespace
}  // namespace app
