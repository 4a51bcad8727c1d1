#pragma once

#include <memory>
#include <string>

#include "host/result.h"
#include "host/serial/serial_line.h"

namespace host {

// The eight COM lines of the machine, each opened when a face first needs it and held until the program lets it go.
class SerialDevices {
public:
    // The line of COM1 (0) to COM8 (7), opened now if it is not open; null when its device cannot be opened.
    SerialLine* Line(int comIndex);
    // The line if it is open, else null; never opens one.
    SerialLine* OpenLine(int comIndex) const;
    // Why the last opening failed, with the device named.
    const std::string& OpenFailure(int comIndex) const;
    // Whether the open line is one that the loader held while a command ran, so that its call is still up.
    bool WasHeldForRestart(int comIndex) const;
    void Release(int comIndex);
    // Puts a line in place, as when the loader hands back a held one or a test makes its own.
    void Adopt(int comIndex, std::unique_ptr<SerialLine> line);
    // Gives every open line to the loader, which holds it while a command runs, so that the call is not dropped and
    // its lines do not change. Until the process ends, nothing reaches those lines.
    void HoldForRestart();
    // Closes every line.
    void Reset();

private:
    struct Device {
        std::unique_ptr<SerialLine> line;
        std::string failure;
        bool handedOver = false;
        bool heldBefore = false;
    };

    Device devices_[kComPorts];
};

SerialDevices& TheSerialDevices();

}  // namespace host
