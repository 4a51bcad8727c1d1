/*
 * Drives serial ports through the real-mode serial interrupt, either with the plain BIOS functions
 * or with the larger set of a FOSSIL driver. Opening a port creates a record that both the port
 * object and the open-port table point to, then sets the line; the record keeps the line settings
 * and the last status bytes for later calls. Outcomes travel through the shared CommStatus()
 * rather than through return values, so a caller has to look at it before the next operation
 * resets it.
 */
#include "comm/drivers/bios_port.h"

#include <algorithm>
#include <cstring>

#include "host/realmode/machine.h"

namespace comm {
namespace {

// The code goes into AH. TBiosPort uses just the first four, which a BIOS provides itself; the
// functions from 0x04 on need a FOSSIL driver.
enum class Function : std::uint8_t {
    Initialise = 0x00,
    Send = 0x01,
    Receive = 0x02,
    Status = 0x03,
    FossilInitialise = 0x04,
    FossilDeinitialise = 0x05,
    SetDtr = 0x06,
    PurgeOutput = 0x09,
    PurgeInput = 0x0A,
    SendNoWait = 0x0B,
    Peek = 0x0C,
    FlowControl = 0x0F,
    DriverInfo = 0x1B,
};

// Port numbers count from 0, so the BIOS ports are 0 to 3.
constexpr std::uint8_t kBiosPorts = 4;
// Slot 0 stands for "no slot", and the search for a free one begins behind those set aside by
// kUartSlots.
constexpr int kFirstSlot = kUartSlots + 1;
constexpr std::uint16_t kFossilSignature = 0x1954;
// These bits are tested in AH after a call. 0x0E joins the overrun, parity and framing errors of
// the line status.
constexpr std::uint8_t kTimeOutBit = 0x80, kReceiveErrors = 0x0E;
constexpr std::uint8_t kDataReady = 0x01, kHoldingEmpty = 0x20, kTransmitterEmpty = 0x40;
constexpr std::uint16_t kInfoSize = 21;

// The speed codes, bits 7 to 5 of the initialisation byte.
constexpr std::uint32_t kBiosSpeeds[8]{110, 150, 300, 600, 1200, 2400, 4800, 9600};
// Codes 0 and 1 mean 19200 and 38400 here, where the BIOS has 110 and 150; the other six agree.
// The position in the table is the code, so the order must stay.
constexpr std::uint32_t kFossilSpeeds[8]{19200, 38400, 300, 600, 1200, 2400, 4800, 9600};

// Issues one serial interrupt and returns the registers as the handler left them. The answer is
// mostly in AX, with the line status in AH and the character or modem status in AL.
host::TRealModeRegs Call(Function function, std::uint8_t al, std::uint8_t port, std::uint16_t bx = 0) {
    host::TRealModeRegs regs{.ax = host::MakeWord(static_cast<std::uint8_t>(function), al), .bx = bx, .dx = port};
    host::RealMode().Call(host::Interrupt::Serial, regs);
    return regs;
}

// Returns the index in the table, so 9600 gives 7, or -1 for a speed that has no code.
int SpeedCode(const std::uint32_t (&speeds)[8], std::uint32_t baud) {
    const auto found = std::find(std::begin(speeds), std::end(speeds), baud);
    return found == std::end(speeds) ? -1 : static_cast<int>(found - std::begin(speeds));
}

// P is 0 for no parity, 1 for odd and 3 for even.
std::uint8_t InitialisationByte(int speedCode, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) {
    // Callers count parity as 0 for none, 1 for odd and 2 for even, so even has to be turned into
    // 3.
    const unsigned p = parity == 1 ? 1 : parity == 2 ? 3 : 0;
    // 9600 baud, 8 data bits, no parity and 1 stop bit give 3 + 0 + 0 + 224 = 0xE3. The masks keep
    // the data and stop fields from spilling into their neighbours.
    return static_cast<std::uint8_t>(((dataBits - 5U) & 3U) + 4U * ((stopBits - 1U) & 1U) + 8U * p + 32U * speedCode);
}

// Takes the pointer by reference and clears it, so the caller keeps no dangling copy. The table
// entry is cleared only if it still holds this very record. No call goes to the port, which is why
// it can serve as the close procedure of a BIOS port.
void FreeRecord(TPortRec*& rec) {
    if (!rec) return;
    if (rec->PortSlot && OpenPortTable()[rec->PortSlot] == rec) OpenPortTable()[rec->PortSlot] = nullptr;
    delete rec;
    rec = nullptr;
}

void FossilClose(TPortRec*& rec) {
    if (!rec) return;
    // The driver is released first, because the port number is read from the record that
    // FreeRecord deletes.
    Call(Function::FossilDeinitialise, 0, rec->ComNumber);
    FreeRecord(rec);
}

// Reads a little-endian word: bytes 0x00 and 0x10 give 0x1000.
std::uint16_t Word(const std::array<std::uint8_t, 21>& block, std::size_t at) {
    return static_cast<std::uint16_t>(block[at] | block[at + 1] << 8);
}

}  // namespace

// Creates the record and enters it in the table. On failure rec_ is left as it was and
// CommStatus() says NoSlot; on success CommStatus() is not touched, so callers clear it
// beforehand. The close procedure is stored with the record, since the two kinds of port are
// released differently.
bool TUnbufferedPort::OpenRecord(std::uint8_t comNumber, std::uint16_t flags, TCloseProc close) {
    const int slot = FreePortSlot(kFirstSlot);
    if (!slot) {
        CommStatus() = Status::NoSlot;
        return false;
    }
    auto* rec = new TPortRec;
    rec->ComNumber = comNumber;
    rec->PortSlot = static_cast<std::uint8_t>(slot);
    rec->Flags = flags;
    rec->CloseProc = close;
    OpenPortTable()[slot] = rec;
    rec_ = rec;
    comNumber_ = comNumber;
    return true;
}

// One call fetches both bytes, so asking for either status refreshes both in the record.
void TUnbufferedPort::ReadStatus() {
    const host::TRealModeRegs regs = Call(Function::Status, 0, rec_->ComNumber);
    rec_->LineStatus = host::High(regs.ax);
    rec_->ModemStatus = host::Low(regs.ax);
}

std::uint8_t TUnbufferedPort::GetLineStatus() {
    ReadStatus();
    return rec_->LineStatus;
}

std::uint8_t TUnbufferedPort::GetModemStatus() {
    ReadStatus();
    return rec_->ModemStatus;
}

std::unique_ptr<TBiosPort> TBiosPort::Open(std::uint8_t com, std::uint32_t baud, std::uint8_t parity,
                                           std::uint8_t dataBits, std::uint8_t stopBits, std::uint16_t, std::uint16_t,
                                           std::uint16_t) {
    CommStatus() = Status::Ok;
    if (com >= kBiosPorts) {
        CommStatus() = Status::BadPort;
        return nullptr;
    }
    // The record exists before the line is set, because SetLine takes the port number from it and
    // stores the settings there.
    std::unique_ptr<TBiosPort> port(new TBiosPort);
    if (!port->OpenRecord(com, PortFlag::Default, FreeRecord)) return nullptr;
    port->SetLine(baud, parity, dataBits, stopBits);
    // SetLine returns nothing, so its failure is read from CommStatus(). The code is kept across
    // the clean-up, and the caller learns why the port did not open.
    if (CommStatus() != Status::Ok) {
        const std::uint16_t status = CommStatus();
        FreeRecord(port->rec_);
        CommStatus() = status;
        return nullptr;
    }
    return port;
}

void TBiosPort::Done() {
    // The record may already have been released by other means; then the pointer is merely dropped
    // and nothing is deleted twice.
    if (PortStillOpen(rec_)) FreeRecord(rec_);
    rec_ = nullptr;
}

void TBiosPort::SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) {
    CommStatus() = Status::Ok;
    // The BIOS table ends at 9600, so 19200 is refused with BadSpeed. Speed and parity are checked
    // before the interrupt, which leaves the port and the record unchanged when either is bad.
    const int code = SpeedCode(kBiosSpeeds, baud & 0xFFFF);
    if (code < 0) return GotError(Status::BadSpeed);
    if (parity > 2) return GotError(Status::BadParity);
    const host::TRealModeRegs regs =
        Call(Function::Initialise, InitialisationByte(code, parity, dataBits, stopBits), rec_->ComNumber & 7);
    // A port whose line is not there answers with a time-out; it is not opened as if it worked.
    if (host::High(regs.ax) & kTimeOutBit) return GotError(Status::BadPort);
    // The record changes only after the BIOS has accepted the setting, so it keeps the previous
    // line after a failure.
    rec_->LineStatus = host::High(regs.ax);
    rec_->ModemStatus = host::Low(regs.ax);
    rec_->LineControl = rec_->ModemControl = 0;
    rec_->Baud = baud;
    rec_->Parity = parity;
    rec_->DataBits = dataBits;
    rec_->StopBits = stopBits;
}

