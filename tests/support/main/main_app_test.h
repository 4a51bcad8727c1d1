#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/hand_over.h"
#include "main/main_application.h"
#include "tests/support/tui/tui_test.h"

namespace test {

// The fixture of tests that need the real application with all its tools, but no process of its own. The desktop is
// empty at first. A hand-over writes the swap file, is recorded, and returns.
class MainAppTest : public testing::Test, public TuiWorld, private app::HandOverTarget {
protected:
    MainAppTest();
    ~MainAppTest() override;

    // Runs the main loop until the script so far has been played, or the program wants to end.
    void Play();
    void Press(std::string_view keys);
    void Send(tui::CommandId command, tui::EventInfo info = {});

    // Builds a new application, which restores the desktop as after a command.
    void Restart();

    template <class Window, class... Args>
    Window* Open(Args&&... args) {
        return program->InsertWindow(std::make_unique<Window>(std::forward<Args>(args)...));
    }

    std::unique_ptr<korvalith::TMainApplication> program;
    std::vector<host::messages::RunRequest> handOvers;

private:
    bool PrepareToLeave() override;
    void Leave(host::messages::RunRequest request) override { handOvers.push_back(std::move(request)); }
};

}  // namespace test
