/*
 * Joins the terminal, modem, phone book and file link to the application. Types, the UART driver
 * and the port table are set up first, then the link drives are handed to the panels and file
 * operations. At the end the ports are closed in one of two ways, depending on whether the program
 * will be back.
 */
#include "app/run/hand_over.h"
#include "comm/drivers/uart_driver.h"
#include "comm/link/link_drive.h"
#include "comm/link/link_window.h"
#include "comm/modem/modem.h"
#include "comm/phone/dialer.h"
#include "comm/phone/phone_book_dialog.h"
#include "comm/port/port_rec.h"
#include "comm/terminal/terminal_view.h"
#include "comm/transfer/transfer_windows.h"
#include "core/objects/registry.h"
#include "host/serial/serial_devices.h"
#include "main/tool.h"
#include "panels/tools/wired.h"
#include "resources/app/commands.h"

namespace korvalith {
namespace {

// Runs as the shutDown hook, after the windows are gone, both at a real end and before a
// hand-over.
void CloseThePort() {
    // A command is about to run: the loader holds the lines, so that closing the port does not drop the call.
    const bool comingBack = app::GetRunState().handingOver;
    if (comingBack) host::TheSerialDevices().HoldForRestart();
    // The argument is true only at a real end. With handingOver set it is false, and the hold
    // above has already been asked for.
    comm::CloseModemPort(!comingBack);
    comm::ClosePortsAtExit();
}

// Both interfaces are answered by the same object, so panels and copy targets see one set of link
// drives.
void ConnectLink() {
    panels::Wired<panels::LinkTool>() = &comm::TheLinkDrives();
    panels::Wired<fileops::LinkTargetTool>() = &comm::TheLinkDrives();
}

}  // namespace

Tool CommTool() {
    return {
        .commands =
            {
                {Cmd::Terminal, comm::OpenTerminal},
                {Cmd::ModemSetup, comm::ModemSetup},
                {Cmd::ModemSettings, comm::LineSetup},
                {Cmd::HangUp,
                 [] {
                     comm::HangUpCommand();
                     comm::CloseDialer();
                 }},
                {Cmd::PhoneBook, [] { comm::PhoneBookDialog(false); }},
                {Cmd::ManualDial, [] { comm::PhoneBookDialog(true); }},
                {Cmd::FileLink, comm::OpenLinkWindow},
            },
        .registerTypes =
            [] {
                comm::InitUartDriver();
                comm::InitPortTable();
                comm::RegisterTerminal();
                comm::RegisterDialer();
                comm::RegisterTransfers();
                core::RegisterType<comm::TLinkDrive>(comm::TLinkDrive::kObjType);
                comm::RegisterLinkWindow();
            },
        .connect = ConnectLink,
        .applySettings =
            [] {
                // The hook also runs while the configuration is loaded, before there is any view,
                // so finding no terminal is a normal case.
                if (comm::TTerminalView* terminal = comm::CurrentTerminal()) terminal->TakeSettings();
            },
        .shutDown = CloseThePort,
    };
}

}  // namespace korvalith
