/*
 * Plays the registers of a UART in software on top of a `SerialLine`. Register writes change
 * fields or queue bytes in `sending_`, register reads take from `received_`, and `Pump` exchanges
 * both queues with the line, so it has to be called again and again for a driver to see input.
 * `TakeReceived` and `SendBlock` are a faster way through the same queues, which keeps the bytes
 * in order when both ways are used. Interrupts are not stored as such: `InterruptPending` and
 * `Identify` work them out from the enable bits, the queues and a few flags.
 */
#include "host/serial/uart_face.h"

#include <algorithm>
#include <array>

#include "host/serial/serial_devices.h"

namespace host {
namespace {

// The order gives the values, which are the port offsets 0 to 7. Offsets 0 and 1 reach the divisor
// instead while the divisor bit of the line control is set, and a write to offset 2 goes to the
// FIFO control.
enum Register : std::uint8_t {
    Data,
    InterruptEnable,
    InterruptId,
    LineControl,
    ModemControl,
    LineStatus,
    ModemStatus,
    Scratch
};

constexpr std::uint8_t kDivisorAccess = 0x80, kBreak = 0x40;
constexpr std::uint8_t kDtr = 0x01, kRts = 0x02, kOut2 = 0x08;
constexpr std::uint8_t kDataReady = 0x01, kErrorBits = 0x1E, kTransmitterReady = 0x60;
constexpr std::uint8_t kReceivedIrq = 0x01, kTransmitIrq = 0x02, kLineIrq = 0x04, kModemIrq = 0x08;
constexpr std::uint8_t kNoInterrupt = 0x01, kModemId = 0x00, kTransmitId = 0x02, kReceivedId = 0x04, kLineId = 0x06;
constexpr std::uint8_t kFifoBits = 0xC0, kFifoEnable = 0x01, kClearReceive = 0x02, kClearTransmit = 0x04;
// The baud rate for divisor 1. The initial divisor, 000Ch, gives 115200 / 12 = 9600.
constexpr std::uint32_t kUartClock = 115200;
// Bytes that may wait for the kernel before the transmitter stops asking for more.
constexpr std::size_t kSendingLimit = 4096;
constexpr std::size_t kBatch = 4096;

}  // namespace

SerialLine* UartFace::Line() { return TheSerialDevices().Line(comIndex_); }

bool UartFace::Present() { return Line() != nullptr; }

// Several reads change state: data takes a byte off the queue, the interrupt id can use up the
// transmit notice, and the two status registers clear what they reported. A read made just to look
// would lose these for the driver.
std::uint8_t UartFace::Read(std::uint8_t offset) {
    if (!Present()) return 0xFF;
    const bool divisor = (lcr_ & kDivisorAccess) != 0;
    switch (offset & 7) {
        case Data: {
            if (divisor) return dll_;
            if (received_.empty()) return 0;
            const std::uint8_t byte = received_.front();
            received_.pop_front();
            return byte;
        }
        case InterruptEnable: return divisor ? dlm_ : ier_;
        case InterruptId: return Identify();
        case LineControl: return lcr_;
        case ModemControl: return mcr_;
        case LineStatus: {
            const std::uint8_t status =
                static_cast<std::uint8_t>(lineErrors_ | kTransmitterReady | (received_.empty() ? 0 : kDataReady));
            lineErrors_ = 0;
            return status;
        }
        case ModemStatus: {
            // Fetches the lines first so that the driver sees them as they are now. Then only the
            // change bits are cleared; the levels stay as the base for the next comparison.
            TakeSignals();
            const std::uint8_t status = msr_;
            msr_ &= 0xF0;
            return status;
        }
        default: return scratch_;
    }
}

// Tests the causes in the chip's order of priority and reports just the first. With the FIFO on
// and a byte waiting, the result is C4h; with nothing pending it is C1h, or 01h without the FIFO.
std::uint8_t UartFace::Identify() {
    const std::uint8_t fifo = fifo_ ? kFifoBits : 0;
    if ((ier_ & kLineIrq) && lineErrors_) return fifo | kLineId;
    if ((ier_ & kReceivedIrq) && !received_.empty()) return fifo | kReceivedId;
    if ((ier_ & kTransmitIrq) && transmitEmpty_) {
        // Reporting this cause uses it up. The others last until the driver reads the data or
        // status behind them.
        transmitEmpty_ = false;
        return fifo | kTransmitId;
    }
    if ((ier_ & kModemIrq) && (msr_ & 0x0F)) return fifo | kModemId;
    return fifo | kNoInterrupt;
}

void UartFace::Write(std::uint8_t offset, std::uint8_t value) {
    SerialLine* line = Line();
    if (!line) return;
    const bool divisor = (lcr_ & kDivisorAccess) != 0;
    switch (offset & 7) {
        case Data:
            if (divisor) {
                dll_ = value;
            } else {
                sending_.push_back(value);
                // Asks for the next byte at once while the queue is below its limit, so a driver
                // need not wait for the kernel. At 4096 bytes the requests stop until `Pump` has
                // made room.
                transmitEmpty_ = sending_.size() < kSendingLimit;
            }
            break;
        case InterruptEnable:
            if (divisor) {
                dlm_ = value;
                break;
            }
            // Enabling the transmit interrupt with an empty holding register raises it at once.
            if ((value & kTransmitIrq) && !(ier_ & kTransmitIrq)) transmitEmpty_ = sending_.size() < kSendingLimit;
            ier_ = value & 0x0F;
            break;
        case InterruptId:
            // Only the enable bit is kept, and it shows just in the interrupt id. The two clear
            // bits act once, on the queues.
            fifo_ = (value & kFifoEnable) != 0;
            if (value & kClearReceive) received_.clear();
            if (value & kClearTransmit) sending_.clear();
            break;
        case LineControl: {
            // Only the change from 0 to 1 sends a break, so rewriting the register with the bit
            // still set does not send another.
            const bool breakStarts = (value & kBreak) && !(lcr_ & kBreak);
            lcr_ = value;
            if (breakStarts) line->SendBreak();
            // The divisor arrives in two separate bytes. Waiting until the latch closes keeps a
            // half-written value from reaching the line as a wrong speed.
            if (!(value & kDivisorAccess)) ApplyFormat();
            break;
        }
        case ModemControl:
            mcr_ = value & 0x1F;
            line->SetModemControl((mcr_ & kDtr) != 0, (mcr_ & kRts) != 0);
            break;
        case Scratch: scratch_ = value; break;
        default: break;
    }
}

// A divisor of 0060h with line control 1Bh gives 1200 baud, eight data bits, even parity and one
// stop bit. A zero divisor is taken as 115200, which avoids a division by zero.
void UartFace::ApplyFormat() {
    const unsigned divisor = dlm_ << 8 | dll_;
    constexpr std::array kParity{0, 1, 0, 2, 0, 3, 0, 4};  // by LCR bits 3 to 5: none, odd, even, mark, space
    const LineFormat format{.baud = divisor ? kUartClock / divisor : kUartClock,
                            .dataBits = static_cast<std::uint8_t>((lcr_ & 3) + 5),
                            .parity = static_cast<std::uint8_t>(kParity[(lcr_ >> 3) & 7]),
                            .stopBits = static_cast<std::uint8_t>(lcr_ & 4 ? 2 : 1)};
    // Drivers may write the same line control repeatedly; the line is set only when the format
    // differs.
    if (SerialLine* line = Line(); line && line->Format() != format) line->SetFormat(format);
}

// Change bits add up until the register is read. From 30h, a falling CTS gives 21h; if it rises
// again before the read, the result is 31h, so the short change is still seen.
void UartFace::TakeSignals() {
    SerialLine* line = TheSerialDevices().OpenLine(comIndex_);
    if (!line) return;
    const ModemSignals signals = line->Signals();
    const std::uint8_t now = static_cast<std::uint8_t>((signals.cts ? 0x10 : 0) | (signals.dsr ? 0x20 : 0) |
                                                       (signals.ring ? 0x40 : 0) | (signals.carrier ? 0x80 : 0));
    const std::uint8_t changed = now ^ (msr_ & 0xF0);
    std::uint8_t deltas = msr_ & 0x0F;
    if (changed & 0x10) deltas |= 0x01;
    if (changed & 0x20) deltas |= 0x02;
    if ((changed & 0x40) && !(now & 0x40)) deltas |= 0x04;  // the trailing edge of a ring
    if (changed & 0x80) deltas |= 0x08;
    msr_ = now | deltas;
}

bool UartFace::Pump(std::size_t room) {
    SerialLine* line = TheSerialDevices().OpenLine(comIndex_);
    if (!line) return false;
    bool moved = false;
    if (!sending_.empty()) {
        const std::size_t put = line->Write(sending_);
        sending_.erase(sending_.begin(), sending_.begin() + static_cast<std::ptrdiff_t>(put));
        moved = put != 0;
        // Raises the transmit notice again once the kernel has taken something and the queue is
        // below its limit.
        if (put && sending_.size() < kSendingLimit && (ier_ & kTransmitIrq)) transmitEmpty_ = true;
    }
    // `room` limits the bytes held, not just those read: with a room of 16 and 10 held, 6 are
    // read. When more is held than the room, nothing is read.
    const std::size_t wanted = std::min(room > received_.size() ? room - received_.size() : 0, kBatch);
    if (wanted) {
        std::array<std::uint8_t, kBatch> batch;
        const std::size_t got = line->Read(std::span(batch).first(wanted));
        received_.insert(received_.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(got));
        moved = moved || got != 0;
    }
    const std::uint8_t before = msr_;
    TakeSignals();
    return moved || msr_ != before;
}

// With the divisor latch open, offset 0 is not the data register, so a driver could not be taking
// bytes there.
bool UartFace::ReceiverTakesBlocks() const {
    return (mcr_ & kOut2) && (ier_ & kReceivedIrq) && lineErrors_ == 0 && !(lcr_ & kDivisorAccess);
}

std::size_t UartFace::TakeReceived(std::span<std::uint8_t> into, bool readLine) {
    const std::size_t held = std::min(into.size(), received_.size());
    std::copy_n(received_.begin(), held, into.begin());
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(held));
    // The line is asked only after the queue has been emptied, or newer bytes would overtake older
    // ones. With space for 100 and 30 held, the line may add up to 70.
    if (held == into.size() || !readLine || !received_.empty()) return held;
    SerialLine* line = TheSerialDevices().OpenLine(comIndex_);
    return line ? held + line->Read(into.subspan(held)) : held;
}

