/*
 * Drives an 8250-family UART through its registers, with a receive ring and a transmit ring kept
 * in a heap record for each port. `Open` probes the chip, saves its registers and vector, claims a
 * slot and an interrupt entry, then hooks the vector and sets the line. From then on
 * `UartInterrupt` fills one ring and drains the other, while the port methods work on the other
 * ends with interrupts off. `MoveBlocks` does the same copying in runs when no byte needs
 * individual attention. Closing quiets the chip before the vector goes back and the record is
 * deleted.
 */
#include "comm/drivers/uart_driver.h"

#include <algorithm>

#include "comm/port/interrupts.h"
#include "host/realmode/machine.h"
#include "host/serial/io_ports.h"

namespace comm {
namespace {

// Offsets from the base address. Some registers change meaning: writing `Rbr` transmits, writing
// `Iir` controls the FIFO, and while `kDivisorAccess` is set in `Lcr`, `Rbr` and `Ier` are the low
// and high divisor bytes.
enum Reg : std::uint8_t { Rbr = 0, Ier = 1, Iir = 2, Lcr = 3, Mcr = 4, Lsr = 5, Msr = 6, Scr = 7 };

// Both enable received data, line status and modem status; the second adds bit 1, the
// transmitter-empty interrupt, which is wanted only while there is output to send.
constexpr std::uint8_t kIerReceive = 0x0D, kIerTransmit = 0x0F;
// On a PC, OUT2 gates the interrupt line of the UART, so no interrupt reaches the controller while
// this bit is clear.
constexpr std::uint8_t kOut2 = 0x08, kDivisorAccess = 0x80, kBreakBit = 0x40;
constexpr std::uint8_t kLsrDataReady = 0x01, kLsrOverrun = 0x02, kLsrParity = 0x04, kLsrFraming = 0x08,
                       kLsrBreak = 0x10, kLsrHoldingEmpty = 0x20, kLsrTransmitterEmpty = 0x40;
constexpr std::uint16_t kFirstMask = 0x21, kSecondMask = 0xA1, kFirstCommand = 0x20, kSecondCommand = 0xA0;
constexpr std::uint8_t kEoi = 0x20;
// The speed at divisor 1; the divisor for 9600 baud is 115200 / 9600 = 12.
constexpr std::uint32_t kUartClock = 115200;
constexpr int kLineStatusPolls = 30000;
// Caps the free room that `ReceiveBlocks` demands before it reads the line itself: a ring of 2048
// bytes needs 512 free, a quarter, but one of 8192 needs 1024, not 2048.
constexpr std::size_t kLeastLineRead = 1024;

struct ComTable {
    std::uint16_t base;
    std::uint8_t irq;
    std::uint8_t vector;
};

constexpr ComTable kDefaultTable[8]{{0x3F8, 4, 0x0C},  {0x2F8, 3, 0x0B},  {0x3E8, 4, 0x0C},  {0x2E8, 3, 0x0B},
                                    {0x4220, 3, 0x0B}, {0x4228, 3, 0x0B}, {0x5220, 3, 0x0B}, {0x5228, 3, 0x0B}};

ComTable table[8];
// 0 selects the PS/2 addresses, 1 the default ones, 2 decides by the machine model, and 3 keeps
// what `ConfigureUartPort` stored.
std::uint8_t addressMode = 2;
// Index 0 stays unused, because an `EntryNumber` of 0 means that a record holds no entry.
bool entryInUse[kUartSlots + 1];
host::FarPointer entryAddress[kUartSlots + 1];
host::RealModeMachine* entryMachine = nullptr;

std::uint8_t In(std::uint16_t port) { return host::TheIoPorts().In(port); }
void Out(std::uint16_t port, std::uint8_t value) { host::TheIoPorts().Out(port, value); }

// Only the third and fourth ports, numbers 2 and 3, differ between the models. Mode 3 matches
// neither assignment below, so a configured row survives each open.
void ApplyAddressMode(std::uint8_t com) {
    if (com != 2 && com != 3) return;
    const std::uint8_t mode = addressMode == 2 ? (IsPs2Model() ? 0 : 1) : addressMode;
    if (mode == 0) table[com] = {static_cast<std::uint16_t>(com == 2 ? 0x3220 : 0x3228), 3, 0x0B};
    if (mode == 1) table[com] = kDefaultTable[com];
}

// The eight entries are procedures of the machine that stands in; a new machine gets them anew.
host::FarPointer EntryFor(int entry) {
    host::RealModeMachine& machine = host::RealMode();
    if (entryMachine != &machine) {
        entryMachine = &machine;
        for (int j = 1; j <= kUartSlots; ++j)
            entryAddress[j] = machine.InstallProcedure([j](host::TRealModeRegs&) {
                // The record is looked up at the time of the interrupt, under the number of the
                // entry. An entry thus serves the slot of the same number, and an interrupt for an
                // empty slot does nothing.
                if (TPortRec* rec = OpenPortTable()[j]) UartInterrupt(*rec);
                return true;
            });
    }
    return entryAddress[entry];
}

// Reading the data register clears data-ready, and reading `Iir` clears a pending
// transmitter-empty interrupt. One received byte is lost on purpose.
void DiscardReceiver(TPortRec& r) {
    In(r.BaseAddr + Rbr);
    In(r.BaseAddr + Iir);
}

// Also carries XON and XOFF, which bypass the ring. `TxIdle` is cleared only when the transmit
// interrupt is on, since that interrupt is what sets it again. The wait for the holding register
// has no time limit.
void SendByteNow(TPortRec& r, std::uint8_t byte) {
    if (r.TxIntEnabled) r.TxIdle = false;
    while (!(In(r.BaseAddr + Lsr) & kLsrHoldingEmpty)) {
    }
    Out(r.BaseAddr + Rbr, byte);
}

// Sends one byte from the ring unless flow control holds it, and records the reason: 1 for modem
// lines, 2 for a received XOFF. With mask and pattern both 0x10, a modem status of 0x00 gives 0x10
// after the XOR and holds the byte; 0x10 gives 0 and lets it go.
void TransmitNext(TPortRec& r) {
    if ((r.ModemStatus ^ r.HWTxPattern) & r.HWTxMask) {
        r.TxHeldReason = 1;
        return;
    }
    if ((r.SWFlowOptions & 2) && r.SWTxHeld) {
        r.TxHeldReason = 2;
        return;
    }
    if (r.OutBuffCount == 0) return;
    // The interrupt is enabled and flagged before the byte goes out, so that `SendByteNow` marks
    // the transmitter busy and the next interrupt continues with the ring.
    r.IerShadow = kIerTransmit;
    Out(r.BaseAddr + Ier, kIerTransmit);
    r.TxIntEnabled = true;
    SendByteNow(r, r.OutBuff[r.OutTail]);
    r.TxHeldReason = 0;
    --r.OutBuffCount;
    r.OutTail = (r.OutTail + 1) % r.OutBuff.size();
}

void Receive(TPortRec& r) {
    const std::uint8_t byte = r.LastChar = In(r.BaseAddr + Rbr);
    // Option 2 makes us obey the peer's XON and XOFF. Both are consumed here and never enter the
    // ring, and XON restarts output itself, as no transmit interrupt may be pending.
    if (r.SWFlowOptions & 2) {
        if (byte == r.XoffChar) {
            r.SWTxHeld = true;
            return;
        }
        if (byte == r.XonChar) {
            r.SWTxHeld = false;
            if (r.OutBuffCount) TransmitNext(r);
            return;
        }
    }
    // The level is tested before this byte is counted: with a stop level of 100, the byte that
    // finds 100 in the ring triggers the hold. The held flag keeps XOFF from being sent again for
    // each byte that follows.
    if ((r.SWFlowOptions & 1) && r.InBuffCount >= r.SWStopLevel && !r.SWRxHeld) {
        r.SWRxHeld = true;
        SendByteNow(r, r.XoffChar);
    }
    if (r.HWRxLines && r.InBuffCount >= r.HWStopLevel && !r.HWRxHeld) {
        // Toggles the chosen lines; `GetChar` toggles the same bits back, so the two must strictly
        // alternate, which `HWRxHeld` ensures.
        r.ModemControl ^= r.HWRxLines;
        Out(r.BaseAddr + Mcr, r.ModemControl);
        r.HWRxHeld = true;
    }
    if (r.InBuffLen > r.InBuffCount) {
        r.InBuff[r.InHead] = byte;
        ++r.InBuffCount;
        r.InHead = (r.InHead + 1) % r.InBuff.size();
    } else {
        // The byte is dropped and only counted; `GetChar` later reports the loss as `BufferFull`.
        ++r.OverflowCount;
    }
}

// The block path: what the interrupt handler would do when it only copies. Bytes that flow control must see, a ring
// near the level that holds the peer, a transmitter that is held, or a vector that another handler took, leave the
// work to the registers and the handler.
bool HandlerIsOurs(const TPortRec& r) {
    return r.EntryNumber && host::RealMode().memory.Vector(host::Interrupt{r.IntVector}) == EntryFor(r.EntryNumber);
}

// Hands over the ring in contiguous runs. With 100 bytes of storage, the tail at 90 and 30 bytes
// queued, the first run is 10 bytes and the second, from index 0, is 20. A run taken only in part
// ends the loop and leaves the rest queued.
void SendBlocks(TPortRec& r, host::UartFace& face) {
    if (!r.BufferedTx || ((r.ModemStatus ^ r.HWTxPattern) & r.HWTxMask) || ((r.SWFlowOptions & 2) && r.SWTxHeld))
        return;
    while (r.OutBuffCount) {
        const std::size_t first = std::min<std::size_t>(r.OutBuffCount, r.OutBuff.size() - r.OutTail);
        const std::size_t put = face.SendBlock(std::span(r.OutBuff).subspan(r.OutTail, first));
        r.OutTail = (r.OutTail + put) % r.OutBuff.size();
        r.OutBuffCount = static_cast<std::uint16_t>(r.OutBuffCount - put);
        if (put < first) break;
    }
}

bool ReceiveBlocks(TPortRec& r, host::UartFace& face) {
    if (r.SWFlowOptions || !face.ReceiverTakesBlocks()) return false;
    std::size_t room = r.InBuffLen - r.InBuffCount;
    if (r.HWRxLines) {
        // The test on the count also keeps the subtraction below from reaching zero or wrapping.
        // With a stop level of 100 and 40 bytes held, room is at most 59, so blocks end at 99 and
        // `Receive` handles the level itself.
        if (r.HWRxHeld || r.InBuffCount + 1 >= r.HWStopLevel) return false;
        room = std::min<std::size_t>(room, r.HWStopLevel - r.InBuffCount - 1);
    }
    // A reader that takes byte by byte would otherwise cost a system call for every byte; below that room, and near
    // the stop level, the registers take over.
    const bool readLine = room >= std::min<std::size_t>(kLeastLineRead, r.InBuffLen / 4);
    while (room) {
        const std::size_t first = std::min(room, r.InBuff.size() - r.InHead);
        const std::size_t got = face.TakeReceived(std::span(r.InBuff).subspan(r.InHead, first), readLine);
        if (got == 0) break;
        // Keeps `LastChar` as the byte path would leave it, at the newest byte stored.
        r.LastChar = r.InBuff[r.InHead + got - 1];
        r.InHead = (r.InHead + got) % r.InBuff.size();
        r.InBuffCount = static_cast<std::uint16_t>(r.InBuffCount + got);
        room -= got;
        if (got < first) break;
    }
    return readLine;
}

// Installed as the record's `BlockProc`. False means the bytes received must still go through the
// registers, although output may already have been moved. Interrupts stay off because the handler
// changes the same ring indices and counts.
bool MoveBlocks(TPortRec& r) {
    host::UartFace* face = host::TheIoPorts().UartAt(r.BaseAddr);
    if (!face || !HandlerIsOurs(r)) return false;
    InterruptsOff off;
    SendBlocks(r, *face);
    return ReceiveBlocks(r, *face);
}

// The slot is emptied before the delete, so the interrupt entry can no longer find the record. The
// base address is needed to release the face, so that too comes first. The caller's pointer ends
// up null.
void FreePort(TPortRec*& rec) {
    if (rec->PortSlot) OpenPortTable()[rec->PortSlot] = nullptr;
    if (rec->EntryNumber) entryInUse[rec->EntryNumber] = false;
    if (host::UartFace* face = host::TheIoPorts().UartAt(rec->BaseAddr)) face->Release();
    delete rec;
    rec = nullptr;
}

// Reads the bytes as `SaveUartState` stored them, low byte first: offset in 6 and 7, segment in 8
// and 9. Bytes 0x34 and 0x12 give 0x1234.
void PutBackVector(TPortRec& r) {
    const host::FarPointer saved{static_cast<std::uint16_t>(r.SavedState[8] | r.SavedState[9] << 8),
                                 static_cast<std::uint16_t>(r.SavedState[6] | r.SavedState[7] << 8)};
    host::RealMode().memory.SetVector(host::Interrupt{r.IntVector}, saved);
}

// Silences the chip first, then reads its status registers to clear pending causes, and finally
// masks the line at the controller. `IrqNumber` must already be set: IRQ 4 sets mask bit 0x10, and
// IRQ 10 sets bit 0x04 of the second controller. `ModemControl` keeps its value; only the register
// loses OUT2.
void UartDeactivate(TPortRec& r, bool restoreVector) {
    InterruptsOff off;
    Out(r.BaseAddr + Mcr, r.ModemControl & ~kOut2);
    Out(r.BaseAddr + Ier, 0);
    In(r.BaseAddr + Lsr);
    In(r.BaseAddr + Msr);
    DiscardReceiver(r);
    if (r.IrqNumber < 8) {
        Out(kFirstMask, In(kFirstMask) | static_cast<std::uint8_t>(1U << r.IrqNumber));
    } else {
        Out(kSecondMask, In(kSecondMask) | static_cast<std::uint8_t>(1U << (r.IrqNumber - 8)));
    }
    if (restoreVector) PutBackVector(r);
}

// The vector is hooked before the controller is unmasked and OUT2 raised, so that no interrupt can
// arrive at the previous handler.
void UartActivate(TPortRec& r, bool hookVector) {
    InterruptsOff off;
    r.IerShadow = kIerReceive;
    Out(r.BaseAddr + Ier, 0);
    Out(r.BaseAddr + Ier, kIerReceive);
    r.LineStatus = In(r.BaseAddr + Lsr);
    r.ModemStatus = In(r.BaseAddr + Msr);
    DiscardReceiver(r);
    r.IrqNumber = table[r.ComNumber].irq;
    if (hookVector) host::RealMode().memory.SetVector(host::Interrupt{r.IntVector}, EntryFor(r.EntryNumber));
    if (r.IrqNumber < 8) {
        r.Flags &= ~PortFlag::SecondController;
        Out(kFirstMask, In(kFirstMask) & static_cast<std::uint8_t>(~(1U << r.IrqNumber)));
    } else {
        // The handler reads this flag to decide whether the second controller needs an
        // end-of-interrupt too.
        r.Flags |= PortFlag::SecondController;
        Out(kSecondMask, In(kSecondMask) & static_cast<std::uint8_t>(~(1U << (r.IrqNumber - 8))));
        // The second controller reports through IRQ 2 of the first, so that line has to be open as
        // well.
        Out(kFirstMask, In(kFirstMask) & static_cast<std::uint8_t>(~(1U << 2)));
    }
    r.ModemControl = In(r.BaseAddr + Mcr) | kOut2;
    Out(r.BaseAddr + Mcr, r.ModemControl);
    // Idle with the transmit interrupt off is the state in which `StartTransmit` sends the first
    // byte itself.
    r.TxIdle = true;
    r.TxIntEnabled = false;
}

// Layout: 0 `Ier`, 1 `Mcr`, 2 `Lcr`, 3 and 4 the divisor, 5 `Iir` on a 16550A or else 0, 6 to 9
// the vector. Bytes 10 and 11 are left alone. Interrupts stay off because a handler running while
// the divisor is mapped would read it as data.
void SaveUartState(TPortRec& r, std::array<std::uint8_t, 12>& state) {
    InterruptsOff off;
    const std::uint16_t base = r.BaseAddr;
    state[0] = In(base + Ier);
    state[1] = In(base + Mcr);
    const std::uint8_t lcr = state[2] = In(base + Lcr);
    Out(base + Lcr, lcr | kDivisorAccess);
    state[3] = In(base + Rbr);
    state[4] = In(base + Ier);
    Out(base + Lcr, lcr);
    // `UartType` switches the FIFO off again if it found it off, so this read still shows whether
    // it was in use.
    state[5] = UartType(base, false) == TUartType::U16550A ? In(base + Iir) : 0;
    host::FarPointer vector{};
    for (int com = 0; com < 8; ++com)
        if (table[com].base == base) vector = host::RealMode().memory.Vector(host::Interrupt{table[com].vector});
    state[6] = host::Low(vector.offset);
    state[7] = host::High(vector.offset);
    state[8] = host::Low(vector.segment);
    state[9] = host::High(vector.segment);
}

// Called through `CloseProc` or `Done`. The chip is quiet before anything is put back, and a null
// record is ignored.
void UartClose(TPortRec*& rec) {
    if (!rec) return;
    TPortRec& r = *rec;
    UartDeactivate(r, false);
    if (r.Flags & PortFlag::RestoreOnClose) {
        // The registers as they were found, and the vector.
        const auto& s = r.SavedState;
        Out(r.BaseAddr + Ier, s[0]);
        Out(r.BaseAddr + Mcr, s[1]);
        {
            InterruptsOff off;
            Out(r.BaseAddr + Lcr, s[2] | kDivisorAccess);
            Out(r.BaseAddr + Rbr, s[3]);
            Out(r.BaseAddr + Ier, s[4]);
            Out(r.BaseAddr + Lcr, s[2]);
        }
        PutBackVector(r);
    } else {
        // Without the restore option, line settings stay as the port last had them; only the
        // vector returns and OUT2 goes off.
        PutBackVector(r);
        Out(r.BaseAddr + Mcr, r.ModemControl & ~kOut2);
    }
    // Comes after both branches, so it overrides even a modem control value that was just
    // restored.
    if (r.Flags & PortFlag::ClearModemControlOnClose) Out(r.BaseAddr + Mcr, 0);
    In(r.BaseAddr + Lsr);
    In(r.BaseAddr + Msr);
    DiscardReceiver(r);
    // Must be last, since it deletes the record that `r` refers to.
    FreePort(rec);
}

}  // namespace

// Gives out the variable itself; a new mode takes effect at the next open of port 2 or 3.
std::uint8_t& ComAddressMode() { return addressMode; }

// Looks for register bits that a UART holds at zero. An address that reads 0xFF fails at once, as
// 255 is not below 16. The second test writes 0 to `Ier`, checks that it sticks and puts the old
// value back.
bool UartPresent(std::uint16_t base) {
    if (In(base + Ier) >= 16 || (In(base + Iir) & 0x30) || In(base + Mcr) >= 32) return false;
    const std::uint8_t ier = In(base + Ier);
    Out(base + Ier, 0);
    const bool cleared = In(base + Ier) == 0;
    Out(base + Ier, ier);
    return cleared;
}

// Tells the chips apart by what they lack: first the scratch register, then the FIFO bits that
// `Iir` shows after an attempt to enable it. A read of 0xC1 masks to 0xC0, a 16550A. The probe
// writes to the chip, so it belongs before or between transfers.
TUartType UartType(std::uint16_t base, bool checkPresence) {
    if (checkPresence && !UartPresent(base)) return TUartType::None;
    const std::uint8_t scratch = In(base + Scr);
    Out(base + Scr, 0xF0);
    if (In(base + Scr) != 0xF0) return TUartType::U8250B;
    Out(base + Scr, scratch);
    const std::uint8_t old = In(base + Iir);
    Out(base + Iir, 0xC1);
    const std::uint8_t now = In(base + Iir);
    // A FIFO that was off is switched off again; one that was on stays enabled.
    if ((old & 0xC0) != 0xC0) {
        Out(base + Iir, 0x01);
        Out(base + Iir, 0x00);
    }
    switch (now & 0xC0) {
        case 0x00: return TUartType::U16450;
        case 0x80: return TUartType::U16550;
        case 0xC0: return TUartType::U16550A;
        default: return TUartType::U16450;  // 01b is no known FIFO state; taken as none
    }
}

void SetUartFifo(std::uint16_t base, bool enable, std::uint8_t trigger) {
    Out(base + Iir, 0x01);
    if (!enable) {
        Out(base + Iir, 0x00);
        return;
    }
    // Rounds the trigger down to a level the chip has, 1, 4, 8 or 14 bytes: a request for 10 gives
    // 0x81, which is 8.
    Out(base + Iir, trigger < 4 ? 0x01 : trigger < 8 ? 0x41 : trigger < 14 ? 0x81 : 0xC1);
}

// A zero argument leaves its field alone, except that IRQ and vector are derived from each other
// when only one is given: IRQ 4 gives vector 0x0C, IRQ 10 gives 0x72, and vector 0x72 gives IRQ 10
// back. A port number of 8 or more is ignored.
void ConfigureUartPort(std::uint8_t com, std::uint16_t base, std::uint8_t irq, std::uint8_t vector) {
    if (com >= 8) return;
    if (base) table[com].base = base;
    if (irq) {
        table[com].irq = irq;
        if (!vector) table[com].vector = static_cast<std::uint8_t>(irq < 8 ? irq + 8 : irq + 0x68);
    }
    if (vector) {
        table[com].vector = vector;
        if (!irq) table[com].irq = static_cast<std::uint8_t>(vector <= 15 ? vector - 8 : vector - 0x68);
    }
    // Keeps `ApplyAddressMode` from replacing the row at the next open.
    if (com == 2 || com == 3) addressMode = 3;
}

// Checks the model byte near the top of the BIOS, then asks interrupt 15h, function C0h, for the
// configuration table, whose bytes 2 and 3 are model and submodel. Model 0xFC with submodel 5
// counts as PS/2, with submodel 1 it does not. A failed call or a table cut short gives false.
bool IsPs2Model() {
    const std::span<std::uint8_t> bios = host::RealMode().memory.From(0xFFFFE);
    if (bios.empty() || bios[0] > 0xFC) return false;
    host::TRealModeRegs regs{.ax = 0xC000};
    host::RealMode().Call(host::Interrupt::System, regs);
    if (regs.carry || host::FarPointer{regs.es, regs.bx}.IsNull()) return false;
    const std::span<std::uint8_t> config =
        host::RealMode().memory.From(host::FarPointer{regs.es, regs.bx}.LinearAddress());
    if (config.size() < 4 || (config[3] & 0x80)) return false;
    return config[2] < 0xFC || (config[2] == 0xFC && config[3] > 3);
}

// Discards configured rows and marks all entries free, so it belongs before `ConfigureUartPort`
// and before any port is open. Clearing `entryMachine` makes `EntryFor` install the entries again.
void InitUartDriver() {
    std::copy(std::begin(kDefaultTable), std::end(kDefaultTable), table);
    addressMode = 2;
    std::fill(std::begin(entryInUse), std::end(entryInUse), false);
    entryMachine = nullptr;
}

void UartInterrupt(TPortRec& r) {
    InterruptsOff off;
    // Bit 0 of `Iir` is set when nothing is pending, so the loop serves all causes before it
    // returns. Bits 1 and 2 pick the case; a FIFO timeout, 0x0C, shifts to 6 and masks to 2, and
    // so counts as received data.
    for (std::uint8_t iir = In(r.BaseAddr + Iir); !(iir & 1); iir = In(r.BaseAddr + Iir)) {
        switch ((iir >> 1) & 3) {
            case 0:
                // Reading the register clears its change bits, so those for CTS, DSR and carrier
                // are carried over from the last value. A changed line may also release held
                // output.
                r.ModemStatus = In(r.BaseAddr + Msr) | (r.ModemStatus & 0x0B);
                if (r.OutBuffCount) TransmitNext(r);
                break;
            case 1:
                r.TxIdle = true;
                r.LineStatus |= In(r.BaseAddr + Lsr);
                if (r.OutBuffCount && r.TxHeldReason == 0) {
                    TransmitNext(r);
                } else {
                    // Nothing may be sent now, so the transmit interrupt goes off. `TxIdle` stays
                    // true, which lets a later `StartTransmit` begin afresh.
                    r.IerShadow = kIerReceive;
                    Out(r.BaseAddr + Ier, kIerReceive);
                    r.TxIntEnabled = false;
                }
                break;
            case 2:
                Receive(r);
                // With the FIFO on, one interrupt can stand for several bytes, so it is read until
                // data-ready drops. Errors are ORed in because reading the register clears them in
                // the chip.
                if (iir & 0xC0) {
                    for (;;) {
                        const std::uint8_t lsr = In(r.BaseAddr + Lsr);
                        r.LineStatus |= lsr;
                        if (!(lsr & kLsrDataReady)) break;
                        Receive(r);
                    }
                }
                break;
            default: {
                const std::uint8_t lsr = In(r.BaseAddr + Lsr);
                r.LineStatus |= lsr;
                if (lsr & kLsrBreak) r.BreakReceived = true;
                break;
            }
        }
    }
    if (r.Flags & PortFlag::SecondController) Out(kSecondCommand, kEoi);
    Out(kFirstCommand, kEoi);
    // Dropping and restoring the enables makes the chip raise its line anew, so a cause that
    // arrived after the loop gives the edge-triggered controller a fresh edge.
    if (!r.EarlyUart) {
        const std::uint8_t ier = In(r.BaseAddr + Ier);
        Out(r.BaseAddr + Ier, 0);
        Out(r.BaseAddr + Ier, ier);
    }
}

// Returns null with `CommStatus` set on failure. Arguments are checked before the hardware is
// touched, and each failure after the probe releases the face at that address.
std::unique_ptr<TUartPort> TUartPort::Open(std::uint8_t com, std::uint32_t baud, std::uint8_t parity,
                                           std::uint8_t dataBits, std::uint8_t stopBits, std::uint16_t inSize,
                                           std::uint16_t outSize, std::uint16_t options) {
    std::unique_ptr<TUartPort> port(new TUartPort);
    CommStatus() = Status::Ok;
    if (com >= 8) {
        CommStatus() = Status::BadPort;
        return nullptr;
    }
    if (!InRange(inSize, 10, 65521) || !InRange(outSize, 10, 65521)) {
        CommStatus() = Status::BadBufferSize;
        return nullptr;
    }
    if (table[0].base == 0) InitUartDriver();
    ApplyAddressMode(com);
    auto rec = std::make_unique<TPortRec>();
    rec->BaseAddr = table[com].base;
    rec->IntVector = table[com].vector;
    rec->ComNumber = com;
    if (!UartPresent(rec->BaseAddr)) {
        if (host::UartFace* face = host::TheIoPorts().UartAt(rec->BaseAddr)) face->Release();
        CommStatus() = Status::NoUart;
        return nullptr;
    }
    // Has to precede the reprogramming below, since closing puts back what is stored here.
    SaveUartState(*rec, rec->SavedState);
    const int slot = FreePortSlot(1);
    int entry = 0;
    for (int j = 1; j <= kUartSlots && !entry; ++j)
        if (!entryInUse[j]) entry = j;
    // A slot above `kUartSlots` is refused because no interrupt entry looks there.
    if (!slot || !entry || slot > kUartSlots) {
        if (host::UartFace* face = host::TheIoPorts().UartAt(rec->BaseAddr)) face->Release();
        CommStatus() = Status::NoSlot;
        return nullptr;
    }
    rec->PortSlot = static_cast<std::uint8_t>(slot);
    rec->EntryNumber = static_cast<std::uint8_t>(entry);
    entryInUse[entry] = true;
    rec->InBuff.assign(inSize, 0);
    rec->OutBuff.assign(outSize, 0);
    rec->InBuffLen = inSize;
    rec->OutBuffLen = outSize;
    rec->Buffered = rec->BufferedTx = rec->TxIdle = true;
    rec->CloseProc = UartClose;
    rec->BlockProc = MoveBlocks;
    rec->EarlyUart = UartType(rec->BaseAddr, false) == TUartType::U8250B;
    // From here on the record belongs to the open-port table and is deleted by `FreePort`, not by
    // a smart pointer.
    TPortRec* r = rec.release();
    OpenPortTable()[slot] = r;
    port->rec_ = r;
    port->comNumber_ = com;
    // Loads the settings found in the chip, so a `baud` of 0 in the later `SetLine` keeps a known
    // speed.
    port->GetLine(r->Baud, r->Parity, r->DataBits, r->StopBits, true);
    r->LineControl = 0;
    bool dtr, rts;
    port->GetModemControl(dtr, rts);
    // `UartDeactivate` needs the number to mask the right line.
    r->IrqNumber = table[com].irq;
    UartDeactivate(*r, false);
    UartActivate(*r, true);
    port->SetLine(baud, parity, dataBits, stopBits);
    if (CommStatus() != Status::Ok) {
        const std::uint16_t status = CommStatus();
        // Undoes the activation, vector included, before the record goes; the status is kept aside
        // and set again for the caller.
        UartDeactivate(*r, true);
        FreePort(port->rec_);
        CommStatus() = status;
        return nullptr;
    }
    // The caller's options replace the flags, but the second-controller bit stays as
    // `UartActivate` determined it.
    r->Flags =
        static_cast<std::uint16_t>(options & ~PortFlag::SecondController) | (r->Flags & PortFlag::SecondController);
    const bool raise = (r->Flags & PortFlag::RaiseLinesOnOpen) != 0;
    port->SetModemControl(raise, raise);
    return port;
}

void TUartPort::Done() {
    if (PortStillOpen(rec_)) UartClose(rec_);
    rec_ = nullptr;
}

// A `baud` of 0 changes only the format. For 300 baud the divisor is 384, 0x180, written as 0x80
// and 0x01. Interrupts are off because `Rbr` and `Ier` hold the divisor meanwhile.
void TUartPort::SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) {
    CommStatus() = Status::Ok;
    ServicePorts();
    TPortRec& r = *rec_;
    if (baud != 0 && (baud < 10 || baud > kUartClock)) {
        GotError(Status::SpeedOutOfRange);
        return;
    }
    constexpr std::uint8_t kParityBits[5]{0x00, 0x08, 0x18, 0x28, 0x38};
    {
        InterruptsOff off;
        if (baud != 0) {
            const unsigned divisor = kUartClock / baud;
            Out(r.BaseAddr + Lcr, kDivisorAccess);
            Out(r.BaseAddr + Rbr, static_cast<std::uint8_t>(divisor));
            Out(r.BaseAddr + Ier, static_cast<std::uint8_t>(divisor >> 8));
            Out(r.BaseAddr + Lcr, r.LineControl);
            r.Baud = baud;
        }
        // Seven data bits, parity 2 and one stop bit give 0x18 | 0x02 = 0x1A. A parity above 4 is
        // encoded as 4.
        r.LineControl = static_cast<std::uint8_t>(kParityBits[std::min<unsigned>(parity, 4)] | ((dataBits - 5U) & 3U) |
                                                  (stopBits == 2 ? 0x04 : 0));
        Out(r.BaseAddr + Lcr, r.LineControl);
    }
    r.Parity = parity;
    r.DataBits = dataBits;
    r.StopBits = stopBits;
    if (baud != 0) {
        r.LineStatus = In(r.BaseAddr + Lsr);
        r.ModemStatus = In(r.BaseAddr + Msr);
        DiscardReceiver(r);
    }
}

