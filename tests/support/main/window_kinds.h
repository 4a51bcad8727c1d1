#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/main/main_app_test.h"
#include "tui/views/view.h"

namespace tui {
class TMenu;
}  // namespace tui

namespace test {

// The kinds of window that the items of a menu open in front of the panels, found by choosing each item in a fresh
// program, so that a window kind is walked as soon as an item opens it.
class WindowKindsTest : public MainAppTest {
protected:
    // The panels alone first, with no item, then each kind with the first item that opens it, told apart by their
    // help contexts. An item that adds no window to the desktop, leaves a dialog or a message open, ends the program
    // or hands it over opens none.
    std::vector<std::pair<tui::HelpId, tui::CommandId>> WindowKinds(const tui::TMenu& menu);

    // Two fresh panels, and in front of them what the command opens (nothing for none).
    void StartFresh(tui::CommandId opener);

    // The screen when the program first waits for the user after `start`. Esc then leaves what opened: a dialog, a
    // message, or a view that waits in a loop of its own, as the user screen does; what it does in a window does no
    // harm, since every run starts afresh.
    std::string ScreenAfter(const std::function<void()>& start);

    tui::HelpId FrontContext() const;

    // Whether a screen holds the colour of every cell too.
    bool withColours_ = false;

    static constexpr int kEscapes = 4;
    int escapes_ = 0;

private:
    // The colour of every cell, for a change that moves no character, as when the menu bar takes the focus.
    std::string Colours();

    bool modal_ = false;
    tui::HelpId front_ = tui::kNoHelp;
    int windows_ = 0;
};

}  // namespace test
