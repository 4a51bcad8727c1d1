// Editing the files by which the user sets the program up.

#include <string_view>

#include "app/directories.h"
#include "core/files/files.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/program.h"

namespace korvalith {
namespace {

enum class Place { Start, Current, CurrentWithShift };

CommandRow Editing(tui::CommandId command, std::string_view name, Place place) {
    return {command, [name, place] {
                const bool here = place == Place::Current || (place == Place::CurrentWithShift && tui::ShiftHeld());
                const std::string path = (here ? "" : app::StartDirectory()) + std::string(name);
                tui::SendCommand(tui::Application(), Cmd::EditFile, core::MatchCase(path));
            }};
}

}  // namespace

Tool OwnFilesTool() {
    return {.commands = {
                Editing(Cmd::EditLocalMenu, "QV.MNU", Place::Current),
                Editing(Cmd::EditMainMenu, "QV.MNU", Place::Start),
                Editing(Cmd::EditCommandBlocks, "QV.XRN", Place::CurrentWithShift),
                Editing(Cmd::EditExtensionFile, "QV.EXT", Place::CurrentWithShift),
                Editing(Cmd::EditViewerList, "QV.VWR", Place::CurrentWithShift),
                Editing(Cmd::EditEditorList, "QV.EDT", Place::CurrentWithShift),
                Editing(Cmd::EditHighlightFile, "QV.HGL", Place::Start),
                Editing(Cmd::EditSearchPaths, "QV.SPF", Place::Start),
                Editing(Cmd::EditIniFile, "QV.INI", Place::Start),
            }};
}

}  // namespace korvalith
