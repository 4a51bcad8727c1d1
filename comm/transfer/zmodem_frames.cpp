/*
 * Builds Zmodem headers and data subpackets as escaped, checked byte sequences, and decodes
 * incoming ones step by step. When sending, the four header bytes are set first, and a subpacket
 * is encoded into a buffer before a separate call writes it; the last byte sent is remembered
 * across both because it decides how a CR goes out. When receiving, a step that runs out of input
 * returns Incomplete and keeps its place in members, so the caller simply calls it again. A binary
 * header also selects the check width by which the data step judges the subpackets after it.
 */
#include "comm/transfer/zmodem_frames.h"

#include "core/streams/crc32.h"

namespace comm {
namespace {

using namespace Zmodem;

// What the CRC-32 register holds after a message and its complemented check, low byte first, have
// both run through it. It is the same for every message, so the receiver need not separate the
// check and compare it.
constexpr std::uint32_t kCrc32Residue = 0xDEBB20E3;
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::uint16_t Crc16Of(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0) {
    for (std::uint8_t b : bytes) crc = Crc16Update(b, crc);
    return crc;
}

// The two zero bytes are part of the check value. The receiving steps also feed two zeros, after
// the check bytes, and then expect 0, so both sides must keep them.
std::uint16_t FinishedCrc16(std::span<const std::uint8_t> bytes) {
    return Crc16Update(0, Crc16Update(0, Crc16Of(bytes)));
}

// Matches with either top bit. The receiver drops these bytes when they arrive raw, which is why
// all four values are also in kAlwaysEscaped: sent as plain data they would be lost.
constexpr bool IsFlowChar(std::uint8_t c) { return c == Xon || c == Xoff || c == (Xon | 0x80) || c == (Xoff | 0x80); }

// The bytes that an escape rule may apply to: those always escaped, CR (after "@"), and with the rule for every
// control character 00h-1Fh and 80h-9Fh. All others always go out as they are.
constexpr std::array<std::uint8_t, 7> kAlwaysEscaped{0x10, 0x11, 0x13, Dle, 0x90, 0x91, 0x93};

// This must cover at least what MustEscape can answer true for, because EscapeInto asks MustEscape
// about candidates alone. CR is a candidate in both tables since its answer depends on the byte
// before it.
constexpr std::array<bool, 256> EscapeCandidates(bool controls) {
    std::array<bool, 256> candidates{};
    for (unsigned c = 0; c < 256; ++c) candidates[c] = (c & 0x7F) == '\r' || (controls && (c & 0x60) == 0);
    for (std::uint8_t c : kAlwaysEscaped) candidates[c] = true;
    return candidates;
}

constexpr auto kEscapeCandidates = EscapeCandidates(false);
constexpr auto kEscapeCandidatesWithControls = EscapeCandidates(true);

// The bytes that a receiver must look at one by one: ZDLE and the flow characters. A run of others is plain data.
constexpr std::array<bool, 256> NotPlain() {
    std::array<bool, 256> special{};
    for (unsigned c = 0; c < 256; ++c) special[c] = c == Dle || IsFlowChar(static_cast<std::uint8_t>(c));
    return special;
}

constexpr auto kNotPlain = NotPlain();

}  // namespace

// The frame size is also the longest subpacket that can be received. The reserve exceeds what
// EncodeSubpacket asks for, so data up to that size is encoded without reallocation.
TZmodemFrames::TZmodemFrames(TPort& port, std::uint16_t options, std::size_t frameSize)
    : TProtocol(port, options), frame_(frameSize) {
    encoded_.reserve(2 * frameSize + 32);
}

// Low byte first: 0x00012345 becomes 45 23 01 00.
void TZmodemFrames::SetTxPosition(std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) txHeader_[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The top byte is widened before its shift, because 80h or more shifted by 24 as an int would run
// into the sign bit.
std::uint32_t TZmodemFrames::RxPosition() const {
    return rxHeader_[0] | rxHeader_[1] << 8 | rxHeader_[2] << 16 | static_cast<std::uint32_t>(rxHeader_[3]) << 24;
}

// Sending.

bool TZmodemFrames::MustEscape(std::uint8_t c, std::uint8_t last) const {
    if (escapeControls_ && (c & 0x60) == 0) return true;
    // Must come before the table lookup, where CR is marked true regardless of its predecessor.
    // With control escaping on, the line above has already caught CR.
    if ((c & 0x7F) == '\r') return (last & 0x7F) == '@';
    return kEscapeCandidates[c];
}

void TZmodemFrames::Escape(std::uint8_t c, std::vector<std::uint8_t>& into) {
    if (MustEscape(c, lastCharSent_)) {
        into.push_back(Dle);
        // Flipping this bit moves a control byte into the printable range: XON 11h goes out as
        // ZDLE 51h, and the receiver flips it back.
        c ^= 0x40;
    }
    into.push_back(c);
    lastCharSent_ = c;
}

// Needs room for two output bytes per input byte and returns the end of what it wrote. It must
// make the same choices as Escape.
std::uint8_t* TZmodemFrames::EscapeInto(std::span<const std::uint8_t> bytes, std::uint8_t* out) {
    const auto& candidates = escapeControls_ ? kEscapeCandidatesWithControls : kEscapeCandidates;
    std::uint8_t last = lastCharSent_;
    for (std::uint8_t c : bytes) {
        if (candidates[c] && MustEscape(c, last)) {
            *out++ = Dle;
            c ^= 0x40;
        }
        *out++ = c;
        // Holds the byte as it went out, after the flip, just as Escape records it.
        last = c;
    }
    lastCharSent_ = last;
    return out;
}

// Works in a buffer of its own, so a subpacket already waiting in encoded_ is left intact.
void TZmodemFrames::SendEscaped(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) Escape(b, out);
    PutBytes(out);
}

// Takes its content from txHeader_, which must be set beforehand. The check is CRC-16 even when
// useCrc32_ is on, and the seven bytes become fourteen digits.
void TZmodemFrames::SendHexHeader(Header type) {
    std::array<std::uint8_t, 7> bytes{static_cast<std::uint8_t>(type), txHeader_[0], txHeader_[1], txHeader_[2],
                                      txHeader_[3]};
    const std::uint16_t crc = FinishedCrc16(std::span(bytes).first(5));
    bytes[5] = static_cast<std::uint8_t>(crc >> 8);
    bytes[6] = static_cast<std::uint8_t>(crc);
    std::vector<std::uint8_t> out{Pad, Pad, Dle, Hex};
    for (std::uint8_t b : bytes) {
        out.push_back(static_cast<std::uint8_t>(kHexDigits[b >> 4]));
        out.push_back(static_cast<std::uint8_t>(kHexDigits[b & 15]));
    }
    out.push_back('\r');
    out.push_back(0x8A);
    if (type != Header::Fin && type != Header::Ack) out.push_back(Xon);
    PutBytes(out);
    // The next escaped byte is judged against the real end of this header, an XON or 8Ah.
    lastCharSent_ = out.back();
    lastHeaderType_ = type;
}

void TZmodemFrames::SendBinHeader(Header type) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(type), txHeader_[0], txHeader_[1], txHeader_[2],
                                    txHeader_[3]};
    std::vector<std::uint8_t> out{Pad, Dle, useCrc32_ ? Bin32 : Bin16};
    if (useCrc32_) {
        // The check is taken before escaping. It is complemented and sent low byte first, as the
        // residue test requires; CRC-16 goes high byte first.
        const std::uint32_t crc = ~core::UpdateCrc32(core::kCrc32Start, bytes);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    } else {
        const std::uint16_t crc = FinishedCrc16(bytes);
        bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
        bytes.push_back(static_cast<std::uint8_t>(crc));
    }
    for (std::uint8_t b : bytes) Escape(b, out);
    PutBytes(out);
    lastHeaderType_ = type;
}

