#include "desk/game/game_window.h"
#include "main/tool.h"
#include "resources/tui/commands.h"

namespace korvalith {

Tool GameTool() {
    return {
        .commands = {{Cmd::Game, desk::OpenGame}},
        .registerTypes = desk::RegisterGame,
    };
}

}  // namespace korvalith
