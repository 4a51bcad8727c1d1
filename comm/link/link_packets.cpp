/*
 * Carries numbered messages over a byte line that may lose or damage bytes, and hands them over
 * whole and in order. Send queues a message, Pump cuts it into packets, and sent packets are held
 * until they are acknowledged. Poll drives the other direction: it runs the line's bytes through a
 * step machine, checks them, joins pieces and returns finished messages one at a time. Losses show
 * up when a frame breaks off or when a poll names a packet the receiver lacks, and the missing
 * part is then requested. Progress depends on Poll being called again and again.
 */
#include "comm/link/link_packets.h"

#include <algorithm>
#include <array>

#include "comm/port/port.h"
#include "core/streams/crc32.h"

namespace comm {

namespace {

constexpr std::uint32_t kMarker = 0x6C696E6B;  // "link", oldest byte first
constexpr std::uint8_t kEscape = 0x10;
// Each of these travels as 0x10 followed by the byte with bit 0x40 flipped, so 'l' (0x6C) goes out
// as 0x10 0x2C. No flipped value is in the list, so the marker letters cannot turn up inside a
// frame's header or data.
constexpr std::array<std::uint8_t, 7> kEscaped{0x10, 0x11, 0x13, 'i', 'k', 'l', 'n'};
constexpr std::size_t kReadPiece = 4096;
constexpr std::size_t kReservedOut = 256;
constexpr std::size_t kMinRoom = 100;
constexpr std::uint32_t kPollTicks = 5;
constexpr std::uint16_t kSmallestBlock = 256;
constexpr std::uint8_t kMaxPollCount = 4;
// Stands in the message field of a mark that has no packet yet. Test for it before comparing keys,
// because as a plain number it is the largest one.
constexpr std::uint32_t kNothingSent = 0xFFFFFFFF;

// Where the receiver is within a frame. A frame without data goes from Header straight back to
// Hunting.
enum Step { Hunting = 1, CheckChars = 2, Header = 3, Data = 4 };

bool IsEscaped(std::uint8_t b) { return std::ranges::find(kEscaped, b) != kEscaped.end(); }
// The low two bits of a type give its class: 3 is control, 1 carries data, 0 is a message without
// data, and HeaderDone refuses 2.
bool IsControl(std::uint8_t type) { return (type & 3) == 3; }
bool HasData(std::uint8_t type) { return (type & 3) == 1; }
bool IsKnownControl(std::uint8_t type) {
    switch (type) {
        case lpPollAck:
        case lpAck:
        case lpConnect:
        case lpConnectAck:
        case lpResendRange:
        case lpResendPiece:
        case lpPoll:
        case lpConnectLfn:
        case lpConnectAckLfn: return true;
        default: return false;
    }
}
LinkKey KeyOf(const LinkPacketHeader& h) { return {h.message, h.offset}; }
// Compares by signed distance, so the order holds when numbers wrap: 0xFFFFFFFE comes before 1,
// since their difference is -3.
bool Before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

// Multi-byte fields go low byte first. Decode reads the same positions, so the two must change
// together.
std::array<std::uint8_t, Link::kHeaderSize> Encode(const LinkPacketHeader& h) {
    return {h.check,
            h.type,
            static_cast<std::uint8_t>(h.message),
            static_cast<std::uint8_t>(h.message >> 8),
            static_cast<std::uint8_t>(h.message >> 16),
            static_cast<std::uint8_t>(h.message >> 24),
            static_cast<std::uint8_t>(h.total),
            static_cast<std::uint8_t>(h.total >> 8),
            static_cast<std::uint8_t>(h.length),
            static_cast<std::uint8_t>(h.length >> 8),
            static_cast<std::uint8_t>(h.offset),
            static_cast<std::uint8_t>(h.offset >> 8)};
}

LinkPacketHeader Decode(std::span<const std::uint8_t> b) {
    auto word = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    return {.check = b[0],
            .type = b[1],
            .message = static_cast<std::uint32_t>(word(2) | word(4) << 16),
            .total = word(6),
            .length = word(8),
            .offset = word(10)};
}

// Starts at byte 1 because byte 0 holds the sum itself, so it gives the same result before and
// after that byte is filled in.
std::uint8_t HeaderSum(std::span<const std::uint8_t> b) {
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < Link::kHeaderSize; ++i) sum = static_cast<std::uint8_t>(sum + b[i]);
    return sum;
}

// Control packets reuse the length field, for example to name a piece or a range, although no data
// follows them. Use this rather than h.length to learn how many bytes come next.
std::size_t DataLength(const LinkPacketHeader& h) { return HasData(h.type) ? h.length : 0; }

// The message range of a range request travels in the total and length fields.
std::uint32_t RangeLast(const LinkPacketHeader& h) { return h.total | static_cast<std::uint32_t>(h.length) << 16; }

// Both directions clamp to what the port can do now, so a call may move fewer bytes than asked
// for, or none.
class PortLine final : public LinkLine {
public:
    explicit PortLine(TPort& port) : port_(port) {}
    std::size_t Read(std::span<std::uint8_t> into) override {
        auto n = static_cast<std::uint16_t>(std::min<std::size_t>(port_.InBufUsed(), into.size()));
        if (n == 0) return 0;
        std::uint16_t got = 0;
        port_.ReadBlock(into.first(n), n, got, TCharSet{});
        return got;
    }
    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        auto n = std::min<std::size_t>(port_.OutBufFree(), bytes.size());
        if (n == 0) return 0;
        std::uint16_t sent = 0;
        port_.WriteBlock(bytes.first(n), sent);
        return sent;
    }
    std::size_t OutFree() override { return port_.OutBufFree(); }

private:
    TPort& port_;
};

}  // namespace

