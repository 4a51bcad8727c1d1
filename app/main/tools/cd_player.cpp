/*
 * Describes the CD player as a tool with one opening command and its type registration.
 */
#include "app/main/tool.h"
#include "desk/cdplayer/cd_player_window.h"
#include "resources/app/commands.h"

namespace app_main {

Tool CdPlayerTool() {
    return {
        .commands = {{Cmd::CdPlayer, desk::OpenCdPlayer}},
        .registerTypes = desk::RegisterCdPlayer,
    };
}

}  // namespace app_main
