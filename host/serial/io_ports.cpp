/*
 * Routes port reads and writes to eight UART faces and to the state of two interrupt controllers.
 * The controllers keep only their masks and a count of end-of-interrupt commands, and IrqUnmasked
 * combines the masks.
 */
#include "host/serial/io_ports.h"

#include <memory>

#include "host/serial/serial_devices.h"

namespace host {
namespace {

constexpr std::uint16_t kFirstCommand = 0x20, kFirstMask = 0x21, kSecondCommand = 0xA0, kSecondMask = 0xA1;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint8_t kCascade = 2;

std::unique_ptr<IoPorts>& Ports() {
    static std::unique_ptr<IoPorts> ports = std::make_unique<IoPorts>();
    return ports;
}

}  // namespace

IoPorts::IoPorts()
    : uarts_{UartFace(0), UartFace(1), UartFace(2), UartFace(3), UartFace(4), UartFace(5), UartFace(6), UartFace(7)} {}

UartFace* IoPorts::UartAt(std::uint16_t base) {
    for (int com = 0; com < kComPorts; ++com)
        if (kStandardUartBase[com] == base) return &uarts_[com];
    return nullptr;
}

std::uint8_t IoPorts::In(std::uint16_t port) {
    if (port == kFirstMask) return firstMask_;
    if (port == kSecondMask) return secondMask_;
    // Clearing the low three bits gives the base, and those bits give the register: 3FDh is
    // register 5 of the UART at 3F8h.
    if (UartFace* uart = UartAt(port & ~7)) return uart->Read(port & 7);
    return 0xFF;
}

void IoPorts::Out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
        case kFirstMask: firstMask_ = value; return;
        case kSecondMask: secondMask_ = value; return;
        case kFirstCommand: firstEnds_ += value == kEndOfInterrupt; return;
        case kSecondCommand: secondEnds_ += value == kEndOfInterrupt; return;
        default: break;
    }
    if (UartFace* uart = UartAt(port & ~7)) uart->Write(port & 7, value);
}

bool IoPorts::IrqUnmasked(std::uint8_t irq) const {
    if (irq < 8) return !(firstMask_ & (1U << irq));
    // The second controller reports through input 2 of the first, so IRQ 10 needs bit 2 clear in
    // both masks.
    return !(firstMask_ & (1U << kCascade)) && !(secondMask_ & (1U << (irq - 8)));
}

IoPorts& TheIoPorts() { return *Ports(); }

void ResetIoPorts() {
    // Destroys the old object, so references taken from TheIoPorts or Uart before this call
    // dangle.
    Ports() = std::make_unique<IoPorts>();
    TheSerialDevices().Reset();
}

}  // namespace host