void TUartPort::GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& dataBits, std::uint8_t& stopBits,
                        bool fromHardware) {
    TPortRec& r = *rec_;
    if (fromHardware) {
        InterruptsOff off;
        // Lets output drain before the divisor is mapped in; the poll limit keeps a transmitter
        // that never empties from blocking the call.
        for (int poll = 0; poll < kLineStatusPolls && !(In(r.BaseAddr + Lsr) & kLsrTransmitterEmpty); ++poll) {
        }
        const std::uint8_t lcr = In(r.BaseAddr + Lcr);
        Out(r.BaseAddr + Lcr, lcr | kDivisorAccess);
        const unsigned divisor = In(r.BaseAddr + Rbr) | In(r.BaseAddr + Ier) << 8;
        Out(r.BaseAddr + Lcr, lcr);
        // A divisor of 0 is reported as the top speed, which avoids a division by zero.
        r.Baud = divisor ? kUartClock / divisor : kUartClock;
        r.DataBits = static_cast<std::uint8_t>((lcr & 3) + 5);
        r.StopBits = lcr & 4 ? 2 : 1;
        // Reverses the table in `SetLine`: 0x18 shifts to 3, which is parity 2. Codes with the
        // enable bit clear mean no parity.
        switch ((lcr >> 3) & 7) {
            case 1: r.Parity = 1; break;
            case 3: r.Parity = 2; break;
            case 5: r.Parity = 3; break;
            case 7: r.Parity = 4; break;
            default: r.Parity = 0; break;
        }
    }
    baud = r.Baud;
    parity = r.Parity;
    dataBits = r.DataBits;
    stopBits = r.StopBits;
}

