/*
 * Gives tests the application's services in a fresh state and a record of the commands sent. The
 * log is a view in the program that copies command events as they pass, and tests query it through
 * "sent". Files of the start directory go through one helper that adds its path.
 */
#include "tests/support/app/app_test.h"

#include <algorithm>

#include "app/history/histories.h"
#include "app/history/history_file.h"
#include "app/settings/configuration.h"
#include "app/setup/setup_dialogs.h"
#include "tui/history/history_list.h"

namespace test {

using namespace tui;

namespace {

std::string OwnPath(std::string_view name) { return "start/" + std::string(name); }

}  // namespace

CommandLog::CommandLog() : TView(core::TRect()) {
    options.Set(Option::PreProcess);
    eventMask = EventKind::Command;
}

// Copies the event without clearing it, so it still reaches the views after this one.
void CommandLog::HandleEvent(TEvent& event) {
    if (event.what == EventKind::Command) commands.push_back(event);
}

int CommandLog::Count(CommandId command) const {
    return static_cast<int>(
        std::count_if(commands.begin(), commands.end(), [&](const TEvent& event) { return event.command == command; }));
}

// Searches from the end. No such command also gives an empty string, so Count has to tell the two
// apart.
std::string CommandLog::LastText(CommandId command) const {
    const auto last =
        std::find_if(commands.rbegin(), commands.rend(), [&](const TEvent& event) { return event.command == command; });
    return last == commands.rend() ? std::string() : last->info.Text();
}

// The program owns the log; "sent" just refers to it.
AppTest::AppTest(host::ScreenSize size) : TuiTest(size), sent(*program.Insert(std::make_unique<CommandLog>())) {
    app::RegisterHistoryTypes();
    app::RegisterSetupViews();
    Restart();
}

void AppTest::Restart() {
    app::ResetSettings();
    app::GetHistories() = {};
    InitHistory();
}

void AppTest::WriteOwnFile(std::string_view name, std::string_view contents) const {
    home.Write(OwnPath(name), contents);
}

std::string AppTest::ReadOwnFile(std::string_view name) const { return home.Read(OwnPath(name)); }

bool AppTest::OwnFileExists(std::string_view name) const { return home.Exists(OwnPath(name)); }

void AppTest::LayDefaultFile(std::string_view name) const {
    WriteOwnFile(name, home.Read("program/defaults/" + std::string(name)));
}

ScriptedTerminal& AppTest::ExpectShown(std::string text) {
    // The check runs later, when the script gets there, so the step keeps its own copy of the
    // text.
    return terminal.Then([this, text = std::move(text)] {
        EXPECT_TRUE(terminal.Shows(text)) << "\"" << text << "\" is not on the screen:\n" << terminal.Text();
    });
}

}  // namespace test
