/*
 * Serves serial interrupt calls from buffers that sit between the caller's registers and a
 * `SerialLine`. `Serve` picks the port from DX and the function from AH, pumps that port's line,
 * and then answers from the buffers through the same registers. Functions 00h to 03h work on any
 * port with a line; the higher ones need function 04h first, which marks the port as a FOSSIL one.
 * All state is in one array of ports that outlives the calls, so a byte read ahead in one call is
 * there for the next.
 */
#include "host/serial/serial_services.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include "host/clock.h"
#include "host/realmode/machine.h"
#include "host/serial/serial_devices.h"

namespace host {
namespace {

enum class SerialFunction : std::uint8_t {
    Initialise = 0x00,
    Send = 0x01,
    Receive = 0x02,
    Status = 0x03,
    FossilInitialise = 0x04,
    FossilDeinitialise = 0x05,
    RaiseDtr = 0x06,
    PurgeOutput = 0x09,
    PurgeInput = 0x0A,
    SendNoWait = 0x0B,
    Peek = 0x0C,
    FlowControl = 0x0F,
    DriverInfo = 0x1B,
};

constexpr std::uint16_t kFossilSignature = 0x1954;
constexpr std::uint8_t kFossilHighestFunction = 0x1B, kFossilRevision = 5;
constexpr std::size_t kBufferSize = 4096;
constexpr std::uint8_t kTimeOut = 0x80, kReceiveTimeOut = 0x87;
// Bits of the line status as a UART lays them out, though here they describe the buffers of a
// `Port`.
constexpr std::uint8_t kDataReady = 0x01, kRoom = 0x20, kEmpty = 0x40;
// How long the BIOS waits for room or for a byte.
constexpr Duration kBiosPatience = kTick;
constexpr std::uint32_t kBiosSpeeds[8]{110, 150, 300, 600, 1200, 2400, 4800, 9600};
// The tables differ only in codes 0 and 1: a FOSSIL port trades 110 and 150 baud for 19200 and
// 38400.
constexpr std::uint32_t kFossilSpeeds[8]{19200, 38400, 300, 600, 1200, 2400, 4800, 9600};

// Neither buffer grows past `kBufferSize`: `Pump` limits what it reads, and both send functions
// check for room before they add a byte. `WriteDriverInfo` relies on this when it subtracts sizes.
// The default speed code 7 is 9600 baud in both tables.
struct Port {
    bool fossil = false;
    std::uint8_t speedCode = 7;
    std::uint8_t flow = 0;
    std::deque<std::uint8_t> received;
    std::vector<std::uint8_t> sending;
};

std::array<Port, kComPorts> ports;

// Moves bytes both ways without waiting. The line may take only part of a write, so just that part
// leaves `sending` and the rest keeps its order for the next call.
void Pump(int index, SerialLine& line) {
    Port& port = ports[index];
    if (!port.sending.empty()) {
        const std::size_t put = line.Write(port.sending);
        port.sending.erase(port.sending.begin(), port.sending.begin() + static_cast<std::ptrdiff_t>(put));
    }
    std::array<std::uint8_t, kBufferSize> batch;
    // With 4000 bytes held, at most 96 more are read; with a full buffer the read asks for none,
    // and further input stays with the line.
    const std::size_t room = kBufferSize - std::min(kBufferSize, port.received.size());
    const std::size_t got = line.Read(std::span(batch).first(room));
    port.received.insert(port.received.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(got));
}

// Ten unsent bytes and no input give 20h, room but not empty; with both buffers empty it is 60h.
std::uint8_t LineStatus(const Port& port) {
    return static_cast<std::uint8_t>((port.received.empty() ? 0 : kDataReady) |
                                     (port.sending.size() < kBufferSize ? kRoom : 0) |
                                     (port.sending.empty() ? kEmpty : 0));
}

// Fills only the upper four bits, the present levels; the change bits below them stay zero.
std::uint8_t ModemStatus(SerialLine& line) {
    const ModemSignals signals = line.Signals();
    return static_cast<std::uint8_t>((signals.cts ? 0x10 : 0) | (signals.dsr ? 0x20 : 0) | (signals.ring ? 0x40 : 0) |
                                     (signals.carrier ? 0x80 : 0));
}

// Pumps until the test holds or the BIOS's patience runs out; the line is given time to move between tries.
template <class Test>
bool WaitFor(int index, SerialLine& line, Test test) {
    const Duration end = TheClock().Monotonic() + kBiosPatience;
    for (;;) {
        Pump(index, line);
        // A hung-up line ends the wait at once, but the test still decides the result: a byte that
        // arrived before the hang-up counts as success.
        if (test() || line.HungUp()) return test();
        if (TheClock().Monotonic() >= end) return false;
        TheClock().Sleep(kMillisecond);
    }
}

void ReportStatus(const Port& port, SerialLine& line, TRealModeRegs& regs) {
    regs.ax = MakeWord(LineStatus(port), ModemStatus(line));
}

// Splits the setting byte: speed in bits 7 to 5, parity in 4 and 3, stop bits in 2, data bits in 1
// and 0. E3h gives 9600 baud, no parity, one stop bit and eight data bits.
void Initialise(Port& port, SerialLine& line, std::uint8_t setting) {
    port.speedCode = setting >> 5;
    constexpr std::uint8_t kParity[4]{0, 1, 0, 2};  // by bits 4 and 3: none, odd, none, even
    line.SetFormat({.baud = (port.fossil ? kFossilSpeeds : kBiosSpeeds)[port.speedCode],
                    .dataBits = static_cast<std::uint8_t>((setting & 3) + 5),
                    .parity = kParity[(setting >> 3) & 3],
                    .stopBits = static_cast<std::uint8_t>(setting & 4 ? 2 : 1)});
}

void WriteDriverInfo(const Port& port, TRealModeRegs& regs) {
    auto word = [](std::uint8_t* at, std::size_t value) {
        at[0] = Low(static_cast<std::uint16_t>(value));
        at[1] = High(static_cast<std::uint16_t>(value));
    };
    // Bytes that are not filled below stay zero, and words go in low byte first.
    std::array<std::uint8_t, 19> info{};
    word(&info[0], info.size());
    info[2] = kFossilRevision;
    word(&info[8], kBufferSize);
    word(&info[10], kBufferSize - port.received.size());
    word(&info[12], kBufferSize);
    word(&info[14], kBufferSize - port.sending.size());
    info[16] = 80;
    info[17] = 25;
    info[18] = static_cast<std::uint8_t>(port.speedCode << 5 | 3);
    // The caller's CX limits the copy, so a shorter buffer gets just the start of the block; the
    // span's size limits it too, near the end of memory.
    const std::size_t count = std::min<std::size_t>(regs.cx, info.size());
    std::span<std::uint8_t> into = RealMode().memory.From(FarPointer{regs.es, regs.di}.LinearAddress());
    std::memcpy(into.data(), info.data(), std::min(count, into.size()));
    regs.ax = static_cast<std::uint16_t>(count);
}

bool Serve(TRealModeRegs& regs) {
    const int index = regs.dx;
    if (index >= kComPorts) return false;
    const auto function = static_cast<SerialFunction>(High(regs.ax));
    Port& port = ports[index];
    SerialLine* line = TheSerialDevices().Line(index);
    // Comes before the pump because it starts the port afresh: whatever was buffered is dropped,
    // also when the port was a FOSSIL one already.
    if (function == SerialFunction::FossilInitialise) {
        if (!line) return false;  // no line, so no driver answers for this port
        port = {};
        port.fossil = true;
        regs.ax = kFossilSignature;
        regs.bx = MakeWord(kFossilRevision, kFossilHighestFunction);
        return true;
    }
    // Without a line the BIOS functions still answer, with the time-out bit set, while the FOSSIL
    // ones go unanswered.
    if (!line) {
        if (function > SerialFunction::Status) return false;
        regs.ax = MakeWord(kTimeOut, 0);
        return true;
    }
    // Pumping ahead of the function lets status, peek and the room checks work on current buffers.
    Pump(index, *line);
    switch (function) {
        case SerialFunction::Initialise:
            Initialise(port, *line, Low(regs.ax));
            ReportStatus(port, *line, regs);
            return true;
        case SerialFunction::Send: {
            const std::uint8_t byte = Low(regs.ax);
            // On a time-out the byte is not queued; the caller gets it back beside the status.
            if (!WaitFor(index, *line, [&] { return port.sending.size() < kBufferSize; })) {
                regs.ax = MakeWord(kTimeOut | LineStatus(port), byte);
                return true;
            }
            port.sending.push_back(byte);
            Pump(index, *line);
            regs.ax = MakeWord(LineStatus(port), byte);
            return true;
        }
        case SerialFunction::Receive:
            if (!WaitFor(index, *line, [&] { return !port.received.empty(); })) {
                regs.ax = MakeWord(kReceiveTimeOut, 0);
                return true;
            }
            regs.ax = MakeWord(0, port.received.front());
            port.received.pop_front();
            return true;
        case SerialFunction::Status: ReportStatus(port, *line, regs); return true;
        default: break;
    }
    // Functions not handled above come through here, and only a port opened with function 04h
    // answers them.
    if (!port.fossil) return false;
    switch (function) {
        case SerialFunction::FossilDeinitialise:
            port = {};
            TheSerialDevices().Release(index);
            return true;
        case SerialFunction::RaiseDtr: line->SetModemControl(Low(regs.ax) != 0, true); return true;
        case SerialFunction::PurgeOutput: port.sending.clear(); return true;
        // Both places have to be emptied, or the next `Pump` would bring in old bytes from the
        // line.
        case SerialFunction::PurgeInput:
            port.received.clear();
            line->DiscardInput();
            return true;
        case SerialFunction::SendNoWait:
            // The pump above has already tried to make room, so a full buffer is refused at once:
            // AX is 0 when refused and 1 when queued.
            if (port.sending.size() >= kBufferSize) {
                regs.ax = 0;
                return true;
            }
            port.sending.push_back(Low(regs.ax));
            Pump(index, *line);
            regs.ax = 1;
            return true;
        case SerialFunction::Peek:
            // Leaves the byte in the buffer for a later receive; FFFFh says that there is none.
            regs.ax = port.received.empty() ? 0xFFFF : MakeWord(LineStatus(port), port.received.front());
            return true;
        case SerialFunction::FlowControl: port.flow = Low(regs.ax); return true;
        case SerialFunction::DriverInfo: WriteDriverInfo(port, regs); return true;
        default: return false;
    }
}

}  // namespace

void InstallSerialServices(RealModeMachine& machine) { machine.Install(Interrupt::Serial, Serve); }

// Touches only the state kept here, not the lines; a FOSSIL caller has to send function 04h again.
void ResetSerialServices() { ports = {}; }

}  // namespace host
