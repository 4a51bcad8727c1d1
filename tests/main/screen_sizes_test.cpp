// The sizes that the user switches between: the own sizes, and the size that a saved desktop had.

#include "app/run/run_command.h"
#include "app/settings/system_settings.h"
#include "resources/app/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/program/program.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

constexpr ScreenSize kOddSize{100, 30};  // a size that none of the modes has
constexpr int kOwnSize80x30 = 0x93;

class ScreenSizes : public test::MainAppTest {
protected:
    ScreenSize Shown() const { return {Application()->size.x, Application()->size.y}; }
};

TEST_F(ScreenSizes, AnOwnSizeTogglesBackToTheSizeAtTheStart) {
    terminal.Resize(kOddSize);
    Play();
    Restart();
    app::GetSystemSettings().userScreenModes[0] = kOwnSize80x30;

    Send(Cmd::UserScreenMode1);
    EXPECT_EQ(Shown(), (ScreenSize{80, 30}));
    Send(Cmd::UserScreenMode1);
    EXPECT_EQ(Shown(), kOddSize);
}

TEST_F(ScreenSizes, ADesktopBringsBackItsSizeThoughNoModeHasIt) {
    app::GetSystemSettings().startup.Set(app::StartupOption::RestoreScreenMode);
    terminal.Resize(kOddSize);
    Play();
    app::RestartProgram();
    terminal.Resize({80, 25});
    Play();

    Restart();
    EXPECT_EQ(Shown(), kOddSize);
}

}  // namespace
}  // namespace korvalith