void TBiosPort::GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& dataBits, std::uint8_t& stopBits,
                        bool fromHardware) {
    CommStatus() = Status::Ok;
    // The plain BIOS functions used here cannot read the line back, so fixed values are returned
    // along with Unsupported. Without fromHardware the caller gets what the last successful
    // SetLine stored.
    if (fromHardware) {
        baud = 0;
        dataBits = 5;
        stopBits = 1;
        parity = 0;
        return GotError(Status::Unsupported);
    }
    baud = rec_->Baud;
    parity = rec_->Parity;
    dataBits = rec_->DataBits;
    stopBits = rec_->StopBits;
}

void TBiosPort::GetModemControl(bool& dtr, bool& rts) {
    dtr = rts = false;
    GotError(Status::Unsupported);
}

void TBiosPort::GetChar(std::uint8_t& c) {
    CommStatus() = Status::Ok;
    // A character taken by PeekChar has already left the BIOS and has to be handed out before a
    // new one is fetched.
    if (rec_->CharHeld) {
        rec_->CharHeld = false;
        c = rec_->LastChar;
        return;
    }
    const host::TRealModeRegs regs = Call(Function::Receive, 0, rec_->ComNumber);
    if (host::High(regs.ax) & kTimeOutBit) {
        c = 0xFF;
        return GotError(Status::TimedOut + Status::Reported);
    }
    c = host::Low(regs.ax);
    rec_->LineStatus = host::High(regs.ax);
    // The byte is delivered in c even when it came with an error: AH 0x61 passes, while 0x69 has
    // the framing bit 0x08 and is reported.
    if (host::High(regs.ax) & kReceiveErrors) GotError(Status::BiosReceiveError);
}

