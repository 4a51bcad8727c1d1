/*
 * Joins the CD player by a command and a type registration; no other hook is needed.
 */
#include "desk/cdplayer/cd_player_window.h"
#include "main/tool.h"
#include "resources/app/commands.h"

namespace korvalith {

Tool CdPlayerTool() {
    return {
        .commands = {{Cmd::CdPlayer, desk::OpenCdPlayer}},
        .registerTypes = desk::RegisterCdPlayer,
    };
}

}  // namespace korvalith
