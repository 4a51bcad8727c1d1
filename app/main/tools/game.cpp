/*
 * Describes the game as a tool: the command that opens it and its type registration.
 */
#include "app/main/tool.h"
#include "desk/game/game_window.h"
#include "resources/tui/commands.h"

namespace app_main {

Tool GameTool() {
    return {
        .commands = {{Cmd::Game, desk::OpenGame}},
        .registerTypes = desk::RegisterGame,
    };
}

}  // namespace app_main