// Peeks by really receiving the character and holding it in the record for the next GetChar. There
// is room for one, so an index other than 1 is refused. Peeking again returns the same character.
void TBiosPort::PeekChar(std::uint8_t& c, std::uint16_t index) {
    CommStatus() = Status::Ok;
    c = 0xFF;
    if (index != 1) return GotError(Status::BadArgument);
    // This has to come before CharReady, which asks the BIOS and knows nothing of a character
    // already taken from it.
    if (rec_->CharHeld) {
        c = rec_->LastChar;
        return;
    }
    // Asking first avoids a receive call that would wait for its time-out on an idle line.
    if (!CharReady()) return GotError(Status::BufferEmpty + Status::Reported);
    GetChar(c);
    rec_->LastChar = c;
    // Set after GetChar, which would otherwise return the old LastChar instead of receiving.
    rec_->CharHeld = true;
}

void TBiosPort::PutChar(std::uint8_t c) {
    CommStatus() = Status::Ok;
    const host::TRealModeRegs regs = Call(Function::Send, c, rec_->ComNumber);
    // The BIOS waits for the line before it sends, so a port that never gets ready ends here, with
    // the stored line status unchanged.
    if (host::High(regs.ax) & kTimeOutBit) return GotError(Status::BiosSendTimeOut);
    rec_->LineStatus = host::High(regs.ax);
}

bool TBiosPort::CharReady() {
    ReadStatus();
    return rec_->LineStatus & kDataReady;
}

