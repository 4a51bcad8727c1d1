#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/host/scripted_terminal.h"
#include "tests/support/host/temp_drive.h"
#include "tui/program/application.h"

namespace test {

// What a program needs around it: a scripted terminal, an empty C:, the built resources, the framework's stream types,
// and its settings and colours as they are at first. The program's own directories lie on Z:, out of the way.
class TuiWorld {
public:
    explicit TuiWorld(host::ScreenSize size = {80, 25});

    ScriptedTerminal terminal;
    TempDrive home{'Z'};
    TempDrive drive{'C'};
};

// A program with an empty menu bar, the real status line and a desktop between them. Like the real one, it turns keys
// into commands by the status line and updates registered views when idle.
class TestProgram : public tui::TApplication {
public:
    TestProgram() { Init(); }

    // Runs the main loop until `done`, which the script sets.
    void RunUntil(const bool& done);

    void GetEvent(tui::TEvent& event) override;
    void HandleEvent(tui::TEvent& event) override;
    void EventError(tui::TEvent& event) override;
    void Idle() override;

    // The commands that no view took, and that the dispatcher would get.
    std::vector<tui::CommandId> unhandledCommands;

    // What input lines copy and paste.
    std::string clipboardLine;
    // The minutes of the screen saver, and how often it and the idle program were started.
    std::optional<int> saverMinutes;
    int saversStarted = 0;
    int idleProgramsRun = 0;

protected:
    std::unique_ptr<tui::TMenuBar> InitMenuBar() override;
    std::unique_ptr<tui::TStatusLine> InitStatusLine() override;
    std::optional<int> ScreenSaverDelay() const override { return saverMinutes; }
    void StartRandomScreenSaver() override { ++saversStarted; }
    bool IdleProgramEnabled() const override { return true; }
    void RunIdleProgram() override { ++idleProgramsRun; }
};

// The fixture of tests that need a screen. Write the user's script first; then either call what is modal, or `Play`.
//
//     terminal.Type("docs").Then([&] { EXPECT_TRUE(terminal.Shows("docs")); }).Press("Enter");
//     EXPECT_EQ(InputBox("Make directory", "Name", name, 255), Cmd::Ok);
//
//     auto* window = Open<TWindow>(TRect(0, 0, 40, 10), "Notes");
//     terminal.Click(36, 1);
//     Play();
class TuiTest : public testing::Test, public TuiWorld {
protected:
    explicit TuiTest(host::ScreenSize size = {80, 25}) : TuiWorld(size) {}

    // Runs the main loop until the script so far has been played. It can be called again with more.
    void Play();
    // Presses keys, or types a text, and plays that.
    void Press(std::string_view keys);
    void Type(std::string_view text);

    template <class Window, class... Args>
    Window* Open(Args&&... args) {
        return program.InsertWindow(std::make_unique<Window>(std::forward<Args>(args)...));
    }

    TestProgram program;
    tui::TDesktop& desktop = *program.desktop.Get();
};

}  // namespace test
