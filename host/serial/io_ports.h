#pragma once

#include <cstdint>

#include "host/serial/uart_face.h"

namespace host {

// The I/O ports that the UART driver reaches: eight UARTs at the standard addresses of COM1 to COM8, and the masks and
// end-of-interrupt ports of the two interrupt controllers. Every other port reads FFh and ignores what is written.
class IoPorts {
public:
    IoPorts();

    std::uint8_t In(std::uint16_t port);
    void Out(std::uint16_t port, std::uint8_t value);

    // The UART whose eight registers start at this address, or null.
    UartFace* UartAt(std::uint16_t base);
    // The UART of COM1 (0) to COM8 (7).
    UartFace& Uart(int comIndex) { return uarts_[comIndex]; }
    // Whether the controllers let this IRQ through.
    bool IrqUnmasked(std::uint8_t irq) const;
    int EndsOfInterrupt(bool second) const { return second ? secondEnds_ : firstEnds_; }

private:
    UartFace uarts_[kComPorts];
    std::uint8_t firstMask_ = 0xB8, secondMask_ = 0xFF;
    int firstEnds_ = 0, secondEnds_ = 0;
};

inline constexpr std::uint16_t kStandardUartBase[kComPorts]{0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x4220, 0x4228, 0x5220, 0x5228};

IoPorts& TheIoPorts();
// Puts every UART and both controllers back as at power-on, letting the lines go.
void ResetIoPorts();

}  // namespace host