bool TBiosPort::TransmitReady() {
    ReadStatus();
    // Waits for the whole transmitter to be empty, whereas the FOSSIL port is content with the
    // holding register. A status of 0x20 is therefore "not ready" here and "ready" there.
    return rec_->LineStatus & kTransmitterEmpty;
}

std::uint8_t TBiosPort::GetHWFlowState() {
    GotError(Status::Unsupported);
    return 0;
}

std::uint8_t TBiosPort::GetSWFlowState() {
    GotError(Status::Unsupported);
    return 0;
}

void TBiosPort::GetBufferInfo(std::uint16_t& inFree, std::uint16_t& outFree, std::uint16_t& inUsed,
                              std::uint16_t& outUsed) {
    // There are no buffers to measure, so the answers are fixed. inUsed is 1 even when nothing has
    // arrived; CharReady is the one to ask for that.
    inFree = outFree = kNoRing;
    inUsed = 1;
    outUsed = 0;
}

std::unique_ptr<TFossilPort> TFossilPort::Open(std::uint8_t com, std::uint32_t baud, std::uint8_t parity,
                                               std::uint8_t dataBits, std::uint8_t stopBits, std::uint16_t,
                                               std::uint16_t, std::uint16_t options) {
    CommStatus() = Status::Ok;
    // A driver answers with its signature in AX. Anything else means that no FOSSIL serves this
    // port, and no record is made.
    if (Call(Function::FossilInitialise, 0, com).ax != kFossilSignature) {
        CommStatus() = Status::NoFossil;
        return nullptr;
    }
    std::unique_ptr<TFossilPort> port(new TFossilPort);
    if (!port->OpenRecord(com, PortFlag::FossilDefault, FossilClose)) return nullptr;
    TPortRec& r = *port->rec_;
    // Reads the driver's current speed into the record. It must precede SetLine, where a baud of 0
    // means "keep the speed in the record".
    port->GetLine(r.Baud, r.Parity, r.DataBits, r.StopBits, true);
    port->SetLine(baud, parity, dataBits, stopBits);
    if (CommStatus() != Status::Ok) {
        const std::uint16_t status = CommStatus();
        FreeRecord(port->rec_);
        CommStatus() = status;
        return nullptr;
    }
    // The caller's options replace the default flags, except SecondController, which is taken from
    // the record whatever the options say.
    r.Flags =
        static_cast<std::uint16_t>((options & ~PortFlag::SecondController) | (r.Flags & PortFlag::SecondController));
    return port;
}

void TFossilPort::Done() {
    if (PortStillOpen(rec_)) FossilClose(rec_);
    rec_ = nullptr;
}

void TFossilPort::SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) {
    CommStatus() = Status::Ok;
    // The speed is rounded down to a multiple of ten before the lookup, so 9605 counts as 9600 and
    // gives code 7.
    const int code = SpeedCode(kFossilSpeeds, baud == 0 ? rec_->Baud : baud / 10 * 10);
    if (code < 0) return GotError(Status::BadSpeed);
    if (parity > 2) return GotError(Status::BadParity);
    const std::uint8_t setting = InitialisationByte(code, parity, dataBits, stopBits);
    const std::uint16_t asked = host::MakeWord(static_cast<std::uint8_t>(Function::Initialise), setting);
    const host::TRealModeRegs regs = Call(Function::Initialise, setting, rec_->ComNumber & 7);
    // AX coming back exactly as it was sent, for example 0x00E3, means that nothing answered the
    // call.
    if (regs.ax == asked) return GotError(Status::BadPort);
    if (baud != 0) rec_->Baud = baud;
    rec_->Parity = parity;
    rec_->DataBits = dataBits;
    rec_->StopBits = stopBits;
}

