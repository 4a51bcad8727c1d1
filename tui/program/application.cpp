#include "tui/program/application.h"

#include "core/files/device_errors.h"
#include "core/screen/screen.h"
#include "core/system/error_log.h"
#include "core/system/memory.h"
#include "resources/tui/commands.h"
#include "tui/events/input_queue.h"
#include "tui/events/mouse.h"
#include "tui/history/history_list.h"
#include "tui/program/message_box.h"

namespace tui {

ApplicationServices::ApplicationServices() {
    core::InitMemory();
    core::InitVideo();
    InitMouse();
    InitHistory();
}

ApplicationServices::~ApplicationServices() {
    core::DeviceErrors() = {};
    DoneMouse();
    DropPendingInput();
    core::DoneVideo();
    core::DoneMemory();
}

void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    if (event.IsCommand(Cmd::Tile)) {
        Tile();
    } else if (event.IsCommand(Cmd::Cascade)) {
        Cascade();
    } else if (event.IsKey(Key::CtrlShiftGrave) || event.IsCommand(Cmd::DumpStatus)) {
        core::WriteErrorLog(0, {});
        MessageBoxStr("Status dumped to QV.ERR", {}, kInformationBox);
    } else {
        return;
    }
    ClearEvent(event);
}

core::TRect TApplication::GetTileRect() const { return desktop ? desktop->GetExtent() : core::TRect(); }

void TApplication::Tile() {
    if (desktop) desktop->Tile(GetTileRect());
}

void TApplication::Cascade() {
    if (desktop) desktop->Cascade(GetTileRect());
}

}  // namespace tui
