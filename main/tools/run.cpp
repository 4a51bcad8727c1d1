// The command line, the running of commands and user menus, and the user screen's way through the swap file.

#include <memory>

#include "app/run/command_line.h"
#include "app/run/hand_over.h"
#include "app/run/run_command.h"
#include "app/run/typed_commands.h"
#include "app/run/user_screen_view.h"
#include "app/run/user_screen_window.h"
#include "app/usermenu/user_menu.h"
#include "core/objects/registry.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"

namespace korvalith {
namespace {

using namespace tui;

void StartShell(TEvent& event) {
    event = {};
    if (app::CloseDiskEditors()) app::RunInteractiveShell();
}

void ExecuteCommandLine(TEvent& event) {
    if (app::ExecuteTypedCommand()) event = {};
}

void RunPanelFile(TEvent& event) {
    const std::string path = event.info.Text();
    event = {};
    app::RunPanelFile(path);
}

void RunCommandString(TEvent& event) {
    const std::string command = event.info.Text();
    event = {};
    app::RunCommandString(command);
}

void GetClipboardLine(TEvent& event) {
    std::string line = app::GetClipboardLine();
    if (auto* text = event.info.Get<std::string>()) *text = line;
    event.Answer(std::move(line));
}

void RunCommandBlock(int number, TEvent& event) {
    if (const auto command = app::RunCommandBlock(number)) event = TEvent::OfCommand(Cmd::RunCommandString, *command);
}

}  // namespace

Tool RunTool() {
    return {
        .commands =
            {
                {Cmd::InteractiveShell, StartShell},
                {Cmd::ExecuteCommandLine, ExecuteCommandLine},
                {Cmd::AskAndRunCommand, app::AskAndRunCommand},
                {Cmd::RunPanelFile, RunPanelFile},
                {Cmd::RunCommandString, RunCommandString},
                {Cmd::ShowElapsedTime, app::ShowElapsedTime},
                {Cmd::About,
                 [](TEvent& event) {
                     event = {};
                     app::ShowAbout();
                 }},
                {Cmd::SetClipboardLine, [](TEvent& event) { app::SetClipboardLine(event.info.Text()); }},
                {Cmd::GetClipboardLine, GetClipboardLine},
                {Cmd::ToggleCommandLine, app::RelayoutCommandLine},
                {Cmd::LocalUserMenu, [] { app::UserMenu(false); }},
                {Cmd::MainUserMenu, [] { app::UserMenu(true); }},
                {Cmd::UserScreenWindow, app::OpenUserScreenWindow},
            },
        .registerTypes =
            [] {
                core::RegisterType<app::TUserScreenView>(app::TUserScreenView::kObjType);
                core::RegisterType<app::TUserScreenWindow>(app::TUserScreenWindow::kObjType);
                core::RegisterType<app::TUserScreenScroller>(app::TUserScreenScroller::kObjType);
            },
        .newCommandLine = [](const core::TRect& bounds) -> std::unique_ptr<TView> {
            return std::make_unique<app::TCommandLine>(bounds);
        },
        .runCommandBlock = RunCommandBlock,
        .idle =
            [] {
                if (app::TCommandLine* line = app::TheCommandLine()) line->KeepCursor();
            },
    };
}

}  // namespace korvalith