std::size_t UartFace::SendBlock(std::span<const std::uint8_t> bytes) {
    SerialLine* line = TheSerialDevices().OpenLine(comIndex_);
    if (!line) return 0;
    // With nothing queued the bytes go straight to the line, and what it refuses stays with the
    // caller.
    if (sending_.empty()) return bytes.empty() ? 0 : line->Write(bytes);
    // Behind what waits, in one write with it.
    const std::size_t taken = std::min(bytes.size(), kSendingLimit - std::min(kSendingLimit, sending_.size()));
    // Queued bytes count as taken even if the line has not accepted them yet, so the caller must
    // not send them again. With 4000 waiting, at most 96 are added.
    sending_.insert(sending_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    const std::size_t put = line->Write(sending_);
    sending_.erase(sending_.begin(), sending_.begin() + static_cast<std::ptrdiff_t>(put));
    if (put && (ier_ & kTransmitIrq)) transmitEmpty_ = true;
    return taken;
}

// Has to test the same causes as `Identify`, or a driver would be interrupted and find no reason.
// It changes nothing, so it can be polled without using up the transmit notice.
bool UartFace::InterruptPending() const {
    if (!(mcr_ & kOut2)) return false;
    return ((ier_ & kLineIrq) && lineErrors_) || ((ier_ & kReceivedIrq) && !received_.empty()) ||
           ((ier_ & kTransmitIrq) && transmitEmpty_) || ((ier_ & kModemIrq) && (msr_ & 0x0F));
}

// Assigning a fresh object resets every field except the COM index, which the release of the line
// then needs. Queued bytes are dropped.
void UartFace::Release() {
    *this = UartFace(comIndex_);
    TheSerialDevices().Release(comIndex_);
}

}  // namespace host