std::unique_ptr<LinkLine> PortLinkLine(TPort& port) { return std::make_unique<PortLine>(port); }

// Returns null when the line has fewer than three free output bytes, since the largest packet then
// halves down to zero.
std::unique_ptr<Link> Link::Open(LinkLine& line, std::uint32_t maxQueued, std::uint16_t maxData,
                                 std::uint16_t blockSize, bool longNames) {
    std::unique_ptr<Link> link(new Link(line));
    link->maxQueued_ = maxQueued;
    link->maxReceive_ = maxData;
    link->receiveBuffer_.reserve(maxData + kHeaderSize);
    std::uint16_t maxSend = maxData;
    // Keeps a packet within a third of the free output. With 4096 bytes free the third is 1365, so
    // a maxData of 4096 is halved to 2048 and then to 1024.
    const std::size_t third = line.OutFree() / 3;
    while (maxSend > third) maxSend /= 2;
    if (maxSend == 0) return nullptr;
    link->maxSend_ = maxSend;
    link->blockSize_ = std::min(blockSize, maxSend);
    // The longest frame: every header and data byte escaped into two, plus four marker bytes and
    // eight check characters.
    link->frame_.reserve(2 * (maxSend + kHeaderSize) + kHeaderSize);
    link->offerLongNames_ = longNames;
    link->Reset();
    link->longNames_ = longNames;
    return link;
}

// Forgets both directions' numbering and queues. pending_ stays, because it is the tail of a frame
// already partly on the line, and so do controlOut_ and the current blockSize_. The caller sets
// linkState_.
void Link::ResetMarks() {
    sendQueue_.clear();
    sentQueue_.clear();
    receiveQueue_.clear();
    controlIn_.clear();
    readyQueue_.clear();
    readyHead_ = 0;
    bytesMoved_ = 0;
    errorCount_ = 0;
    markerWindow_ = 0;
    nextSend_ = 0;
    rejectMark_ = {.message = kNothingSent};
    lastSent_ = {.message = kNothingSent};
    lastReceived_ = {.message = kNothingSent};
    nextReceive_ = 0;
    partIndex_ = 0;
    pollCount_ = 0;
    connected_ = false;
    pollTimerRunning_ = false;
    receiveStep_ = Hunting;
    unescaping_ = false;
    escapePending_ = false;
}

void Link::Reset() {
    ResetMarks();
    linkState_ = 0;
}

// Counts data bytes in both directions, including sent packets that still wait for an
// acknowledgement. Ready messages before readyHead_ have already been handed out and are left out.
std::size_t Link::QueuedBytes() const {
    std::size_t sum = 0;
    for (const auto* q : {&controlOut_, &sendQueue_, &sentQueue_, &receiveQueue_, &controlIn_})
        for (const auto& [key, p] : *q) sum += p.data.size();
    for (std::size_t i = readyHead_; i < readyQueue_.size(); ++i) sum += readyQueue_[i].data.size();
    return sum;
}

