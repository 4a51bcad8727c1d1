#pragma once

#include <cstdint>
#include <memory>

#include "comm/port/port.h"

namespace comm {

// The primitives that a driver without rings of its own cannot carry out; shared by the BIOS and FOSSIL ports.
class TUnbufferedPort : public TPort {
public:
    void StartTransmit() override {}
    void SendBreak() override { GotError(Status::Unsupported); }
    void Activate(bool) override {}
    void Deactivate(bool) override {}
    void SaveState(std::array<std::uint8_t, 12>&) override {}
    void RestoreState(const std::array<std::uint8_t, 12>&) override {}
    // Only the do-nothing error hook is ever installed, so the class of a code is never stripped.
    void GotError(std::uint16_t code) override { CommStatus() = code; }
    std::uint8_t GetLineStatus() override;
    std::uint8_t GetModemStatus() override;

protected:
    // A record in the lowest free slot from 9 to 36, or null with `CommStatus` set.
    bool OpenRecord(std::uint8_t comNumber, std::uint16_t flags, TCloseProc close);
    // Function 03h: the line status to `LineStatus` and the modem status to `ModemStatus`.
    void ReadStatus();
};

// A port over the BIOS serial services, byte by byte.
class TBiosPort final : public TUnbufferedPort {
public:
    static std::unique_ptr<TBiosPort> Open(std::uint8_t comNumber, std::uint32_t baud, std::uint8_t parity,
                                           std::uint8_t dataBits, std::uint8_t stopBits, std::uint16_t inSize,
                                           std::uint16_t outSize, std::uint16_t options);
    ~TBiosPort() override { Done(); }

    void Done() override;
    void SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) override;
    void GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& dataBits, std::uint8_t& stopBits,
                 bool fromHardware) override;
    void SetModemControl(bool, bool) override { GotError(Status::Unsupported); }
    void GetModemControl(bool& dtr, bool& rts) override;
    void GetChar(std::uint8_t& c) override;
    void PeekChar(std::uint8_t& c, std::uint16_t index) override;
    void PutChar(std::uint8_t c) override;
    bool CharReady() override;
    bool TransmitReady() override;
    void SetHWFlow(bool, std::uint16_t, std::uint16_t, std::uint16_t) override { GotError(Status::Unsupported); }
    std::uint8_t GetHWFlowState() override;
    void SetSWFlow(bool, std::uint16_t, std::uint16_t, std::uint16_t) override { GotError(Status::Unsupported); }
    std::uint8_t GetSWFlowState() override;
    void ResumeSWFlow(std::uint8_t, std::uint8_t, bool) override { GotError(Status::Unsupported); }
    void GetBufferInfo(std::uint16_t& inFree, std::uint16_t& outFree, std::uint16_t& inUsed,
                       std::uint16_t& outUsed) override;
    void FlushBuffers(bool, bool) override {}

private:
    TBiosPort() = default;
};

// A port over a resident FOSSIL driver.
class TFossilPort final : public TUnbufferedPort {
public:
    static std::unique_ptr<TFossilPort> Open(std::uint8_t comNumber, std::uint32_t baud, std::uint8_t parity,
                                             std::uint8_t dataBits, std::uint8_t stopBits, std::uint16_t inSize,
                                             std::uint16_t outSize, std::uint16_t options);
    ~TFossilPort() override { Done(); }

    void Done() override;
    void SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) override;
    void GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& dataBits, std::uint8_t& stopBits,
                 bool fromHardware) override;
    void SetModemControl(bool dtr, bool rts) override;
    void GetModemControl(bool& dtr, bool& rts) override;
    void GetChar(std::uint8_t& c) override;
    void PeekChar(std::uint8_t& c, std::uint16_t index) override;
    void PutChar(std::uint8_t c) override;
    bool CharReady() override;
    bool TransmitReady() override;
    void SetHWFlow(bool enable, std::uint16_t stopLevel, std::uint16_t resumeLevel, std::uint16_t options) override;
    std::uint8_t GetHWFlowState() override;
    void SetSWFlow(bool enable, std::uint16_t stopLevel, std::uint16_t resumeLevel, std::uint16_t options) override;
    std::uint8_t GetSWFlowState() override;
    void ResumeSWFlow(std::uint8_t, std::uint8_t, bool) override { GotError(Status::Unsupported); }
    void GetBufferInfo(std::uint16_t& inFree, std::uint16_t& outFree, std::uint16_t& inUsed,
                       std::uint16_t& outUsed) override;
    void FlushBuffers(bool flushIn, bool flushOut) override;

private:
    TFossilPort() = default;
    // Function 1Bh, copied out of a block of conventional memory.
    bool DriverInfo(std::array<std::uint8_t, 21>& info);
};

}  // namespace comm
