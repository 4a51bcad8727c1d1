#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "comm/port/comm_timers.h"

namespace comm {

class TPort;

// The byte stream a link runs over: partial reads and writes, and the room left for output.
class LinkLine {
public:
    virtual ~LinkLine() = default;
    virtual std::size_t Read(std::span<std::uint8_t> into) = 0;
    virtual std::size_t Write(std::span<const std::uint8_t> bytes) = 0;
    virtual std::size_t OutFree() = 0;
};

// A link line over an open serial port.
std::unique_ptr<LinkLine> PortLinkLine(TPort& port);

// Control packets; message types of the layer above are 0 or 1 modulo 4.
enum LinkPacketType : std::uint8_t {
    lpPollAck = 7,
    lpAck = 11,
    lpConnect = 15,
    lpConnectAck = 19,
    lpResendRange = 23,
    lpResendPiece = 27,
    lpPoll = 31,
    lpConnectLfn = 35,
    lpConnectAckLfn = 39,
};

struct LinkPacketHeader {
    std::uint8_t check = 0;
    std::uint8_t type = 0;
    std::uint32_t message = 0;
    std::uint16_t total = 0;
    std::uint16_t length = 0;
    std::uint16_t offset = 0;
};

struct LinkPacket {
    LinkPacketHeader header;
    std::vector<std::uint8_t> data;
};

// Packets are ordered by message number, as a signed 32-bit difference, then by offset.
struct LinkKey {
    std::uint32_t message = 0;
    std::uint16_t offset = 0;
    friend bool operator<(LinkKey a, LinkKey b) {
        auto d = static_cast<std::int32_t>(a.message - b.message);
        return d != 0 ? d < 0 : a.offset < b.offset;
    }
    friend bool operator==(LinkKey a, LinkKey b) = default;
};

using TLinkPacketQueue = std::multimap<LinkKey, LinkPacket>;

// A message delivered to the owner.
struct LinkMessage {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> data;
};

// The numbered, framed and acknowledged message link between two copies of the program. Both sides are equal; the
// layer works only when its owner sends or polls.
//
// Frame: "link", the CRC-32 (from 0, not inverted) of header and data as eight characters 40h + nibble, most
// significant first, then the 12-byte header (check, type, message, total, length, offset; little-endian) and the
// data, in which 10h, 11h, 13h and the letters of "link" travel as 10h and the byte XOR 40h.
class Link {
public:
    static constexpr std::size_t kHeaderSize = 12;

    // Fails when the line offers no room for output.
    static std::unique_ptr<Link> Open(LinkLine& line, std::uint32_t maxQueued, std::uint16_t maxData,
                                      std::uint16_t blockSize, bool longNames);

    void Reset();
    void Send(std::span<const std::uint8_t> data, std::uint8_t type);
    bool CanSend(std::uint32_t maxBytes, std::uint16_t maxMessages) const;
    std::optional<LinkMessage> Poll();
    bool IsConnected();
    bool LongNames() const { return longNames_; }
    std::uint16_t ErrorCount() const { return errorCount_; }
    std::uint16_t BlockSize() const { return blockSize_; }
    std::uint32_t BytesMoved() const { return bytesMoved_; }
    std::uint8_t State() const { return linkState_; }
    std::uint16_t MaxReceive() const { return maxReceive_; }

private:
    Link(LinkLine& line) : line_(line) {}

    void ResetMarks();
    std::size_t Room() const;
    void Pump();
    void WriteFrame(LinkPacketHeader header, std::span<const std::uint8_t> data);
    void SendData(LinkPacket& packet);
    void SendPoll();
    void QueueControl(std::uint8_t type, const LinkPacketHeader& from);
    void Receive();
    void TakeByte(std::uint8_t raw);
    void DropFrame();
    void HeaderDone();
    bool MayAccept(const LinkPacketHeader& h) const;
    void Complete();
    void Deliver(LinkPacket packet);
    void Assemble();
    void ProcessControl();
    void GapAnalysis(const LinkPacketHeader& poll);
    void RequestPiece(const LinkPacketHeader& h, bool forced);
    void RequestRange(std::uint32_t first, std::uint32_t last);
    std::optional<LinkPacket> Rebuild(std::uint32_t message, std::uint16_t offset, std::uint16_t length, bool whole);
    std::size_t QueuedBytes() const;
    void StopPollTimer() { pollTimerRunning_ = false; }

    LinkLine& line_;
    TLinkPacketQueue controlOut_, sendQueue_, sentQueue_, receiveQueue_, controlIn_;
    std::vector<LinkMessage> readyQueue_;
    std::size_t readyHead_ = 0;
    std::uint32_t bytesMoved_ = 0;
    std::uint16_t errorCount_ = 0;
    std::uint32_t markerWindow_ = 0;
    std::uint32_t nextSend_ = 0;
    LinkPacketHeader rejectMark_, lastSent_, lastReceived_;
    std::uint32_t nextReceive_ = 0;
    std::size_t partIndex_ = 0;
    std::uint8_t pollCount_ = 0;
    bool connected_ = false;
    bool pollTimerRunning_ = false;
    TCommTimer pollTimer_;
    int receiveStep_ = 1;
    std::uint8_t linkState_ = 0;
    std::vector<std::uint8_t> pending_;
    bool escapePending_ = false;
    bool unescaping_ = false;
    std::uint32_t maxQueued_ = 0;
    std::uint32_t receivedCrc_ = 0;
    std::size_t expectedLength_ = 0;
    std::vector<std::uint8_t> receiveBuffer_;
    std::uint16_t blockSize_ = 0;
    std::uint16_t maxSend_ = 0;
    std::uint16_t maxReceive_ = 0;
    bool offerLongNames_ = false;
    bool longNames_ = false;
    std::vector<std::uint8_t> frame_;
};

}  // namespace comm