// Is zero while the tail of an earlier frame waits, which holds back new frames. Otherwise 256
// bytes are kept in reserve: 1000 free bytes give 744.
std::size_t Link::Room() const {
    if (!pending_.empty()) return 0;
    const std::size_t free = line_.OutFree();
    return free > kReservedOut ? free - kReservedOut : 0;
}

// Builds marker, check characters, then the escaped header and data. The CRC is taken over the
// unescaped bytes, because the receiver checks it after unescaping.
void Link::WriteFrame(LinkPacketHeader header, std::span<const std::uint8_t> data) {
    auto head = Encode(header);
    // The sum has to be in place before the CRC is computed, as the CRC covers byte 0 too.
    head[0] = HeaderSum(head);
    std::uint32_t crc = core::UpdateCrc32(0, head);
    crc = core::UpdateCrc32(crc, data);

    frame_.clear();
    for (std::uint8_t b : {'l', 'i', 'n', 'k'}) frame_.push_back(b);
    // Eight characters from 0x40 to 0x4F carry the CRC, highest four bits first. That range holds
    // no byte that needs escaping.
    for (int shift = 28; shift >= 0; shift -= 4)
        frame_.push_back(static_cast<std::uint8_t>(0x40 + (crc >> shift & 15)));
    auto put = [&](std::uint8_t b) {
        if (IsEscaped(b)) {
            frame_.push_back(kEscape);
            frame_.push_back(b ^ 0x40);
        } else {
            frame_.push_back(b);
        }
    };
    for (std::uint8_t b : head) put(b);
    for (std::uint8_t b : data) put(b);

    // A frame must not overtake the unsent tail of the one before, or the two would mix on the
    // line.
    if (!pending_.empty()) {
        pending_.insert(pending_.end(), frame_.begin(), frame_.end());
        return;
    }
    const std::size_t sent = line_.Write(frame_);
    pending_.assign(frame_.begin() + static_cast<std::ptrdiff_t>(sent), frame_.end());
}

// Queues a control packet once: the same type for the same message and offset is not added again
// while the first still waits. Different types may share a key.
void Link::QueueControl(std::uint8_t type, const LinkPacketHeader& from) {
    LinkPacket p{.header = from};
    p.header.type = type;
    const LinkKey key = KeyOf(p.header);
    auto [first, last] = controlOut_.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second.header.type == type) return;
    controlOut_.emplace(key, std::move(p));
}

void Link::SendData(LinkPacket& packet) {
    // Only moves up, so resending an old packet does not lower the packet that the next poll
    // names.
    if (lastSent_.message == kNothingSent || KeyOf(lastSent_) < KeyOf(packet.header)) lastSent_ = packet.header;
    if (pollCount_ != 0) {
        pollCount_ = 0;
        StopPollTimer();
    }
    WriteFrame(packet.header, packet.data);
}

// Before the link is up this asks for a connection. Afterwards it repeats the header of the
// highest packet sent, so the other side can tell whether it has everything up to there.
void Link::SendPoll() {
    if (linkState_ == 0) {
        QueueControl(offerLongNames_ ? lpConnectLfn : lpConnect, LinkPacketHeader{});
    } else {
        LinkPacketHeader poll = lastSent_;
        poll.type = lpPoll;
        WriteFrame(poll, {});
    }
    CommTimerStart(pollTimer_, kPollTicks);
    pollTimerRunning_ = true;
}

