/*
 * Keeps the one program-wide set of enabled commands and a flag that it has changed. Every later
 * change passes through `SetCommands`, which raises the flag; `TakeCommandSetChanged` reads and
 * clears it.
 */
#include "tui/views/command_set.h"

#include <utility>

#include "resources/tui/commands.h"
#include "tui/settings.h"

namespace tui {
namespace {

TCommandSet enabledCommands = InitialCommands();
bool changed = false;

}  // namespace

bool CommandEnabled(CommandId command) {
    // The setting alone decides here, whatever the set holds.
    if (command == Cmd::Game) return UiSettings().enableGame;
    return Number(command) >= TCommandSet::kLimit || enabledCommands.Has(command);
}

bool CommandAvailable(CommandId command) { return command == Cmd::Redo || CommandEnabled(command); }

void EnableCommands(const TCommandSet& commands, bool enable) {
    TCommandSet result = enabledCommands;
    if (enable) {
        result.Add(commands);
    } else {
        result.Remove(commands);
    }
    SetCommands(result);
}

void DisableCommands(const TCommandSet& commands) { EnableCommands(commands, false); }

TCommandSet GetCommands() { return enabledCommands; }

// Compares the old set with the new one, so setting an equal set raises nothing. The "|=" keeps an
// earlier change pending until it is taken, even if the set has since gone back.
void SetCommands(const TCommandSet& commands) { changed |= std::exchange(enabledCommands, commands) != commands; }

TCommandSet InitialCommands() {
    TCommandSet commands = TCommandSet::Range(kNoCommand, kNoCommand + (TCommandSet::kLimit - 1));
    commands.Remove({Cmd::Close, Cmd::Zoom, Cmd::Resize, Cmd::Next, Cmd::Prev, Cmd::ZoomFullWidth});
    return commands;
}

bool TakeCommandSetChanged() { return std::exchange(changed, false); }

}  // namespace tui
