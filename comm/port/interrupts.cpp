/*
 * Plays the part of the UART interrupt by polling: each service pass moves bytes between the open
 * lines and the rings, then calls the driver's handler through its real-mode vector. One flag,
 * shared by all ports, holds that pass off while an InterruptsOff object lives, so code that
 * changes a ring must hold one. The wait functions move no data; they gather the lines and
 * descriptors that an idle caller sleeps on.
 */
#include "comm/port/interrupts.h"

#include <algorithm>
#include <array>

#include "comm/port/port_rec.h"
#include "host/realmode/machine.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"

namespace comm {
namespace {

bool interruptsEnabled = true;
// A handler leaves nothing pending; this only bounds a UART that keeps asking.
constexpr int kMostHandlerRuns = 64;
constexpr int kLeastRead = 1024;

// The ring's free room, or none while it is too little for a read of its own: a reader that takes byte by byte
// would otherwise cost a system call for every byte.
std::size_t RoomWorthFilling(const TPortRec& rec) {
    // A ring of 2048 bytes needs 512 free before it is filled, and one of 8192 needs 1024; an
    // empty ring always qualifies.
    const int room = rec.InBuffLen - rec.InBuffCount;
    return room >= std::min<int>(kLeastRead, rec.InBuffLen / 4) ? static_cast<std::size_t>(room) : 0;
}

}  // namespace

// Remembering the earlier state lets these objects nest: an inner one puts back "off", and only
// the outermost turns service on again.
InterruptsOff::InterruptsOff() : wasEnabled_(interruptsEnabled) { interruptsEnabled = false; }
InterruptsOff::~InterruptsOff() { interruptsEnabled = wasEnabled_; }

bool InterruptsEnabled() { return interruptsEnabled; }

bool ServicePorts() {
    if (!interruptsEnabled) return false;
    bool moved = false;
    host::IoPorts& io = host::TheIoPorts();
    for (int slot = 1; slot <= kUartSlots; ++slot) {
        TPortRec* rec = OpenPortTable()[slot];
        if (!rec || !rec->Buffered) continue;
        host::UartFace* face = io.UartAt(rec->BaseAddr);
        if (!face) continue;
        // Taken before the block path runs, since a change in these counts is how its work is
        // noticed.
        const std::uint16_t inBefore = rec->InBuffCount, outBefore = rec->OutBuffCount;
        const bool receiverTaken = rec->BlockProc && io.IrqUnmasked(rec->IrqNumber) && rec->BlockProc(*rec);
        moved = moved || rec->InBuffCount != inBefore || rec->OutBuffCount != outBefore;
        // Pump stands left of the `||` so that it runs even when something has moved already. No
        // room is offered when the block path has taken the receiver.
        moved = face->Pump(receiverTaken ? 0 : RoomWorthFilling(*rec)) || moved;
        // The mask is asked again on each run, because a handler may change it.
        for (int run = 0; run < kMostHandlerRuns && face->InterruptPending() && io.IrqUnmasked(rec->IrqNumber); ++run) {
            host::TRealModeRegs regs;
            host::RealMode().Call(host::RealMode().memory.Vector(host::Interrupt{rec->IntVector}), regs);
            face->Pump(RoomWorthFilling(*rec));
            if (!OpenPortTable()[slot]) break;
        }
    }
    return moved;
}

void WaitForPorts(host::Duration most) {
    host::IoPorts& io = host::TheIoPorts();
    std::array<host::LineWait, host::kComPorts> lines;
    for (int com = 0; com < host::kComPorts; ++com)
        if (host::SerialLine* line = host::TheSerialDevices().OpenLine(com))
            lines[static_cast<std::size_t>(com)] = {.descriptor = line->Descriptor(),
                                                    .sending = io.Uart(com).Unsent() != 0};
    // Output still in a ring has not reached the UART, so Unsent() alone would miss it and the
    // wait would not watch for the line to take more.
    for (int slot = 1; slot <= kPortSlots; ++slot)
        if (const TPortRec* rec = OpenPortTable()[slot]; rec && rec->OutBuffCount)
            if (const host::UartFace* face = io.UartAt(rec->BaseAddr))
                lines[static_cast<std::size_t>(face->ComIndex())].sending = true;
    host::WaitForLines(lines, most);
}

int PortDescriptors(int* into, int room) {
    int count = 0;
    // Stops when `into` is full, and lines with a negative descriptor take no place in it.
    for (int com = 0; com < host::kComPorts && count < room; ++com)
        if (host::SerialLine* line = host::TheSerialDevices().OpenLine(com); line && line->Descriptor() >= 0)
            into[count++] = line->Descriptor();
    return count;
}

}  // namespace comm