// Writes as much as the line takes, in a fixed order: the tail of the last frame, control packets,
// then data. A poll goes out only when no data is queued.
void Link::Pump() {
    for (;;) {
        // Waits until the whole tail fits instead of feeding it in small bits.
        if (!pending_.empty() && line_.OutFree() > pending_.size()) {
            const std::size_t sent = line_.Write(pending_);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
        }
        if (Room() < kMinRoom) return;
        while (!controlOut_.empty()) {
            auto node = controlOut_.extract(controlOut_.begin());
            WriteFrame(node.mapped().header, node.mapped().data);
            if (Room() < kMinRoom) return;
        }
        if (sendQueue_.empty()) {
            // Lets polling die down on an idle link. A poll acknowledgement sets the count to 1,
            // three idle passes raise it to 4, and the next pass stops here. Sending or receiving
            // a data packet sets it back to 0.
            if (pollCount_ >= kMaxPollCount) return;
            if (pollCount_ != 0) ++pollCount_;
            bool connectWaiting = std::ranges::any_of(controlOut_, [](const auto& e) {
                auto t = e.second.header.type;
                return t == lpConnect || t == lpConnectLfn || t == lpPoll;
            });
            if (!pollTimerRunning_ || (CommTimerExpired(pollTimer_) && !connectWaiting)) SendPoll();
            return;
        }
        if (Room() < blockSize_) return;
        auto node = sendQueue_.extract(sendQueue_.begin());
        LinkPacket& p = node.mapped();
        // Sends the first blockSize_ bytes and queues the rest under the same message number. With
        // a block of 1024, a message of 2500 bytes goes out as 1024 at offset 0, 1024 at 1024 and
        // 452 at 2048.
        if (p.header.length > blockSize_) {
            LinkPacket rest{.header = p.header};
            rest.header.offset = static_cast<std::uint16_t>(p.header.offset + blockSize_);
            rest.header.length = static_cast<std::uint16_t>(p.header.length - blockSize_);
            rest.data.assign(p.data.begin() + blockSize_, p.data.end());
            p.data.resize(blockSize_);
            p.header.length = blockSize_;
            sendQueue_.emplace(KeyOf(rest.header), std::move(rest));
            StopPollTimer();
        }
        SendData(p);
        sentQueue_.insert(std::move(node));
    }
}

// Gives the message the next number and tries to send at once. Total and length are 16-bit fields,
// so data must not exceed 65535 bytes.
void Link::Send(std::span<const std::uint8_t> data, std::uint8_t type) {
    bytesMoved_ += static_cast<std::uint32_t>(data.size());
    LinkPacket p;
    p.header.type = type;
    p.header.message = nextSend_++;
    p.header.total = p.header.length = static_cast<std::uint16_t>(data.size());
    p.data.assign(data.begin(), data.end());
    StopPollTimer();
    sendQueue_.emplace(KeyOf(p.header), std::move(p));
    Pump();
}

// Limits the span of numbers from the oldest message not fully acknowledged. If nextSend_ is 10
// and message 7 is still held, 3 are outstanding, even if 8 and 9 have been acknowledged.
bool Link::CanSend(std::uint32_t maxBytes, std::uint16_t maxMessages) const {
    if (linkState_ != 2) return false;
    std::optional<std::uint32_t> lowest;
    for (const auto* q : {&sendQueue_, &sentQueue_})
        if (!q->empty() && (!lowest || Before(q->begin()->first.message, *lowest))) lowest = q->begin()->first.message;
    const std::uint32_t outstanding = lowest ? nextSend_ - *lowest : 0;
    return outstanding < maxMessages && QueuedBytes() < maxBytes;
}

// Also records the answer for Poll, which returns no message until this has seen the link up. A
// reset clears the record, so it must be called again after a reconnect.
bool Link::IsConnected() {
    connected_ = linkState_ == 2;
    return connected_;
}

// Returns at most one message, so call it until it gives nothing to empty the ready queue.
std::optional<LinkMessage> Link::Poll() {
    Receive();
    const bool pieceAsked =
        std::ranges::any_of(controlIn_, [](const auto& e) { return e.second.header.type == lpResendPiece; });
    // When a piece is asked for again, control packets wait until the queued data has gone out.
    if (!pieceAsked || sendQueue_.empty()) ProcessControl();
    Pump();
    if (!connected_ || readyHead_ == readyQueue_.size()) return std::nullopt;
    LinkMessage m = std::move(readyQueue_[readyHead_++]);
    if (readyHead_ == readyQueue_.size()) {
        readyQueue_.clear();
        readyHead_ = 0;
    }
    return m;
}

void Link::Receive() {
    std::array<std::uint8_t, kReadPiece> piece;
    for (;;) {
        const std::size_t n = line_.Read(piece);
        if (n == 0) return;
        for (std::size_t i = 0; i < n; ++i) TakeByte(piece[i]);
    }
}

// In the Data step the header has passed its sum, so it can name the piece to request. In earlier
// steps there is no header to go by and the frame is just forgotten.
void Link::DropFrame() {
    if (receiveStep_ == Data) RequestPiece(Decode(receiveBuffer_), false);
    receiveStep_ = Hunting;
    unescaping_ = false;
    escapePending_ = false;
}

