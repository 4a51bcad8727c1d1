// The interactive shell, and the user screen's way through the swap file.

#include "app/main/tool.h"
#include "app/run/hand_over.h"
#include "app/run/run_command.h"
#include "app/run/user_screen_view.h"
#include "core/objects/registry.h"
#include "resources/app/commands.h"

namespace app_main {
namespace {

void StartShell(tui::TEvent& event) {
    event = {};
    if (app::CloseDiskEditors()) app::RunInteractiveShell();
}

}  // namespace

Tool RunTool() {
    return {
        .commands = {{Cmd::InteractiveShell, StartShell}},
        .registerTypes = [] { core::RegisterType<app::TUserScreenView>(app::TUserScreenView::kObjType); },
    };
}

}  // namespace app_main
