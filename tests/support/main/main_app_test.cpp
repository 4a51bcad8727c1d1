/*
 * Runs the real application inside the test process. The constructor clears the state that
 * outlives an application object and connects the tools, then Restart builds the application;
 * Press and Send supply input and let Play turn the main loop.
 */
#include "tests/support/main/main_app_test.h"

#include "app/desktop/keyboard_macros.h"
#include "app/desktop/saved_clipboard.h"
#include "app/history/histories.h"
#include "app/settings/configuration.h"
#include "host/process/loader_link.h"
#include "main/desktop_file.h"
#include "main/tool.h"
#include "panels/tree/tree_cache.h"

namespace test {

using namespace korvalith;
using namespace tui;

MainAppTest::MainAppTest() {
    app::ResetSettings();
    app::GetHistories() = {};
    app::GetRunState() = {};
    app::Macros() = {};
    host::TheLoader() = {};
    panels::ForgetDirTrees();
    CallTools(&Tool::registerTypes);
    CallTools(&Tool::connect);
    CallTools(&Tool::applySettings);
    app::SetHandOverTarget(this);
    Restart();
}

MainAppTest::~MainAppTest() {
    // The application goes while its tools are still up; they shut down after it.
    program.reset();
    CallTools(&Tool::shutDown);
    panels::ForgetDirTrees();
    app::SetHandOverTarget(nullptr);
}

void MainAppTest::Play() {
    // The last step sets this flag, which ends the loop. It is shared because that step stays in
    // the script when the program ends first.
    const auto done = std::make_shared<bool>(false);
    terminal.Then([done] { *done = true; });
    while (!*done && program->endState == kNoCommand) {
        TEvent event;
        program->GetEvent(event);
        if (!event.Empty()) program->HandleEvent(event);
        DeleteDestroyedViews();
    }
}

void MainAppTest::Press(std::string_view keys) {
    terminal.Press(keys);
    Play();
}

void MainAppTest::Send(CommandId command, EventInfo info) {
    program->PutCommand(command, std::move(info));
    Play();
}

void MainAppTest::Restart() {
    // Without this the new application would be built while the old one still lives.
    program.reset();
    program = std::make_unique<TMainApplication>();
    CallTools(&Tool::furnish);
    RestoreDesktop();
    program->OrderFurniture();
}

bool MainAppTest::PrepareToLeave() { return WriteSwapFile() && app::KeepClipboardForHandOver(); }

}  // namespace test