// Advances the receiver by one raw byte. The marker is looked for before unescaping and in every
// step, so a frame cut short cannot swallow the start of the next one.
void Link::TakeByte(std::uint8_t raw) {
    markerWindow_ = markerWindow_ << 8 | raw;
    if (markerWindow_ == kMarker) {
        if (receiveStep_ == Data) DropFrame();
        receiveStep_ = CheckChars;
        partIndex_ = 0;
        receivedCrc_ = 0;
        unescaping_ = false;
        escapePending_ = false;
        return;
    }
    std::uint8_t b = raw;
    if (unescaping_) {
        if (escapePending_) {
            escapePending_ = false;
            b ^= 0x40;
        } else if (raw == kEscape) {
            escapePending_ = true;
            return;
        }
    }
    switch (receiveStep_) {
        case CheckChars:
            // A byte outside the range means the check characters are damaged. Otherwise each
            // gives four bits, so 0x4A adds 0xA.
            if (b < 0x40 || b > 0x4F) {
                DropFrame();
                return;
            }
            receivedCrc_ = receivedCrc_ << 4 | (b - 0x40);
            if (++partIndex_ == 8) {
                unescaping_ = true;
                receiveStep_ = Header;
                partIndex_ = 0;
                receiveBuffer_.clear();
            }
            return;
        case Header:
            receiveBuffer_.push_back(b);
            if (receiveBuffer_.size() == kHeaderSize) HeaderDone();
            return;
        case Data:
            receiveBuffer_.push_back(b);
            if (receiveBuffer_.size() < kHeaderSize + expectedLength_) return;
            if (core::UpdateCrc32(0, receiveBuffer_) != receivedCrc_) {
                DropFrame();
                return;
            }
            receiveStep_ = Hunting;
            unescaping_ = false;
            // Checked again although HeaderDone did so, because a frame can arrive over several
            // calls and the queues may have grown meanwhile.
            if (IsControl(receiveBuffer_[1]) || MayAccept(Decode(receiveBuffer_))) Complete();
            return;
        default: return;
    }
}

void Link::HeaderDone() {
    const LinkPacketHeader h = Decode(receiveBuffer_);
    // A header that breaks the format is dropped: its sum, a kind that does not exist, more data than this side takes,
    // or a piece that lies beyond its message.
    bool sound = h.check == HeaderSum(receiveBuffer_) && (h.type & 3) != 2;
    if (IsControl(h.type))
        sound = sound && IsKnownControl(h.type);
    else
        sound = sound && h.length <= maxReceive_ && h.offset + DataLength(h) <= h.total &&
                (HasData(h.type) || h.total == 0);
    // Refused packets are dropped without an acknowledgement. If one is still needed, a later poll
    // brings it up again.
    if (!sound || (!IsControl(h.type) && !MayAccept(h))) {
        receiveStep_ = Hunting;
        unescaping_ = false;
        return;
    }
    expectedLength_ = DataLength(h);
    if (expectedLength_ == 0) {
        receiveStep_ = Hunting;
        unescaping_ = false;
        // The header alone is covered by the check characters too.
        if (core::UpdateCrc32(0, receiveBuffer_) == receivedCrc_) Complete();
        return;
    }
    receiveStep_ = Data;
}

// Refuses data before the link is set up, messages already delivered, pieces already held, and
// anything once the queued bytes exceed maxQueued_.
bool Link::MayAccept(const LinkPacketHeader& h) const {
    return linkState_ != 0 && !Before(h.message, nextReceive_) && !receiveQueue_.contains(KeyOf(h)) &&
           QueuedBytes() <= maxQueued_;
}

