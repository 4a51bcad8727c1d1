#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/tui/tui_test.h"

namespace test {

// Stands where the dispatcher would, and notes the commands that reach the application or all views.
class CommandLog : public tui::TView {
public:
    CommandLog();

    void HandleEvent(tui::TEvent& event) override;

    int Count(tui::CommandId command) const;
    // The text that the last such command carried.
    std::string LastText(tui::CommandId command) const;

    std::vector<tui::TEvent> commands;
};

// The fixture of tests that use the application's services: a `TuiTest` with default settings and empty histories.
// The start directory is empty, and so is C:.
//
//     WriteOwnFile("QV.INI", "[Clock]\nShowSeconds=0\n");
//     terminal.Press("Space Enter");
//     InterfaceSetup();
//     EXPECT_EQ(sent.Count(Cmd::SettingsChanged), 1);
class AppTest : public TuiTest {
protected:
    explicit AppTest(host::ScreenSize size = {80, 25});

    // Forgets the settings and the histories, as a new start of the program does. The files stay.
    static void Restart();

    // A file of the start directory.
    void WriteOwnFile(std::string_view name, std::string_view contents) const;
    std::string ReadOwnFile(std::string_view name) const;
    bool OwnFileExists(std::string_view name) const;
    // Copies one of the supplied files there, as the loader does at the first start.
    void LayDefaultFile(std::string_view name) const;

    // Steps of the script: the text is on the screen by then; and it is, in a box that Enter closes.
    ScriptedTerminal& ExpectShown(std::string text);
    ScriptedTerminal& ExpectMessage(std::string text) { return ExpectShown(std::move(text)).Press("Enter"); }

    CommandLog& sent;
};

}  // namespace test