// Rewrites the whole register with OUT2 always set, as without it the port would stop receiving
// interrupts.
void TUartPort::SetModemControl(bool dtr, bool rts) {
    ServicePorts();
    rec_->ModemControl = static_cast<std::uint8_t>(kOut2 | (dtr ? 1 : 0) | (rts ? 2 : 0));
    Out(rec_->BaseAddr + Mcr, rec_->ModemControl);
}

void TUartPort::GetModemControl(bool& dtr, bool& rts) {
    rec_->ModemControl = In(rec_->BaseAddr + Mcr);
    dtr = rec_->ModemControl & 1;
    rts = rec_->ModemControl & 2;
}

// An empty ring yields 0xFF and `BufferEmpty`. Otherwise the byte is delivered even when an error
// is reported; the error was gathered since the last report and need not belong to this byte.
void TUartPort::GetChar(std::uint8_t& c) {
    CommStatus() = Status::Ok;
    ServicePorts();
    TPortRec& r = *rec_;
    if (r.InBuffCount == 0) {
        c = 0xFF;
        GotError(Status::BufferEmpty + Status::Reported);
        CommStatus() = Status::BufferEmpty;
        return;
    }
    std::uint16_t status = Status::Ok;
    {
        InterruptsOff off;
        c = r.InBuff[r.InTail];
        r.InTail = (r.InTail + 1) % r.InBuff.size();
        --r.InBuffCount;
        // One error is reported per call, in this order. All line errors are then cleared, while
        // an overflow waits for a call without a line error.
        if (r.LineStatus & kLsrOverrun) {
            status = Status::Overrun;
        } else if (r.LineStatus & kLsrParity) {
            status = Status::ParityError;
        } else if (r.LineStatus & kLsrFraming) {
            status = Status::FramingError;
        } else if (r.OverflowCount) {
            status = Status::BufferFull;
            r.OverflowCount = 0;
        }
        r.LineStatus &= static_cast<std::uint8_t>(~(kLsrOverrun | kLsrParity | kLsrFraming));
        // The peer is released only below the resume level: with a level of 50, when 49 bytes
        // remain. The gap to the stop level prevents constant switching.
        if (r.HWRxLines && r.HWRxHeld && r.InBuffCount < r.HWResumeLevel) {
            r.ModemControl ^= r.HWRxLines;
            Out(r.BaseAddr + Mcr, r.ModemControl);
            r.HWRxHeld = false;
        }
        if (r.SWFlowOptions && r.SWRxHeld && r.InBuffCount < r.SWResumeLevel) {
            r.SWRxHeld = false;
            SendByteNow(r, r.XonChar);
        }
    }
    if (status) GotError(status + Status::Reported);
}