// Handles a frame whose sum and CRC have passed. Connection packets take effect at once; other
// control packets wait in controlIn_ for ProcessControl, and are dropped while the link is down.
void Link::Complete() {
    LinkPacket p{.header = Decode(receiveBuffer_)};
    p.data.assign(receiveBuffer_.begin() + kHeaderSize, receiveBuffer_.end());
    const LinkPacketHeader& h = p.header;
    if (IsControl(h.type)) {
        switch (h.type) {
            case lpConnect:
            case lpConnectLfn:
                // A connect request on a running link means the other side is starting over, so
                // old numbers and queues no longer match.
                if (linkState_ == 2) {
                    ResetMarks();
                    linkState_ = 1;
                }
                if (h.type == lpConnect) longNames_ = false;
                QueueControl(h.type == lpConnectLfn && offerLongNames_ ? lpConnectAckLfn : lpConnectAck, {});
                return;
            case lpConnectAck:
            case lpConnectAckLfn:
                linkState_ = 1;
                longNames_ = h.type == lpConnectAckLfn && offerLongNames_;
                return;
            case lpPoll:
                // A poll, unlike a connect request, is sent only by a side whose own connect was
                // acknowledged, so it completes the setup.
                if (linkState_ == 1) linkState_ = 2;
                break;
            default: break;
        }
        if (linkState_ != 0) controlIn_.emplace(KeyOf(h), std::move(p));
        return;
    }
    if (pollCount_ != 0) {
        pollCount_ = 0;
        StopPollTimer();
    }
    QueueControl(lpAck, h);
    if (lastReceived_.message == kNothingSent || KeyOf(lastReceived_) < KeyOf(h)) lastReceived_ = h;
    // A complete message that is next in line skips receiveQueue_. Assemble still runs afterwards,
    // since this one may release later ones: if 6 was waiting, the arrival of 5 delivers both.
    if (h.length == h.total && h.offset == 0 && h.message == nextReceive_)
        Deliver(std::move(p));
    else
        receiveQueue_.emplace(KeyOf(h), std::move(p));
    Assemble();
}

// Call only with message nextReceive_, complete. The increment is what keeps delivery in order.
void Link::Deliver(LinkPacket packet) {
    bytesMoved_ += packet.header.total;
    readyQueue_.push_back({packet.header.type, std::move(packet.data)});
    ++nextReceive_;
}

// Delivers from the front of receiveQueue_ for as long as the next expected message is complete,
// and stops at the first gap.
void Link::Assemble() {
    while (!receiveQueue_.empty()) {
        const std::uint32_t m = receiveQueue_.begin()->first.message;
        if (Before(m, nextReceive_)) {
            receiveQueue_.erase(receiveQueue_.begin());
            continue;
        }
        if (m != nextReceive_) return;
        auto first = receiveQueue_.begin();
        auto last = receiveQueue_.lower_bound({m + 1, 0});
        LinkPacket whole{.header = first->second.header};
        whole.data.resize(whole.header.total);
        std::size_t filled = 0;
        // Pieces may overlap, because a resend can be cut at other offsets. With 1024 bytes
        // filled, a piece at 512 of length 1024 adds only its second half and brings filled to
        // 1536. HeaderDone has checked that no piece reaches past the total.
        for (auto it = first; it != last && filled < whole.header.total; ++it) {
            const auto& piece = it->second;
            if (piece.header.offset > filled || piece.header.total != whole.header.total) break;
            const std::size_t end = piece.header.offset + piece.data.size();
            if (end > filled) {
                std::copy(piece.data.begin() + static_cast<std::ptrdiff_t>(filled - piece.header.offset),
                          piece.data.end(), whole.data.begin() + static_cast<std::ptrdiff_t>(filled));
                filled = end;
            }
        }
        if (filled < whole.header.total) return;
        whole.header.offset = 0;
        whole.header.length = whole.header.total;
        receiveQueue_.erase(first, last);
        Deliver(std::move(whole));
    }
}

// Without forced, a piece is requested only if it lies above the highest one requested so far, so
// repeated damage to the same packet does not repeat the request. Polls use forced to ask again.
void Link::RequestPiece(const LinkPacketHeader& h, bool forced) {
    const LinkKey key = KeyOf(h);
    const bool above = rejectMark_.message == kNothingSent || KeyOf(rejectMark_) < key;
    if (!forced && !above) return;
    if (above) rejectMark_ = h;
    QueueControl(lpResendPiece, h);
}

// Both ends are included, and an empty range sends nothing. The last number is split over two
// fields: 70000 (0x11170) travels as total 0x1170 and length 1.
void Link::RequestRange(std::uint32_t first, std::uint32_t last) {
    if (rejectMark_.message == kNothingSent || Before(rejectMark_.message, last)) rejectMark_ = {.message = last};
    if (Before(last, first)) return;
    QueueControl(lpResendRange, {.message = first,
                                 .total = static_cast<std::uint16_t>(last),
                                 .length = static_cast<std::uint16_t>(last >> 16)});
}

