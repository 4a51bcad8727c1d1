/*
 * Carries the state of a pending run and passes the finished request to the loader.
 * `CloseDiskEditors` asks the windows first, and `HandOver` builds the request and lets the
 * registered target save and leave. Both fall back on `CancelRun`, which undoes the preparations
 * kept in the shared `RunState`.
 */
#include "app/run/hand_over.h"

#include <algorithm>
#include <cstdint>

#include "app/run/command_prompt.h"
#include "app/settings/system_settings.h"
#include "core/files/file_utils.h"
#include "host/process/loader_link.h"
#include "host/text/cp866.h"
#include "resources/tui/commands.h"
#include "tui/program/program.h"

namespace app {
namespace {

using namespace tui;

HandOverTarget* handOverTarget = nullptr;

// No byte of a name or a command may steer the terminal.
std::string Printable(std::string_view text) {
    // Drops the control bytes but keeps the rest, so an escape sequence is left as harmless text:
    // ESC followed by "[2J" shows as "[2J".
    std::string shown(text);
    std::erase_if(shown, [](char c) { return static_cast<std::uint8_t>(c) < ' ' || c == '\x7F'; });
    return host::TextToUtf8(shown);
}

bool ObjectsToQuit(TView& view) {
    // Handling the command may destroy the view, so it is asked again only if the reference still
    // holds.
    const ViewRef<> stillOpen = &view;
    TEvent quit = TEvent::OfCommand(Cmd::Quit);
    view.HandleEvent(quit);
    return quit.Empty() || (stillOpen && !view.Valid(Cmd::Quit));
}

}  // namespace

int LoaderInstance() { return host::TheLoader().welcome.instance; }

bool IsFirstStart() { return host::TheLoader().welcome.firstStart; }

std::int64_t ElapsedTime() { return host::TheLoader().welcome.outcome.elapsedHundredths; }

RunState& GetRunState() {
    static RunState state;
    return state;
}

void CancelRun() {
    RunState& state = GetRunState();
    if (!state.returnDirectory.empty()) (void)core::ChDirPath(state.returnDirectory);
    state.returnDirectory.clear();
    state.pendingOpen.clear();
    state.loaderOption = false;
    state.handingOver = false;
}

bool CloseDiskEditors() {
    TDesktop* desktop = Desktop();
    if (!desktop) return true;
    // Every window is asked before any is closed below, so an objection leaves the disk editors
    // open.
    if (desktop->FirstThat(ObjectsToQuit)) {
        CancelRun();
        return false;
    }
    desktop->ForEach([](TView& view) {
        if (dynamic_cast<ClosedBeforeCommands*>(&view)) view.Destroy();
    });
    return true;
}

CommandPrompt* ThePrompt() { return dynamic_cast<CommandPrompt*>(CommandLine()); }

void SetHandOverTarget(HandOverTarget* target) { handOverTarget = target; }

void HandOver(host::messages::Task task, std::string_view echo) {
    RunState& state = GetRunState();
    const CommandPrompt* prompt = ThePrompt();
    // Must be read before `task` is moved into the request.
    const bool isCommand = std::holds_alternative<host::messages::Script>(task);
    host::messages::RunRequest request{
        .task = std::move(task),
        .echo = Printable(echo),
        .pause = isCommand && (state.loaderOption || GetSystemSettings().flags.Has(SystemFlag::LoaderOption)),
        .timed = prompt && prompt->Style() == PromptStyle::Timed,
    };

    // Set before the target prepares, so that windows being stored or destroyed already see it.
    state.handingOver = true;
    if (handOverTarget && handOverTarget->PrepareToLeave()) handOverTarget->Leave(std::move(request));
    // Reached only if the target is absent, refuses or returns.
    CancelRun();
}

}  // namespace app