// `index` counts from 1, the next byte `GetChar` would return. With 100 bytes of storage, the tail
// at 98 and index 4, the byte is at (98 + 4 - 1) % 100 = 1. An index of 0 passes the first test
// and is refused by the second.
void TUartPort::PeekChar(std::uint8_t& c, std::uint16_t index) {
    CommStatus() = Status::Ok;
    ServicePorts();
    TPortRec& r = *rec_;
    if (r.InBuffCount < index) {
        c = 0xFF;
        GotError(Status::BufferEmpty + Status::Reported);
        CommStatus() = Status::BufferEmpty;
        return;
    }
    if (r.InBuffLen < index || index == 0) {
        GotError(Status::BadArgument);
        return;
    }
    c = r.InBuff[(r.InTail + index - 1) % r.InBuff.size()];
}

// Never waits for room: a full ring, or a busy holding register without buffering, gives
// `BufferFull` and drops the byte.
void TUartPort::PutChar(std::uint8_t c) {
    CommStatus() = Status::Ok;
    ServicePorts();
    TPortRec& r = *rec_;
    if (!r.BufferedTx) {
        if (In(r.BaseAddr + Lsr) & kLsrHoldingEmpty) {
            Out(r.BaseAddr + Rbr, c);
        } else {
            GotError(Status::BufferFull + Status::Reported);
        }
        return;
    }
    if (r.OutBuffCount >= r.OutBuffLen) {
        GotError(Status::BufferFull + Status::Reported);
        return;
    }
    {
        // Ring and count change together, and the start is decided before the handler can run in
        // between.
        InterruptsOff off;
        r.OutBuff[r.OutHead] = c;
        ++r.OutBuffCount;
        r.OutHead = (r.OutHead + 1) % r.OutBuff.size();
        StartTransmit();
    }
    ServicePorts();
}

