#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "host/result.h"

namespace host {

// How the bits of a character go over the line.
struct LineFormat {
    std::uint32_t baud = 19200;
    std::uint8_t dataBits = 8;
    std::uint8_t parity = 0;  // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t stopBits = 1;

    bool operator==(const LineFormat&) const = default;
};

// The lines that the other end drives.
struct ModemSignals {
    bool cts = false;
    bool dsr = false;
    bool ring = false;
    bool carrier = false;

    bool operator==(const ModemSignals&) const = default;
};

// One serial line, read and written without ever blocking. A line whose other end went away is hung up: it has lost
// its carrier, reads and writes nothing, and is no longer worth waiting for.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    // What has arrived, up to the room given.
    virtual std::size_t Read(std::span<std::uint8_t> into) = 0;
    // What the kernel took; the rest is for a later call.
    virtual std::size_t Write(std::span<const std::uint8_t> bytes) = 0;
    virtual void SetFormat(const LineFormat& format) = 0;
    virtual LineFormat Format() const = 0;
    virtual void SetModemControl(bool dtr, bool rts) = 0;
    virtual ModemSignals Signals() = 0;
    virtual void SendBreak() = 0;
    // Drops what has arrived and not been read. What was written is the kernel's, and goes out.
    virtual void DiscardInput() = 0;
    virtual bool HungUp() const = 0;
    // What to wait on for input, or -1 when there is nothing to wait for.
    virtual int Descriptor() const = 0;
    // Gives up the open device, for the loader to hold across a restart: its descriptor, which the caller now owns,
    // or -1 when there is no device.
    virtual int TakeDescriptor() { return -1; }
};

// Opens a tty device as a raw line. A pseudo-terminal reports CTS and DSR on and carrier off, and only stores the
// line format.
Result<std::unique_ptr<SerialLine>> OpenSerialLine(const std::string& devicePath);

// Makes a line over a descriptor that is already open (one that the loader kept across a restart). The line owns it.
std::unique_ptr<SerialLine> AdoptSerialLine(int descriptor);

inline constexpr int kComPorts = 8;

// A line to wait on: for input always, and for room to write when something waits to be sent.
struct LineWait {
    int descriptor = -1;
    bool sending = false;
};

// Returns when one of the lines has input or room asked for, or once the time has passed. A hung-up line ends no
// wait, so that a caller that polls it does not spin; with a clock that stands in, the wait is that clock's sleep.
void WaitForLines(std::span<const LineWait> lines, Duration most);

// Tells the lines that a wait of another kind saw input on one of their descriptors, so that the next read asks the
// kernel even if the line was found empty a moment ago.
void NoteLineInput();

// The device of COM1 (0) to COM8 (7): the [Ports] setting of QVHOST.INI, else /dev/ttyS0 to /dev/ttyS7.
std::string ComPortDevice(int comIndex);
// Whether QVHOST.INI names the device of COM1 (0) to COM8 (7) under [Ports].
bool ComPortMapped(int comIndex);

}  // namespace host
