#pragma once

#include <cstdint>
#include <memory>

#include "comm/port/port.h"

namespace comm {

// UART types that `UartType` tells apart.
enum class TUartType : std::uint8_t { None, U8250B, U16450, U16550, U16550A };

// How COM3 and COM4 choose their addresses: 0 the second set, 1 the standard one, 2 by the machine, 3 as configured.
std::uint8_t& ComAddressMode();

bool UartPresent(std::uint16_t base);
TUartType UartType(std::uint16_t base, bool checkPresence);
void SetUartFifo(std::uint16_t base, bool enable, std::uint8_t trigger);
void ConfigureUartPort(std::uint8_t comNumber, std::uint16_t base, std::uint8_t irq, std::uint8_t vector);
bool IsPs2Model();
// Puts the address tables back as the driver starts with them.
void InitUartDriver();

// The common part of the eight interrupt entries.
void UartInterrupt(TPortRec& rec);

// A port run directly on its UART, with both rings in the record filled and drained by the interrupt handler.
class TUartPort final : public TPort {
public:
    // Null, with `CommStatus` telling why, when the port cannot be opened.
    static std::unique_ptr<TUartPort> Open(std::uint8_t comNumber, std::uint32_t baud, std::uint8_t parity,
                                           std::uint8_t dataBits, std::uint8_t stopBits, std::uint16_t inSize,
                                           std::uint16_t outSize, std::uint16_t options);
    ~TUartPort() override { Done(); }

    void Done() override;
    void SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) override;
    void GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& dataBits, std::uint8_t& stopBits,
                 bool fromHardware) override;
    void SetModemControl(bool dtr, bool rts) override;
    void GetModemControl(bool& dtr, bool& rts) override;
    void GetChar(std::uint8_t& c) override;
    void PeekChar(std::uint8_t& c, std::uint16_t index) override;
    void PutChar(std::uint8_t c) override;
    void StartTransmit() override;
    bool CharReady() override;
    bool TransmitReady() override;
    void SendBreak() override;
    void Activate(bool hookVector) override;
    void Deactivate(bool restoreVector) override;
    void SaveState(std::array<std::uint8_t, 12>& state) override;
    void RestoreState(const std::array<std::uint8_t, 12>& state) override;
    void GotError(std::uint16_t code) override;
    std::uint8_t GetLineStatus() override;
    std::uint8_t GetModemStatus() override;
    void SetHWFlow(bool enable, std::uint16_t stopLevel, std::uint16_t resumeLevel, std::uint16_t options) override;
    std::uint8_t GetHWFlowState() override;
    void SetSWFlow(bool enable, std::uint16_t stopLevel, std::uint16_t resumeLevel, std::uint16_t options) override;
    std::uint8_t GetSWFlowState() override;
    void ResumeSWFlow(std::uint8_t xon, std::uint8_t xoff, bool resume) override;
    void GetBufferInfo(std::uint16_t& inFree, std::uint16_t& outFree, std::uint16_t& inUsed,
                       std::uint16_t& outUsed) override;
    void FlushBuffers(bool flushIn, bool flushOut) override;

private:
    TUartPort() = default;
};

}  // namespace comm