void TUartPort::StartTransmit() {
    InterruptsOff off;
    // When the transmitter is busy, its next interrupt takes the byte from the ring instead.
    if (rec_->TxIdle) TransmitNext(*rec_);
}

bool TUartPort::CharReady() {
    ServicePorts();
    return rec_->InBuffCount != 0;
}

bool TUartPort::TransmitReady() {
    ServicePorts();
    return rec_->BufferedTx ? rec_->OutBuffCount < rec_->OutBuffLen : (In(rec_->BaseAddr + Lsr) & kLsrHoldingEmpty);
}

// Uses a zero byte as the timer: once it has moved into the shift register the break bit is set,
// and it is cleared when the transmitter is wholly empty, roughly one character later.
void TUartPort::SendBreak() {
    TPortRec& r = *rec_;
    const std::uint8_t lcr = In(r.BaseAddr + Lcr);
    InterruptsOff off;
    while (!(In(r.BaseAddr + Lsr) & kLsrHoldingEmpty)) {
    }
    Out(r.BaseAddr + Rbr, 0);
    while (!(In(r.BaseAddr + Lsr) & kLsrHoldingEmpty)) {
    }
    Out(r.BaseAddr + Lcr, lcr | kBreakBit);
    while (!(In(r.BaseAddr + Lsr) & kLsrTransmitterEmpty)) {
    }
    Out(r.BaseAddr + Lcr, lcr);
}

