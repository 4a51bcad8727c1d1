#include "app/run/idle_program.h"

#include "host/environment.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tui/program/program.h"

namespace app {
namespace {

using namespace tui;

bool HoldsUnsavedWork(TView& view) {
    if (const auto* work = dynamic_cast<const UnsavedWork*>(&view); work && work->HasUnsavedChanges()) return true;
    const auto* group = dynamic_cast<const TGroup*>(&view);
    return group && group->FirstThat(HoldsUnsavedWork);
}

}  // namespace

void RunIdleProgram() {
    TProgram& program = *Application();
    if (TheTopView() || HoldsUnsavedWork(program)) return;

    // Ending the loop has every window asked, so one that did not declare its work still cannot lose it.
    const std::string command = host::GetEnv("QVIDLE");
    if (command.empty()) return program.EndModal(Cmd::Quit);
    SendCommand(&program, Cmd::RunCommandString, command);
}

}  // namespace app
