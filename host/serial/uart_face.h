#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "host/serial/serial_line.h"

namespace host {

// The eight registers of a 16550A over one COM line. Bytes move only in `Pump`; the transmitter is always ready
// (line-status bits 5 and 6 stay set), and what is written waits here until the kernel takes it.
class UartFace {
public:
    explicit UartFace(int comIndex) : comIndex_(comIndex) {}

    // False when the line's device cannot be opened; the registers then read FFh.
    bool Present();
    std::uint8_t Read(std::uint8_t offset);
    void Write(std::uint8_t offset, std::uint8_t value);

    // Sends what waits and takes in at most `room` bytes. True when anything moved or a modem line changed.
    bool Pump(std::size_t room);
    // The UART raises its interrupt line: something is pending and OUT2 is on.
    bool InterruptPending() const;
    // Forgets every register, as at power-on, and lets the line go.
    void Release();
    int ComIndex() const { return comIndex_; }

    // A path past the data register for a driver whose rings the registers would only fill and drain a byte at a
    // time. The receiver counts as taken over while its interrupt is on, with no line error and the divisor latch
    // closed: what waited in the receiver comes first, then, when `readLine`, what the line holds, up to the room.
    bool ReceiverTakesBlocks() const;
    std::size_t TakeReceived(std::span<std::uint8_t> into, bool readLine);
    // How much of `bytes` the line took, or the transmitter behind bytes written to the data register before.
    std::size_t SendBlock(std::span<const std::uint8_t> bytes);
    std::size_t Received() const { return received_.size(); }
    std::size_t Unsent() const { return sending_.size(); }

private:
    SerialLine* Line();
    std::uint8_t Identify();
    void ApplyFormat();
    void TakeSignals();

    int comIndex_;
    std::uint8_t ier_ = 0, lcr_ = 0, mcr_ = 0, scratch_ = 0, dll_ = 0x0C, dlm_ = 0;
    std::uint8_t lineErrors_ = 0, msr_ = 0;
    bool fifo_ = false;
    bool transmitEmpty_ = false;  // a THRE interrupt waits to be reported
    std::deque<std::uint8_t> received_;
    std::vector<std::uint8_t> sending_;
};

}  // namespace host
