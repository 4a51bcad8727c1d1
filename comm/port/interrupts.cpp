#include "comm/port/interrupts.h"

#include "comm/port/port_rec.h"
#include "host/realmode/machine.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"

namespace comm {
namespace {

bool interruptsEnabled = true;
// A handler leaves nothing pending; this only bounds a UART that keeps asking.
constexpr int kMostHandlerRuns = 64;

}  // namespace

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
        moved = face->Pump(rec->InBuffLen - rec->InBuffCount) || moved;
        for (int run = 0; run < kMostHandlerRuns && face->InterruptPending() && io.IrqUnmasked(rec->IrqNumber); ++run) {
            host::TRealModeRegs regs;
            host::RealMode().Call(host::RealMode().memory.Vector(host::Interrupt{rec->IntVector}), regs);
            face->Pump(rec->InBuffLen - rec->InBuffCount);
            if (!OpenPortTable()[slot]) break;
        }
    }
    return moved;
}

int PortDescriptors(int* into, int room) {
    int count = 0;
    for (int com = 0; com < host::kComPorts && count < room; ++com)
        if (host::SerialLine* line = host::TheSerialDevices().OpenLine(com); line && line->Descriptor() >= 0)
            into[count++] = line->Descriptor();
    return count;
}

}  // namespace comm