// Has the driver fill in its 21-byte information block. The driver runs in real mode and writes
// through ES:DI, so the buffer must lie in conventional memory and is copied out before it is
// freed. When no memory can be had, info stays as the caller set it.
bool TFossilPort::DriverInfo(std::array<std::uint8_t, 21>& info) {
    host::ConventionalMemory& memory = host::RealMode().memory;
    // Memory is given out in paragraphs of 16 bytes, rounded up: (21 + 15) / 16 = 2.
    const auto segment = memory.Allocate((kInfoSize + 15) / 16);
    if (!segment) return false;
    host::TRealModeRegs regs{.ax = host::MakeWord(static_cast<std::uint8_t>(Function::DriverInfo), 0),
                             .cx = kInfoSize,
                             .dx = rec_->ComNumber,
                             .di = 0,
                             .es = *segment};
    host::RealMode().Call(host::Interrupt::Serial, regs);
    const std::span<std::uint8_t> block = memory.From(host::FarPointer{*segment, 0}.LinearAddress());
    std::memcpy(info.data(), block.data(), info.size());
    memory.Free(*segment);
    return true;
}

void TFossilPort::GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& dataBits, std::uint8_t& stopBits,
                          bool fromHardware) {
    CommStatus() = Status::Ok;
    if (fromHardware) {
        std::array<std::uint8_t, 21> info{};
        // The top three bits of byte 18 are the speed code: 0xE3 >> 5 is 7, hence 9600. Without
        // the block the recorded speed stays.
        if (DriverInfo(info)) rec_->Baud = kFossilSpeeds[info[18] >> 5];
        // Only the speed is taken from the driver; the rest is set to 8 data bits, no parity and 1
        // stop bit, and this overwrites the record too.
        rec_->Parity = 0;
        rec_->DataBits = 8;
        rec_->StopBits = 1;
    }
    baud = rec_->Baud;
    parity = rec_->Parity;
    dataBits = rec_->DataBits;
    stopBits = rec_->StopBits;
}

void TFossilPort::SetModemControl(bool dtr, bool rts) {
    CommStatus() = Status::Ok;
    // Only DTR reaches the driver. RTS is merely noted in bit 1 of ModemControl, next to DTR in
    // bit 0, and the other bits are kept.
    Call(Function::SetDtr, dtr ? 1 : 0, rec_->ComNumber);
    rec_->ModemControl = static_cast<std::uint8_t>((rec_->ModemControl & ~3) | (dtr ? 1 : 0) | (rts ? 2 : 0));
}

void TFossilPort::GetModemControl(bool& dtr, bool& rts) {
    dtr = rts = true;
    GotError(Status::Unsupported);
}

void TFossilPort::GetChar(std::uint8_t& c) {
    CommStatus() = Status::Ok;
    c = 0xFF;
    // The receive call of a FOSSIL waits until a character arrives, so it is made only when one is
    // there.
    if (!CharReady()) return GotError(Status::BufferEmpty + Status::Reported);
    const host::TRealModeRegs regs = Call(Function::Receive, 0, rec_->ComNumber);
    if ((host::High(regs.ax) & 7) == 7) return GotError(Status::TimedOut + Status::Reported);
    c = host::Low(regs.ax);
    rec_->LineStatus = host::High(regs.ax);
}

void TFossilPort::PeekChar(std::uint8_t& c, std::uint16_t index) {
    CommStatus() = Status::Ok;
    c = 0xFF;
    if (index != 1) return GotError(Status::BadArgument);
    const host::TRealModeRegs regs = Call(Function::Peek, 0, rec_->ComNumber);
    // An empty buffer is recognised by AH alone, so a waiting character of 0xFF is not taken for
    // one. The driver keeps the character, and no CharHeld is needed as in the BIOS port.
    if (host::High(regs.ax) == 0xFF) return GotError(Status::BufferEmpty + Status::Reported);
    c = host::Low(regs.ax);
    rec_->LineStatus = host::High(regs.ax);
}

void TFossilPort::PutChar(std::uint8_t c) {
    CommStatus() = Status::Ok;
    const host::TRealModeRegs regs = Call(Function::SendNoWait, c, rec_->ComNumber);
    // The driver does not wait for room: AX of 0 means that the character was not taken and has to
    // be sent again.
    if (regs.ax == 0) return GotError(Status::BufferFull + Status::Reported);
    rec_->ModemStatus = host::Low(regs.ax);
    rec_->LineStatus = host::High(regs.ax);
}

bool TFossilPort::CharReady() {
    ReadStatus();
    return rec_->LineStatus & kDataReady;
}