// Takes sent data back out of sentQueue_ for another send. Gives nothing if no held piece starts
// exactly at offset, and a shorter packet if the pieces that follow do not join up.
std::optional<LinkPacket> Link::Rebuild(std::uint32_t message, std::uint16_t offset, std::uint16_t length, bool whole) {
    auto it = sentQueue_.find({message, offset});
    if (it == sentQueue_.end()) return std::nullopt;
    const std::size_t want = whole ? it->second.header.total - offset : length;
    // One held piece is just what was asked for, so it moves out without copying. This also covers
    // messages without data.
    if (it->second.data.size() == want) return std::move(sentQueue_.extract(it).mapped());
    LinkPacket p{.header = it->second.header};
    while (it != sentQueue_.end() && it->first.message == message && p.data.size() < want &&
           it->first.offset == offset + p.data.size()) {
        const auto& d = it->second.data;
        const std::size_t take = std::min(d.size(), want - p.data.size());
        p.data.insert(p.data.end(), d.begin(), d.begin() + static_cast<std::ptrdiff_t>(take));
        if (take < d.size()) break;  // the rest of that piece stays for its own request
        it = sentQueue_.erase(it);
    }
    if (p.data.empty()) return std::nullopt;
    p.header.length = static_cast<std::uint16_t>(p.data.size());
    return p;
}

// Works through the collected control packets by kind, not by arrival. Acknowledgements come
// before resends, so data that has arrived is not sent again.
void Link::ProcessControl() {
    std::optional<LinkPacketHeader> poll, pollAck;
    std::map<LinkKey, LinkPacketHeader> acks, pieces;
    std::map<LinkKey, LinkPacketHeader> ranges;
    for (auto& [key, p] : controlIn_) {
        const auto& h = p.header;
        switch (h.type) {
            case lpPoll:
                if (!poll || !(key < KeyOf(*poll))) poll = h;
                break;
            case lpPollAck:
                if (!pollAck || !(key < KeyOf(*pollAck))) pollAck = h;
                break;
            case lpAck: acks.emplace(key, h); break;
            case lpResendPiece: pieces.emplace(key, h); break;
            case lpResendRange: ranges.emplace(key, h); break;
            default: break;
        }
    }
    controlIn_.clear();

    auto upTo = [](auto& q, LinkKey key) {
        for (auto it = q.begin(); it != q.end() && !(key < it->first);) it = q.erase(it);
    };
    auto inRange = [](const LinkPacketHeader& r, std::uint32_t m) {
        return !Before(m, r.message) && !Before(RangeLast(r), m);
    };
    // The other side has everything up to this packet, so queued and held data up to it can go,
    // along with older requests.
    if (pollAck) {
        if (pollCount_ <= kMaxPollCount) ++pollCount_;
        const LinkKey key = KeyOf(*pollAck);
        upTo(sendQueue_, key);
        upTo(sentQueue_, key);
        upTo(acks, key);
        upTo(pieces, key);
        upTo(ranges, key);
    }
    // Named, not bound: clang lets no lambda capture a structured binding.
    for (const auto& ackEntry : acks) {
        const LinkPacketHeader& a = ackEntry.second;
        const std::size_t end = a.offset + a.length;
        // One acknowledged message cancels every range request that contains it. What is still
        // missing can be requested again after a later poll.
        std::erase_if(ranges, [&](const auto& e) { return inRange(e.second, a.message); });
        std::erase_if(pieces, [&](const auto& e) {
            const auto& r = e.second;
            return r.message == a.message && r.offset < end && a.offset < r.offset + r.length;
        });
        // Frees only pieces that end within the acknowledged bytes; one that reaches further stays
        // held.
        for (auto it = sentQueue_.lower_bound({a.message, a.offset}); it != sentQueue_.end();) {
            const auto& h = it->second.header;
            if (h.message != a.message || h.offset + h.length > end) break;
            it = sentQueue_.erase(it);
        }
    }
    if (!pieces.empty()) {
        // Smaller packets lose less to each error. The size is halved once per round, however many
        // pieces are asked for: 1024, 512, 256, and then no further.
        if (blockSize_ > kSmallestBlock) blockSize_ /= 2;
        ++errorCount_;
        std::optional<LinkPacketHeader> last;
        for (const auto& pieceEntry : pieces) {
            const LinkPacketHeader& r = pieceEntry.second;
            // Skips a request that starts inside the last one handled, whose bytes are already on
            // their way. After 0 to 1024, one at 512 is passed over.
            if (last && last->message == r.message && r.offset < last->offset + last->length) continue;
            std::erase_if(ranges, [&](const auto& e) { return inRange(e.second, r.message); });
            if (auto p = Rebuild(r.message, r.offset, r.length, false)) {
                StopPollTimer();
                sendQueue_.emplace(KeyOf(p->header), std::move(*p));
            }
            last = r;
        }
    }
    for (const auto& [key, r] : ranges) {
        // Only messages still held can go out again: a range names numbers, not packets.
        std::vector<std::uint32_t> held;
        // Numbers are collected first because Rebuild removes entries from sentQueue_, which would
        // upset this loop. Looking only at offset 0 lists each message once.
        for (const auto& [k, p] : sentQueue_)
            if (k.offset == 0 && inRange(r, k.message)) held.push_back(k.message);
        for (std::uint32_t m : held)
            if (auto p = Rebuild(m, 0, 0, true)) {
                StopPollTimer();
                sendQueue_.emplace(KeyOf(p->header), std::move(*p));
            }
    }
    // A poll older than data already received tells nothing new and gets no answer.
    if (poll && (lastReceived_.message == kNothingSent || !(KeyOf(*poll) < KeyOf(lastReceived_)))) GapAnalysis(*poll);
}