// Leaves the finished subpacket in encoded_, which `data` must not point into because it is
// overwritten. For 1024 bytes the room is 2064, and the worst case takes 2048 + 2 + 8 + 1 = 2059.
// Empty data is fine and gives just the frame end and its check.
void TZmodemFrames::EncodeSubpacket(std::span<const std::uint8_t> data, std::uint8_t frameEnd) {
    // Every byte escaped at worst, then ZDLE, the frame end, an escaped check of four bytes and an XON.
    encoded_.resize(2 * data.size() + 16);
    std::uint8_t* out = EscapeInto(data, encoded_.data());
    *out++ = Dle;
    *out++ = frameEnd;
    lastCharSent_ = frameEnd;
    const std::uint8_t end[]{frameEnd};
    if (useCrc32_) {
        // The check covers the frame end but not the ZDLE before it, so a changed frame end is
        // detected like changed data.
        const std::uint32_t crc = ~core::UpdateCrc32(core::UpdateCrc32(core::kCrc32Start, data), end);
        const std::uint8_t check[]{static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                                   static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
        out = EscapeInto(check, out);
    } else {
        const std::uint16_t crc = Crc16Update(0, Crc16Update(0, Crc16Of(end, Crc16Of(data))));
        const std::uint8_t check[]{static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
        out = EscapeInto(check, out);
    }
    if (frameEnd == CrcW) {
        *out++ = Xon;
        lastCharSent_ = Xon;
    }
    // Cut to the bytes written, since SendSubpacket sends the whole vector.
    encoded_.resize(static_cast<std::size_t>(out - encoded_.data()));
}

void TZmodemFrames::SendSubpacket() { PutBytes(encoded_); }

void TZmodemFrames::SendAttention() {
    constexpr std::uint8_t kBreak = 0xDD, kPause = 0xDE;
    for (char ch : attention_) {
        // Where char is signed, DDh would be negative and would not equal kBreak without this
        // cast.
        const auto c = static_cast<std::uint8_t>(ch);
        if (c == kBreak) {
            port_.SendBreak();
        } else if (c == kPause) {
            DrainInput(18);
        } else {
            PutByte(c);
        }
        if (CommStatus() != Status::Ok) return;
    }
}

void TZmodemFrames::Cancel() {
    port_.FlushOutput();
    // Sent raw, not escaped: five ZDLE in a row are enough for the receiving code here to report a
    // cancel.
    std::vector<std::uint8_t> out(8, Dle);
    out.insert(out.end(), 10, 0x08);
    PutBytes(out);
    port_.WaitOutputEmpty(18);
    // Set last, so it replaces whatever status the writes and the wait have left.
    CommStatus() = Status::TransferCancelled;
}

// Receiving.

TZmodemFrames::ZdleChar TZmodemFrames::GetZdleChar(std::uint8_t& c) {
    // A pending ZDLE survives between calls, so an escape may be split across two arrivals of
    // input.
    if (!zdlePending_) {
        if (!GetByte(c)) return ZdleChar::None;
        if (IsFlowChar(c)) return ZdleChar::None;
        if (c != Dle) {
            canCount_ = 0;
            return ZdleChar::Byte;
        }
        if (++canCount_ > 5) return ZdleChar::Cancelled;
        zdlePending_ = true;
    }
    if (!GetByte(c)) return ZdleChar::None;
    if (IsFlowChar(c)) return ZdleChar::None;
    // A data byte 18h arrives as ZDLE 58h, so a doubled ZDLE is not data. The escape stays pending
    // while the run is counted: the first ZDLE makes 1 and the fifth in a row cancels.
    if (c == Dle) {
        if (++canCount_ >= 5) return ZdleChar::Cancelled;
        return ZdleChar::None;
    }
    zdlePending_ = false;
    canCount_ = 0;
    switch (c) {
        case CrcE:
        case CrcG:
        case CrcQ:
        case CrcW: return ZdleChar::FrameEnd;
        // 7Fh and FFh have codes of their own, which the flip below would not turn back into them.
        // The escaping here does not produce these codes, but another sender may.
        case Rub0: c = 0x7F; return ZdleChar::Byte;
        case Rub1: c = 0xFF; return ZdleChar::Byte;
        default: c ^= 0x40; return ZdleChar::Byte;
    }
}

FrameRead TZmodemFrames::ReceiveHeaderStep() {
    for (;;) {
        std::uint8_t c = 0;
        // States: 0 looks for a pad, 1 has a pad, 2 has pad and ZDLE, 3 and 4 read a binary header
        // with CRC-16 or CRC-32, 5 reads a hex header.
        if (headerState_ <= 2) {
            if (!GetByte(c)) return FrameRead::Incomplete;
            if (IsFlowChar(c)) continue;
            c &= 0x7F;
            if (c == Dle) {
                if (++canCount_ >= 5) {
                    GotError(Status::TransferCancelled);
                    return FrameRead::Cancelled;
                }
            } else {
                canCount_ = 0;
            }
            switch (headerState_) {
                case 0: headerState_ = c == Pad ? 1 : 0; break;
                // Further pads keep the state, so one pad or several may precede the ZDLE.
                case 1: headerState_ = c == Pad ? 1 : c == Dle ? 2 : 0; break;
                default:
                    headerIndex_ = 0;
                    zdlePending_ = false;
                    hexHalfPending_ = false;
                    if (c == Bin16 || c == Bin32) {
                        headerState_ = c == Bin16 ? 3 : 4;
                        headerIsHex_ = false;
                        crc32Active_ = c == Bin32;
                    } else if (c == Hex) {
                        headerState_ = 5;
                        headerIsHex_ = true;
                    } else {
                        headerState_ = 0;
                    }
            }
            continue;
        }
        // Type, four header bytes and a two-byte check; a CRC-32 header has a four-byte check and
        // needs 9.
        std::size_t needed = 7;
        if (headerState_ == 5) {
            if (!GetByte(c)) return FrameRead::Incomplete;
            const std::size_t digit = kHexDigits.find(static_cast<char>(c));
            // A character that is not a lowercase hex digit counts as 0, and the check is left to
            // reject the header.
            const auto value = static_cast<std::uint8_t>(digit == std::string_view::npos ? 0 : digit);
            if (!hexHalfPending_) {
                hexHigh_ = value;
                hexHalfPending_ = true;
                continue;
            }
            hexHalfPending_ = false;
            headerBytes_[headerIndex_++] = static_cast<std::uint8_t>(hexHigh_ << 4 | value);
        } else {
            const ZdleChar got = GetZdleChar(c);
            if (got == ZdleChar::Cancelled) {
                GotError(Status::TransferCancelled);
                return FrameRead::Cancelled;
            }
            if (got == ZdleChar::None) {
                // None can also mean that a flow character or half an escape was consumed, so
                // reading goes on while input is waiting.
                if (!ByteWaiting()) return FrameRead::Incomplete;
                continue;
            }
            if (got == ZdleChar::FrameEnd) {
                headerState_ = 0;
                ++totalErrors_;
                GotError(Status::BlockCheckError + Status::Reported);
                return FrameRead::Damaged;
            }
            headerBytes_[headerIndex_++] = c;
            if (headerState_ == 4) needed = 9;
        }
        if (headerIndex_ < needed) continue;
        const std::span<const std::uint8_t> bytes(headerBytes_.data(), needed);
        const bool right = headerState_ == 4 ? core::UpdateCrc32(core::kCrc32Start, bytes) == kCrc32Residue
                                             : Crc16Update(0, Crc16Update(0, Crc16Of(bytes))) == 0;
        // Reset before the verdict, so the next call looks for a new header whether this one was
        // right or damaged.
        headerState_ = 0;
        if (!right) {
            ++totalErrors_;
            GotError(Status::BlockCheckError + Status::Reported);
            return FrameRead::Damaged;
        }
        rxType_ = static_cast<Header>(headerBytes_[0]);
        std::copy_n(headerBytes_.begin() + 1, 4, rxHeader_.begin());
        // In these types the four bytes are a file position. Other types leave rxPos_ at its
        // earlier value.
        if (rxType_ == Header::RPos || rxType_ == Header::Ack || rxType_ == Header::Data || rxType_ == Header::Eof)
            rxPos_ = RxPosition();
        lastHeaderType_ = rxType_;
        return FrameRead::Complete;
    }
}

// Copies a stretch of ordinary bytes at once instead of passing each through GetZdleChar. It stops
// at the end of frame_; a byte beyond that is left to the caller, which reports the overlong
// subpacket.
void TZmodemFrames::TakePlainRun() {
    const std::span<const std::uint8_t> held = HeldInput();
    const std::size_t limit = std::min(held.size(), frame_.size() - rxCount_);
    std::size_t run = 0;
    while (run < limit && !kNotPlain[held[run]]) ++run;
    if (run == 0) return;
    std::copy_n(held.begin(), run, frame_.begin() + static_cast<std::ptrdiff_t>(rxCount_));
    rxCount_ += run;
    // An ordinary byte breaks a run of ZDLE, exactly as in GetZdleChar.
    canCount_ = 0;
    DropHeld(run);
}

// Appends at rxCount_, which Complete leaves standing as the data length, with frameEnd_ telling
// how the subpacket ended. The count must be back at 0 before another subpacket is read.
FrameRead TZmodemFrames::ReceiveDataStep() {
    for (;;) {
        // After a ZDLE the next byte needs decoding, and in the trailer bytes belong to the check,
        // so neither may be copied as data.
        if (!inTrailer_ && !zdlePending_) TakePlainRun();
        std::uint8_t c = 0;
        const ZdleChar got = GetZdleChar(c);
        if (got == ZdleChar::Cancelled) {
            GotError(Status::TransferCancelled);
            return FrameRead::Cancelled;
        }
        if (got == ZdleChar::None) {
            if (!ByteWaiting()) return FrameRead::Incomplete;
            continue;
        }
        if (!inTrailer_) {
            if (got == ZdleChar::FrameEnd) {
                inTrailer_ = true;
                trailerCount_ = 0;
                frameEnd_ = c;
                continue;
            }
            // A subpacket longer than a block is damage, and never reaches past the buffer.
            if (rxCount_ >= frame_.size()) {
                // A subpacket that fills the buffer exactly is still accepted; it is the next data
                // byte that leads here.
                ResetDataRead();
                CountError();
                GotError(Status::SubpacketTooLong + Status::Reported);
                return FrameRead::TooLong;
            }
            frame_[rxCount_++] = c;
            continue;
        }
        // The check bytes are escaped too, so a frame end among them means bytes were lost or
        // altered.
        if (got == ZdleChar::FrameEnd) {
            ResetDataRead();
            CountError();
            GotError(Status::BlockCheckError + Status::Reported);
            return FrameRead::Damaged;
        }
        trailerBytes_[trailerCount_++] = c;
        const std::size_t needed = crc32Active_ ? 4 : 2;
        if (trailerCount_ < needed) continue;
        inTrailer_ = false;
        const std::span<const std::uint8_t> data(frame_.data(), rxCount_);
        const std::uint8_t end[]{frameEnd_};
        bool right;
        if (crc32Active_) {
            std::uint32_t crc = core::UpdateCrc32(core::UpdateCrc32(core::kCrc32Start, data), end);
            // The register is used uncomplemented, as the residue is defined for that form.
            right = core::UpdateCrc32(crc, std::span(trailerBytes_).first(4)) == kCrc32Residue;
        } else {
            std::uint16_t crc = Crc16Of(std::span(trailerBytes_).first(2), Crc16Of(end, Crc16Of(data)));
            right = Crc16Update(0, Crc16Update(0, crc)) == 0;
        }
        if (!right) {
            CountError();
            GotError(Status::BlockCheckError + Status::Reported);
            return FrameRead::Damaged;
        }
        return FrameRead::Complete;
    }
}

}  // namespace comm