void TUartPort::Activate(bool hookVector) { comm::UartActivate(*rec_, hookVector); }
void TUartPort::Deactivate(bool restoreVector) { comm::UartDeactivate(*rec_, restoreVector); }
void TUartPort::SaveState(std::array<std::uint8_t, 12>& state) { SaveUartState(*rec_, state); }

void TUartPort::RestoreState(const std::array<std::uint8_t, 12>& s) {
    TPortRec& r = *rec_;
    Out(r.BaseAddr + Ier, s[0]);
    Out(r.BaseAddr + Mcr, s[1]);
    {
        InterruptsOff off;
        Out(r.BaseAddr + Lcr, s[2] | kDivisorAccess);
        Out(r.BaseAddr + Rbr, s[3]);
        Out(r.BaseAddr + Ier, s[4]);
        Out(r.BaseAddr + Lcr, s[2]);
    }
    // `Iir` shows whether the FIFO was on but not its trigger level, so a restored FIFO gets a
    // level of 8.
    if (UartType(r.BaseAddr, false) == TUartType::U16550A) SetUartFifo(r.BaseAddr, (s[5] & 0xC0) == 0xC0, 8);
    PutBackVector(r);
    r.LineStatus = In(r.BaseAddr + Lsr);
    r.ModemStatus = In(r.BaseAddr + Msr);
    DiscardReceiver(r);
}

