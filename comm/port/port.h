/*
 * Splits a serial port into pure virtual operations that a driver supplies and shared transfers
 * written once on top of them. Both halves work on the same record, reached through `rec_`, which
 * holds the rings, flags and last known line states. Results travel by way of CommStatus and not
 * through return values. The short inline methods turn a simple request into a driver call, or
 * pick a bit out of a status byte.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "comm/port/comm_status.h"
#include "comm/port/comm_timers.h"
#include "comm/port/port_rec.h"

namespace comm {

// The base of the port and protocol objects.
class TCommBase {
public:
    TCommBase() = default;
    virtual ~TCommBase() = default;
};

// One open serial port. The first group of operations is the driver's, the rest is written once over them and reads
// the rings of the record directly when the driver keeps them there.
class TPort : public TCommBase {
public:
    ~TPort() override = default;

    // Closes the port through the driver. The destructor of a concrete port calls it.
    virtual void Done() = 0;
    virtual void SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t dataBits, std::uint8_t stopBits) = 0;
    virtual void GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& dataBits, std::uint8_t& stopBits,
                         bool fromHardware) = 0;
    // Sets both lines at once, so a caller that means to change one must pass the present state of
    // the other.
    virtual void SetModemControl(bool dtr, bool rts) = 0;
    virtual void GetModemControl(bool& dtr, bool& rts) = 0;
    // A failure shows only in CommStatus, which the shared reads check after each call.
    virtual void GetChar(std::uint8_t& c) = 0;
    // Looks without removing; `index` starts at 1.
    virtual void PeekChar(std::uint8_t& c, std::uint16_t index) = 0;
    virtual void PutChar(std::uint8_t c) = 0;
    // WriteBlock calls this with the ring already filled and interrupts off, so an implementation
    // must not wait for the service step to run.
    virtual void StartTransmit() = 0;
    // The shared reads ask this before each GetChar, and do not wait when it says no.
    virtual bool CharReady() = 0;
    virtual bool TransmitReady() = 0;
    virtual void SendBreak() = 0;
    virtual void Activate(bool hookVector) = 0;
    virtual void Deactivate(bool restoreVector) = 0;
    virtual void SaveState(std::array<std::uint8_t, 12>& state) = 0;
    virtual void RestoreState(const std::array<std::uint8_t, 12>& state) = 0;
    // Takes a plain status code, or one with Status::Reported added.
    virtual void GotError(std::uint16_t code) = 0;
    virtual std::uint8_t GetLineStatus() = 0;
    virtual std::uint8_t GetModemStatus() = 0;
    virtual void SetHWFlow(bool enable, std::uint16_t stopLevel, std::uint16_t resumeLevel, std::uint16_t options) = 0;
    virtual std::uint8_t GetHWFlowState() = 0;
    virtual void SetSWFlow(bool enable, std::uint16_t stopLevel, std::uint16_t resumeLevel, std::uint16_t options) = 0;
    virtual std::uint8_t GetSWFlowState() = 0;
    virtual void ResumeSWFlow(std::uint8_t xon, std::uint8_t xoff, bool resume) = 0;
    virtual void GetBufferInfo(std::uint16_t& inFree, std::uint16_t& outFree, std::uint16_t& inUsed,
                               std::uint16_t& outUsed) = 0;
    virtual void FlushBuffers(bool flushIn, bool flushOut) = 0;

    // A `maxLen` of 0 reads to a terminator, and an empty set reads by length; giving neither is
    // an error.
    void ReadUntil(std::string& s, std::uint8_t maxLen, const TCharSet& terminators);
    void ReadUntilEx(std::span<std::uint8_t> block, std::uint16_t count, std::uint16_t& got,
                     const TCharSet& terminators);
    // On a buffered port this copies from the ring in one go, where ReadUntilEx takes byte by
    // byte.
    void ReadBlock(std::span<std::uint8_t> block, std::uint16_t count, std::uint16_t& got, const TCharSet& terminators);
    void PutString(std::string_view s);
    void PutBlock(std::span<const std::uint8_t> block, std::uint16_t& sent);
    void WriteBlock(std::span<const std::uint8_t> block, std::uint16_t& sent);
    void FlushInput() { FlushBuffers(true, false); }
    void FlushOutput() { FlushBuffers(false, true); }
    std::uint16_t InBufUsed();
    std::uint16_t OutBufUsed();
    std::uint16_t InBufFree();
    std::uint16_t OutBufFree();
    void WaitOutputEmpty(std::uint16_t ticks);
    void EnableSWFlow(std::uint16_t stopLevel, std::uint16_t resumeLevel) {
        SetSWFlow(true, stopLevel, resumeLevel, 3);
    }
    void EnableSWFlowEx(std::uint16_t stop, std::uint16_t resume, std::uint16_t options) {
        SetSWFlow(true, stop, resume, options);
    }
    void DisableSWFlow() { SetSWFlow(false, 0, 0, 0); }
    std::uint8_t SWFlowState() { return GetSWFlowState(); }
    void ResetSWFlow() { ResumeSWFlow(0x20, 0x20, true); }
    void SetSWFlowChars(std::uint8_t xon, std::uint8_t xoff) { ResumeSWFlow(xon, xoff, false); }
    void EnableHWFlow(std::uint16_t stop, std::uint16_t resume, std::uint16_t options) {
        SetHWFlow(true, stop, resume, options);
    }
    void DisableHWFlow() { SetHWFlow(false, 0, 0, 0); }
    std::uint8_t HWFlowState() { return GetHWFlowState(); }
    // The value last recorded, not a fresh reading of the hardware.
    std::uint8_t ModemControlBits() const { return rec_->ModemControl; }
    std::uint8_t UpdateModemStatus(std::uint8_t keepMask);
    std::uint8_t LineStatusBits() const { return rec_->LineStatus; }
    std::uint8_t UpdateLineStatus();
    // The default function answers false. An empty std::function would throw here, so SetAbortFunc
    // has to be given one that can be called.
    bool CheckAbort() { return rec_->AbortFunc(); }

    // RTS is taken from the record and passed along unchanged: with bits 3, SetDTR(false) asks for
    // DTR off and RTS on.
    void SetDTR(bool on) { SetModemControl(on, (ModemControlBits() & 2) != 0); }
    void SetRTS(bool on) { SetModemControl((ModemControlBits() & 1) != 0, on); }
    // Returns the whole status byte, line levels included; the mask clears the change bits in the
    // record alone.
    std::uint8_t ModemStatusDeltas() { return UpdateModemStatus(0xF0); }
    // Bit 7 is the carrier level, and the full mask clears nothing in the record.
    bool CarrierDetected() { return (UpdateModemStatus(0xFF) & 0x80) != 0; }
    // These three each clear just their own change bit in the record's copy, so asking after one
    // does not drop the others there.
    bool CtsChanged() { return (UpdateModemStatus(0xFE) & 0x01) != 0; }
    bool DsrChanged() { return (UpdateModemStatus(0xFD) & 0x02) != 0; }
    bool DcdChanged() { return (UpdateModemStatus(0xF7) & 0x08) != 0; }
    std::uint8_t GetComNumber() const { return comNumber_; }
    std::uint16_t GetPortBase() const { return rec_->BaseAddr; }
    // SecondController survives whatever the mask says: 1003h clears only 0003h.
    void ClearPortDriverFlags(std::uint16_t mask) { rec_->Flags &= ~(mask & ~PortFlag::SecondController); }
    void SetAbortFunc(std::function<bool()> f) { rec_->AbortFunc = std::move(f); }
    // Leaves the plain code in CommStatus when it returns true; reporting it through GotError is
    // up to the caller.
    bool TimedOutOrAborted(const TCommTimer& timer);

    // Hands out the record without ownership; the pointer is null until a concrete port has set
    // it.
    TPortRec* Rec() { return rec_; }

protected:
    // A new port starts with a clean status, which also wipes whatever an operation on another
    // port left there.
    TPort() { CommStatus() = Status::Ok; }

    // The shared methods use this without a null check, so a concrete port must set it before any
    // of them is called.
    TPortRec* rec_ = nullptr;
    std::uint8_t comNumber_ = 0;

private:
    bool BlockAvailable(std::uint16_t count, const TCharSet& set);
    std::uint16_t FindTerminator(const TCharSet& set);
    // Called by ReadBlock after its ring copy, once interrupts are back as they were.
    void ResumeFlowAfterRead();
};

// Adds the other case of every letter in the set.
TCharSet FoldTerminatorCase(const TCharSet& set);

}  // namespace comm