bool TFossilPort::TransmitReady() {
    ReadStatus();
    return rec_->LineStatus & kHoldingEmpty;
}

void TFossilPort::SetHWFlow(bool enable, std::uint16_t, std::uint16_t, std::uint16_t options) {
    CommStatus() = Status::Ok;
    // One call sets both kinds of flow control at once, so the software bits in force are sent
    // again or they would be lost. Option bit 2 becomes bit 0 and option bit 1 becomes bit 3:
    // options 3 give 9, and 0x0B together with hardware flow.
    const std::uint8_t software =
        static_cast<std::uint8_t>((rec_->SWFlowOptions & 2 ? 1 : 0) | (rec_->SWFlowOptions & 1 ? 8 : 0));
    if (!enable) {
        Call(Function::FlowControl, software, rec_->ComNumber);
        rec_->HWRxLines = 0;
        return;
    }
    // Both bits of 0x0A have to be set, or the request is refused before anything changes.
    if ((options & 0x0A) != 0x0A) return GotError(Status::FossilFlowLines);
    Call(Function::FlowControl, static_cast<std::uint8_t>(2 | software), rec_->ComNumber);
    rec_->HWRxLines = 1;
}

std::uint8_t TFossilPort::GetHWFlowState() { return rec_->HWRxLines == 1 ? 1 : 0; }

void TFossilPort::SetSWFlow(bool enable, std::uint16_t, std::uint16_t, std::uint16_t options) {
    CommStatus() = Status::Ok;
    // The counterpart of SetHWFlow: the hardware bit is carried over while the software bits
    // change.
    const std::uint8_t hardware = rec_->HWRxLines ? 2 : 0;
    if (!enable) {
        Call(Function::FlowControl, hardware, rec_->ComNumber);
        rec_->SWFlowOptions = 0;
        return;
    }
    Call(Function::FlowControl, static_cast<std::uint8_t>((options & 2 ? 1 : 0) | (options & 1 ? 8 : 0) | hardware),
         rec_->ComNumber);
    // Kept as the caller's option bits, not the driver's, because SetHWFlow translates them anew.
    rec_->SWFlowOptions = static_cast<std::uint8_t>(options);
}

std::uint8_t TFossilPort::GetSWFlowState() { return rec_->SWFlowOptions != 0 ? 1 : 0; }

void TFossilPort::GetBufferInfo(std::uint16_t& inFree, std::uint16_t& outFree, std::uint16_t& inUsed,
                                std::uint16_t& outUsed) {
    // The block starts as zeros, so if DriverInfo fails all four results are 0.
    std::array<std::uint8_t, 21> info{};
    DriverInfo(info);
    const std::uint16_t inSize = Word(info, 8), inLeft = Word(info, 10), outSize = Word(info, 12),
                        outLeft = Word(info, 14);
    // With this flag, a driver that shows one byte less than the size as free counts as empty:
    // size 1024 with 1023 left gives outUsed 0 and, with ExactOutputFree, outFree 1024.
    const bool oneLess = (rec_->Flags & PortFlag::OneLessIsEmpty) && outSize - outLeft == 1;
    inFree = inLeft;
    inUsed = static_cast<std::uint16_t>(inSize - inLeft);
    if (rec_->Flags & PortFlag::ExactOutputFree) {
        outFree = oneLess ? outSize : outLeft;
    } else {
        // Without an exact count the answer is all or nothing: above nine tenths free it is
        // kNoRing, otherwise 0. With a size of 1000, 901 left passes and 900 does not.
        outFree = outLeft * 10U > outSize * 9U ? kNoRing : 0;
    }
    outUsed = oneLess ? 0 : static_cast<std::uint16_t>(outSize - outLeft);
}

// Discards what is waiting in the chosen buffers; pending output is dropped, not sent.
void TFossilPort::FlushBuffers(bool flushIn, bool flushOut) {
    CommStatus() = Status::Ok;
    if (flushIn) Call(Function::PurgeInput, 0, rec_->ComNumber);
    if (flushOut) Call(Function::PurgeOutput, 0, rec_->ComNumber);
}

}  // namespace comm