void TUartPort::GotError(std::uint16_t code) {
    CommStatus() = code;
    // The remainder removes the class added as `Reported` and leaves the bare code.
    if (rec_ && rec_->StripClass) CommStatus() %= Status::Reported;
}

// Replaces the gathered status with a fresh read, so errors collected for `GetChar` are no longer
// reported there.
std::uint8_t TUartPort::GetLineStatus() {
    ServicePorts();
    return rec_->LineStatus = In(rec_->BaseAddr + Lsr);
}

std::uint8_t TUartPort::GetModemStatus() {
    ServicePorts();
    return rec_->ModemStatus;
}

void TUartPort::SetHWFlow(bool enable, std::uint16_t stop, std::uint16_t resume, std::uint16_t options) {
    CommStatus() = Status::Ok;
    TPortRec& r = *rec_;
    if (!enable) {
        r.HWRxLines = 0;
        r.HWTxMask = 0;
        return;
    }
    if (options == 0) {
        GotError(Status::BadArgument);
        return;
    }
    if ((options & 3) && !(InRange(stop, 10, r.InBuffLen) && InRange(resume, 10, stop))) {
        GotError(Status::BadFlowLevels);
        return;
    }
    r.HWTxMask = static_cast<std::uint8_t>((options & 4 ? 0x20 : 0) | (options & 8 ? 0x10 : 0));
    r.HWTxPattern = static_cast<std::uint8_t>(((options & 4) && !(options & 0x40) ? 0x20 : 0) |
                                              ((options & 8) && !(options & 0x80) ? 0x10 : 0));
    r.HWRxLines = static_cast<std::uint8_t>(options & 3);
    r.HWRxPattern = static_cast<std::uint8_t>(((options & 1) && !(options & 0x10) ? 1 : 0) |
                                              ((options & 2) && !(options & 0x20) ? 2 : 0));
    r.HWStopLevel = stop;
    r.HWResumeLevel = resume;
}

