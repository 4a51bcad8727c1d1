/*
 * Starts the screen, mouse and history services, stops them again, and answers the commands that
 * arrange windows or dump the status. `ApplicationServices` is the first base of `TApplication`,
 * so it is built before `TProgram` and destroyed after it. The views of the program can therefore
 * rely on the services from their construction to their destruction.
 */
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
namespace {

// The texts of QV.ERR are English in every language, as the report is.
constexpr std::string_view kStatusDumped = "Status dumped to QV.ERR";
constexpr std::string_view kStatusNotDumped = "The status could not be written to QV.ERR";

}  // namespace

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
    // The base class goes first. An event that it has cleared matches none of the tests below, so
    // nothing is done twice.
    TProgram::HandleEvent(event);
    if (event.IsCommand(Cmd::Tile)) {
        Tile();
    } else if (event.IsCommand(Cmd::Cascade)) {
        Cascade();
    } else if (event.IsKey(Key::CtrlShiftGrave) || event.IsCommand(Cmd::DumpStatus)) {
        const bool written = core::WriteErrorLog(0, {});
        MessageBoxStr(written ? kStatusDumped : kStatusNotDumped, {}, written ? kInformationBox : kErrorBox);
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
