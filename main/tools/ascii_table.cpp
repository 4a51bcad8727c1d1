/*
 * Opens the character table by command, and lends it to input lines through the LineTools record,
 * which is filled while the tools connect.
 */
#include "desk/ascii/ascii_table.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "tui/input/line_tools.h"

namespace korvalith {

namespace {

// Where lastCharacter starts, before anything else has set it.
constexpr int kFirstCharacter = 4;

}  // namespace

Tool AsciiTableTool() {
    return {
        .commands = {{Cmd::AsciiTable, desk::RunAsciiTable}},
        .registerTypes = desk::RegisterAsciiTable,
        .connect =
            [] {
                tui::LineTools().newAsciiTable = desk::NewAsciiTable;
                tui::LineTools().lastCharacter = kFirstCharacter;
            },
    };
}

}  // namespace korvalith
