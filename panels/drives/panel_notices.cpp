// What drives tell the views of the desktop, and ask of the user, without needing a drive.

#include "core/files/files.h"
#include "core/files/paths.h"
#include "panels/drives/drive.h"
#include "resources/app/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/program.h"

namespace panels {

using namespace core;
using namespace tui;

void RereadPanelsForPath(std::string_view path) {
    if (!Desktop()) return;
    const std::string longPath = HasDrive(path) ? GetLongName(path) : std::string(path);
    Desktop()->ForEach([&longPath](TView& view) { SendCommand(&view, Cmd::DirectoryChanged, longPath); });
}

bool EscPressed() {
    if (!Application()) return false;
    const BusyScope busy;
    Application()->Idle();
    TEvent event;
    GetKeyEvent(event);
    return event.IsKey(Key::Esc);
}

}  // namespace panels