// 0 is off, 1 flowing, 2 our output held, 3 the peer held, 4 both; `GetSWFlowState` uses the same
// codes.
std::uint8_t TUartPort::GetHWFlowState() {
    const TPortRec& r = *rec_;
    if (!r.HWRxLines && !r.HWTxMask) return 0;
    if (r.HWRxHeld && r.TxHeldReason == 1) return 4;
    if (r.TxHeldReason == 1) return 2;
    if (r.HWRxHeld) return 3;
    return 1;
}

// Bit 1 makes us send XOFF and XON by the levels, and bit 2 makes us obey them; levels are checked
// only for bit 1. Any option set also turns off block reception, since `Receive` must see each
// byte.
void TUartPort::SetSWFlow(bool enable, std::uint16_t stop, std::uint16_t resume, std::uint16_t options) {
    CommStatus() = Status::Ok;
    TPortRec& r = *rec_;
    if (!enable) {
        r.SWFlowOptions = 0;
        return;
    }
    if ((options & 1) && !(InRange(stop, 10, r.InBuffLen) && InRange(resume, 10, stop))) {
        GotError(Status::BadFlowLevels);
        return;
    }
    r.SWFlowOptions = static_cast<std::uint8_t>(options);
    r.SWStopLevel = stop;
    r.SWResumeLevel = resume;
    r.SWTxHeld = r.SWRxHeld = false;
}

std::uint8_t TUartPort::GetSWFlowState() {
    const TPortRec& r = *rec_;
    if (!r.SWFlowOptions) return 0;
    if (r.SWTxHeld && r.SWRxHeld) return 4;
    if (r.SWRxHeld) return 3;
    if (r.SWTxHeld) return 2;
    return 1;
}

// Lets output go on without waiting for the peer's XON. Equal characters leave the current pair
// unchanged, as the two could not be told apart.
void TUartPort::ResumeSWFlow(std::uint8_t xon, std::uint8_t xoff, bool resume) {
    TPortRec& r = *rec_;
    if (resume && r.SWTxHeld) {
        r.SWTxHeld = false;
        if (r.OutBuffCount) StartTransmit();
    }
    if (xon != xoff) {
        r.XonChar = xon;
        r.XoffChar = xoff;
    }
}

void TUartPort::GetBufferInfo(std::uint16_t& inFree, std::uint16_t& outFree, std::uint16_t& inUsed,
                              std::uint16_t& outUsed) {
    ServicePorts();
    const TPortRec& r = *rec_;
    inUsed = r.InBuffCount;
    outUsed = r.OutBuffCount;
    inFree = static_cast<std::uint16_t>(r.InBuffLen - r.InBuffCount);
    outFree = static_cast<std::uint16_t>(r.OutBuffLen - r.OutBuffCount);
}

void TUartPort::FlushBuffers(bool flushIn, bool flushOut) {
    CommStatus() = Status::Ok;
    TPortRec& r = *rec_;
    {
        InterruptsOff off;
        if (flushIn) {
            r.InHead = r.InTail = 0;
            r.InBuffCount = 0;
        }
        if (flushOut) {
            r.OutHead = r.OutTail = 0;
            r.OutBuffCount = 0;
        }
    }
    // With the ring empty, `GetChar` returns before its release code, so a held peer has to be
    // released here. Lines used for flow control take their ready level and the others keep their
    // state.
    if (flushIn && r.HWRxHeld) {
        SetModemControl(r.HWRxLines & 1 ? (r.HWRxPattern & 1) : (r.ModemControl & 1),
                        r.HWRxLines & 2 ? (r.HWRxPattern & 2) : (r.ModemControl & 2));
        r.HWRxHeld = false;
    }
    if (flushIn && r.SWFlowOptions && r.SWRxHeld) {
        r.SWRxHeld = false;
        // Goes through the output ring and so follows bytes already queued, unlike the XON in
        // `GetChar`, which is sent ahead of them.
        PutChar(r.XonChar);
    }
}

}  // namespace comm