// Compares what has arrived with the packet the poll names and requests each gap. Say 5 is
// expected, 6 is held up to 1024 of 2500, and the poll names 8: the requests are range 5 to 5,
// bytes 1024 to 2500 of 6, range 7 to 7, and the named piece of 8.
void Link::GapAnalysis(const LinkPacketHeader& poll) {
    if (poll.message == kNothingSent || Before(poll.message, nextReceive_)) {
        QueueControl(lpPollAck, poll);
        return;
    }
    bool asked = false;
    bool pseudo = true;
    // A made-up predecessor with the expected number, so a held piece of that message is compared
    // as part of it, and a missing start is noticed.
    LinkPacketHeader prev{.message = nextReceive_, .offset = 0xFFFF};
    std::size_t filled = 0;
    auto piece = [&](std::uint32_t m, std::uint16_t total, std::size_t from, std::size_t to) {
        RequestPiece({.message = m,
                      .total = total,
                      .length = static_cast<std::uint16_t>(to - from),
                      .offset = static_cast<std::uint16_t>(from)},
                     true);
        asked = true;
    };
    // Needs headers in ascending order. Looks for a gap between the previous packet and h, then
    // takes h as the new previous one.
    auto compare = [&](const LinkPacketHeader& h) {
        if (h.message == prev.message) {
            if (filled < h.offset) piece(h.message, h.total, filled, h.offset);
        } else {
            if (pseudo) {
                RequestRange(nextReceive_, h.message - 1);
                asked = true;
            } else {
                if (filled < prev.total) piece(prev.message, prev.total, filled, prev.total);
                if (h.message - prev.message > 1) {
                    RequestRange(prev.message + 1, h.message - 1);
                    asked = true;
                }
            }
            filled = 0;
            if (h.offset != 0) piece(h.message, h.total, 0, h.offset);
        }
        filled = std::max<std::size_t>(filled, h.offset + DataLength(h));
        prev = h;
        pseudo = false;
    };
    for (const auto& [key, p] : receiveQueue_) {
        // Acknowledged once more, in case the first acknowledgement was lost.
        QueueControl(lpAck, p.header);
        compare(p.header);
    }
    // Must be worked out before the next compare, which overwrites prev and pseudo.
    const bool ownPiece = !pseudo && prev.message == poll.message && prev.offset == poll.offset;
    LinkPacketHeader asData = poll;
    asData.type = 1;  // the poll stands for its data packet
    compare(asData);
    if (!ownPiece) piece(poll.message, poll.total, poll.offset, poll.offset + poll.length);
    // Sent only when nothing was requested, because the sender drops all it holds up to this
    // packet on receiving it.
    if (!asked) QueueControl(lpPollAck, poll);
}

}  // namespace comm
