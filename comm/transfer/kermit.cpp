/*
 * Sends and receives files by the Kermit protocol, with one packet out and one answer back at a
 * time. A caller prepares a direction and then repeats its step method until that returns
 * Finished; state_ tells which packet is due or awaited. Both directions share SendPacket,
 * ReadPacket and ProcessParams, and once the parameters are settled, negotiated_ switches the
 * packets over to the agreed check, padding and end of line. Fail records the first reason, and
 * the step in which it was called closes the file and ends the transfer.
 */
#include "comm/transfer/kermit.h"

#include <algorithm>

#include "comm/port/interrupts.h"
#include "comm/transfer/received_name.h"
#include "host/text/names.h"

namespace comm {
namespace {

constexpr std::uint8_t kMark = 0x01;
// The longest data field accepted from the peer, and also the size of the blocks read from a file.
constexpr std::size_t kMaxData = 1024;
constexpr std::string_view kSyncFailed = "Failed to syncronize protocol";
constexpr std::string_view kFileError = "Error opening or writing file";
std::uint16_t ErrorCode(host::DosError error) { return static_cast<std::uint16_t>(error); }

// How long a receiver that asked to stop waits for the sender's end, and how often it looks.
constexpr std::uint32_t kStopAnswerTicks = 36;
constexpr host::Duration kStopAnswerPoll = 2 * host::kMillisecond;
// How long an error packet may take to leave the port.
constexpr std::uint32_t kErrorDrainTicks = 18;

// Makes a small number printable, so that it survives the line: 0 becomes a space and 94 becomes
// '~', the last printable character. Larger values do not fit.
constexpr std::uint8_t ToChar(unsigned x) { return static_cast<std::uint8_t>(x + 32); }
// A character below the space is no valid number and counts as 0 instead of wrapping round to a
// huge one.
constexpr unsigned UnChar(std::uint8_t c) { return c >= 32 ? c - 32u : 0u; }
// Takes in 33 to 62 and 96 to 126. The letters 'Y' and 'N' and the space fall outside, which is
// why they can stand for answers in the prefix fields.
constexpr bool ValidPrefix(std::uint8_t c) { return (c >= 0x21 && c <= 0x3E) || (c >= 0x60 && c <= 0x7E); }

// Packet numbers run from 0 to 63 and start again, so 63 is followed by 0.
std::uint8_t Next(std::uint8_t seq) { return static_cast<std::uint8_t>((seq + 1) % 64); }
// Adding 63 is the same as taking away 1 modulo 64, without going below zero: 0 gives 63.
std::uint8_t Previous(std::uint8_t seq) { return static_cast<std::uint8_t>((seq + 63) % 64); }

// The check characters of `chkt` over the characters from LEN to the end of the data.
std::vector<std::uint8_t> CheckOf(std::span<const std::uint8_t> chars, std::uint8_t chkt) {
    if (chkt == '3') {
        std::uint16_t crc = 0;
        for (std::uint8_t c : chars) crc = KermitCrcUpdate(c, crc);
        // The 16 bits are split into 4, 6 and 6, so that every part fits in one printable
        // character.
        return {ToChar((crc >> 12) & 0x0F), ToChar((crc >> 6) & 0x3F), ToChar(crc & 0x3F)};
    }
    unsigned sum = 0;
    for (std::uint8_t c : chars) sum += c;
    // Carries the low 12 bits of the sum: 1000 gives 15 and 40, sent as '/' and 'H'.
    if (chkt == '2') return {ToChar((sum >> 6) & 0x3F), ToChar(sum & 0x3F)};
    sum &= 0xFF;
    // The top two bits of the byte are folded into the lower six, so that they count as well. A
    // byte sum of 197 gives 197 + 3 = 200, of which the low six bits are 8, sent as '('.
    return {ToChar((sum + (sum >> 6)) & 0x3F)};
}

}  // namespace

// own_ keeps the parameters as given, while mine_ is changed by each negotiation. The peer starts
// with spaces as prefixes, meaning that it uses neither repeat counts nor eighth-bit prefixing.
TKermitProtocol::TKermitProtocol(TPort& port, std::uint16_t options, const KermitParams& params)
    : TProtocol(port, options), own_(params), mine_(params) {
    kind_ = ProtocolKind::Kermit;
    blockOverhead_ = 20;
    turnaroundMs_ = 1000;
    blockSize_ = mine_.maxlx != 0 ? mine_.maxlx : mine_.maxl;
    existingFile_ = ExistingFileRule::Refuse;
    theirs_ = KermitParams{.qbin = ' ', .rept = ' '};
}

// Until the parameters are agreed both sides can count only on the single-character check,
// whatever was asked for.
std::size_t TKermitProtocol::CheckLength() const {
    const std::uint8_t chkt = negotiated_ ? chkt_ : '1';
    return chkt == '3' ? 3 : chkt == '2' ? 2 : 1;
}

// Builds padding, mark, header, data, check and end of line, and sends them in one piece. Padding
// and the peer's own end of line are used only after the negotiation, because before it they are
// not known.
void TKermitProtocol::SendPacket(std::uint8_t type, std::uint8_t seq, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out(negotiated_ ? theirs_.npad : 0, negotiated_ ? theirs_.padc : 0);
    out.push_back(kMark);
    const std::size_t start = out.size();
    const std::size_t n = 2 + data.size() + CheckLength();
    // The length counts what follows it: number, type, data and check. Above 94 it no longer fits
    // in one printable character, and the long form is used.
    if (n <= 94) {
        out.push_back(ToChar(static_cast<unsigned>(n)));
        out.push_back(ToChar(seq));
        out.push_back(type);
    } else {
        // A length of 0 announces the long form, whose two base-95 digits count only the data and
        // check. With 200 data characters and one check character, 201 is sent as 2 and 11.
        const std::size_t longN = n - 2;
        out.insert(out.end(), {ToChar(0), ToChar(seq), type, ToChar(static_cast<unsigned>(longN / 95)),
                               ToChar(static_cast<unsigned>(longN % 95))});
        // The long header has its own check over the five characters before it, so that the
        // receiver can rely on the length before it waits for that many.
        unsigned s = 0;
        for (std::size_t i = start; i < out.size(); ++i) s += out[i];
        s &= 0xFF;
        out.push_back(ToChar((s + (s >> 6)) & 0x3F));
    }
    out.insert(out.end(), data.begin(), data.end());
    const std::vector<std::uint8_t> check =
        CheckOf(std::span(out).subspan(start), negotiated_ ? chkt_ : static_cast<std::uint8_t>('1'));
    out.insert(out.end(), check.begin(), check.end());
    out.push_back(negotiated_ ? theirs_.eol : static_cast<std::uint8_t>('\r'));
    PutBytes(out);
}

void TKermitProtocol::SendAndWait(std::uint8_t type, std::span<const std::uint8_t> data, KState wait) {
    SendPacket(type, seq_, data);
    // seq_ may be stepped on before the next packet is sent. sentSeq_ keeps the number that really
    // went out last, which Cancel needs to number its own packets.
    sentSeq_ = seq_;
    CommTimerStart(packetTimer_, responseTimeout_);
    state_ = wait;
}

void TKermitProtocol::SendAck(std::uint8_t seq, std::span<const std::uint8_t> data) { SendPacket('Y', seq, data); }

// A NAK carries the number of the packet that is wanted, not of the one that came.
void TKermitProtocol::SendNak(std::uint8_t seq) { SendPacket('N', seq, {}); }

void TKermitProtocol::SendError(std::string_view text) {
    // A receiver answers the packet in hand, whose number the sender waits for; a sender numbers it as its next.
    const bool receiving = state_ >= KState::RxWaitInit && state_ <= KState::RxWaitData;
    SendPacket('E', receiving ? received_.seq : seq_,
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // The transfer ends with it: it must be on the line before the port is left to others.
    port_.WaitOutputEmpty(kErrorDrainTicks);
}

// The order of these fields is fixed by the protocol, and a peer reads them by position. The pad
// character is a control character and is made printable by flipping bit 6; an end of line of CR
// is sent as '-'.
std::vector<std::uint8_t> TKermitProtocol::InitField() const {
    return {ToChar(mine_.maxl),
            ToChar(mine_.time),
            ToChar(mine_.npad),
            static_cast<std::uint8_t>(mine_.padc ^ 0x40),
            ToChar(mine_.eol),
            mine_.qctl,
            mine_.qbin,
            mine_.chkt,
            mine_.rept,
            ToChar(mine_.capas),
            ToChar(mine_.windo & 0x1F),
            ToChar(mine_.maxlx / 95u),
            ToChar(mine_.maxlx % 95u)};
}

// Settles what both sides will use from the peer's Send-Init or from its answer to ours. With
// answering set, mine_ is also shaped into the reply, so this must run before InitField builds it.
// Fields that the peer left out keep the defaults.
void TKermitProtocol::ProcessParams(std::span<const std::uint8_t> field, bool answering) {
    // A Send-Init that comes again is weighed against our own parameters, not against what the last one agreed.
    mine_ = own_;
    theirs_ = KermitParams{.qbin = ' ', .rept = ' '};
    // A peer may announce more than these; what lies beyond them is of no use here.
    field = field.first(std::min<std::size_t>(field.size(), 13));
    const auto at = [&](std::size_t i) -> std::optional<std::uint8_t> {
        if (i < field.size()) return field[i];
        return std::nullopt;
    };
    // The lower bound matters to the encoder: 10 less 2 for number and type and 3 for the longest
    // check leaves 5, just enough for the longest sequence of one byte.
    if (auto c = at(0)) theirs_.maxl = static_cast<std::uint8_t>(std::clamp(UnChar(*c), 10u, 94u));
    if (auto c = at(1)) theirs_.time = static_cast<std::uint8_t>(UnChar(*c));
    if (auto c = at(2)) theirs_.npad = static_cast<std::uint8_t>(std::min(UnChar(*c), 32u));
    if (auto c = at(3)) theirs_.padc = static_cast<std::uint8_t>(*c ^ 0x40);
    if (auto c = at(4)) theirs_.eol = static_cast<std::uint8_t>(UnChar(*c));
    if (auto c = at(5)) theirs_.qctl = ValidPrefix(*c) ? *c : '#';
    if (auto c = at(6)) theirs_.qbin = *c;
    if (auto c = at(7)) theirs_.chkt = *c;
    if (auto c = at(8)) theirs_.rept = *c;
    if (auto c = at(9)) theirs_.capas = static_cast<std::uint8_t>(UnChar(*c));
    // The packet end must be a control character other than NUL; for anything else CR is used.
    if (theirs_.eol == 0 || theirs_.eol >= 32) theirs_.eol = '\r';
    // Each side prefixes with its own QCTL, and both share the repeat and eighth-bit prefixes. A prefix that stood
    // for another one as well would make a prefixed byte read as a different one, so such a prefix is not used.
    repeat_ =
        theirs_.rept == mine_.rept && ValidPrefix(mine_.rept) && mine_.rept != mine_.qctl && mine_.rept != theirs_.qctl;
    std::uint8_t qbin = 0;
    // A prefix named by the peer is taken as it is. If it only says 'Y', it is willing, and our
    // own prefix is used: 'Y' against our '&' gives '&'. In other cases bytes go out with all
    // eight bits.
    if (ValidPrefix(theirs_.qbin)) {
        qbin = theirs_.qbin;
    } else if (theirs_.qbin == 'Y' && ValidPrefix(mine_.qbin)) {
        qbin = mine_.qbin;
    }
    eighthBit_ = qbin != 0 && qbin != mine_.qctl && qbin != theirs_.qctl && !(repeat_ && qbin == mine_.rept);
    if (eighthBit_) {
        mine_.qbin = qbin;
    } else if (answering && (ValidPrefix(theirs_.qbin) || ValidPrefix(mine_.qbin))) {
        // Our answer declines, so that the sender does not prefix either.
        mine_.qbin = 'N';
    }
    mine_.capas = 0;
    // The answering side follows the peer's check if it is one of the three known ones. The asking
    // side has named its own already, so an answer that differs means that both fall back to the
    // single character.
    if (answering) {
        if (theirs_.chkt >= '1' && theirs_.chkt <= '3')
            mine_.chkt = theirs_.chkt;
        else
            mine_.chkt = '1';
    } else if (theirs_.chkt != mine_.chkt) {
        mine_.chkt = '1';
    }
    chkt_ = mine_.chkt;
    blockSize_ = theirs_.maxl;
}

// Collects bytes in raw_ across calls, because a packet may arrive in pieces, and returns after
// one packet, leaving later bytes in the port. A finished packet restarts the response timer; when
// the input has run dry, that timer decides between Incomplete and TimedOut.
TKermitProtocol::PacketRead TKermitProtocol::ReadPacket() {
    std::uint8_t c = 0;
    while (GetByte(c)) {
        // Control characters inside the data are prefixed and changed, so a bare mark begins a new
        // packet even in the middle of another. This is how reading recovers after a lost end.
        if (c == kMark) {
            inPacket_ = true;
            raw_.clear();
            continue;
        }
        // Padding, end-of-line characters and other bytes between packets are dropped here.
        if (!inPacket_) continue;
        raw_.push_back(c);
        if (raw_.size() < 3) continue;
        // A Send-Init always carries the single-character check, also when it comes again after the other
        // check was agreed.
        const std::uint8_t chkt = negotiated_ && raw_[2] != 'S' ? chkt_ : static_cast<std::uint8_t>('1');
        const std::size_t checkLength = chkt == '3' ? 3 : chkt == '2' ? 2 : 1;
        // raw_ begins with the length character, as the mark is not kept.
        const unsigned len = UnChar(raw_[0]);
        std::size_t total;
        std::size_t dataStart;
        if (len == 0) {
            if (raw_.size() < 6) continue;
            unsigned s = 0;
            for (std::size_t i = 0; i < 5; ++i) s += raw_[i];
            s &= 0xFF;
            if (raw_[5] != ToChar((s + (s >> 6)) & 0x3F)) {
                inPacket_ = false;
                GotError(Status::BlockCheckError + Status::Reported);
                return PacketRead::Bad;
            }
            // Six header characters come before the data. The two digits are base 95: 2 and 11
            // mean 201 characters of data and check, and a total of 207.
            total = 6 + UnChar(raw_[3]) * 95u + UnChar(raw_[4]);
            dataStart = 6;
        } else {
            // The length does not count its own character. The smallest packet with a single check
            // has length 3 and a total of 4: length, number, type and check.
            total = 1 + len;
            dataStart = 3;
        }
        // The first test rejects lengths with no room for the check, and also keeps the unsigned
        // subtraction in the second from wrapping round. Refusing long packets here means that a
        // damaged length is not waited for.
        if (total < dataStart + checkLength || total - dataStart - checkLength > kMaxData) {
            inPacket_ = false;
            return PacketRead::Bad;
        }
        if (raw_.size() < total) continue;
        inPacket_ = false;
        const std::size_t dataEnd = total - checkLength;
        const std::vector<std::uint8_t> check = CheckOf(std::span(raw_).first(dataEnd), chkt);
        if (!std::equal(check.begin(), check.end(), raw_.begin() + static_cast<std::ptrdiff_t>(dataEnd))) {
            GotError(Status::BlockCheckError + Status::Reported);
            return PacketRead::Bad;
        }
        received_.seq = static_cast<std::uint8_t>(UnChar(raw_[1]) % 64);
        received_.type = raw_[2];
        received_.data.assign(raw_.begin() + static_cast<std::ptrdiff_t>(dataStart),
                              raw_.begin() + static_cast<std::ptrdiff_t>(dataEnd));
        CommTimerStart(packetTimer_, responseTimeout_);
        return PacketRead::Complete;
    }
    return CommTimerExpired(packetTimer_) ? PacketRead::TimedOut : PacketRead::Incomplete;
}

// Appends bytes to out in their prefixed form while a whole sequence still fits in room, and
// returns how many were used. The caller goes on from there, so no sequence is split between two
// packets.
std::size_t TKermitProtocol::Encode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out,
                                    std::size_t room) const {
    // The eighth-bit prefix comes first and the control prefix after it. With '&' and '#', 0x8D
    // becomes "&#M": the high bit is taken off, and 0x0D turns into 'M'.
    const auto one = [&](std::uint8_t b) {
        if (eighthBit_ && (b & 0x80)) {
            out.push_back(mine_.qbin);
            b &= 0x7F;
        }
        const std::uint8_t low = b & 0x7F;
        if (low < 32 || low == 127) {
            out.push_back(mine_.qctl);
            out.push_back(static_cast<std::uint8_t>(b ^ 0x40));
        } else if (low == mine_.qctl || (eighthBit_ && low == mine_.qbin) || (repeat_ && low == mine_.rept)) {
            out.push_back(mine_.qctl);
            out.push_back(b);
        } else {
            out.push_back(b);
        }
    };
    std::size_t i = 0;
    // The longest sequence for one byte: repeat count, eighth bit, control prefix and the character.
    while (i < bytes.size() && out.size() + 5 <= room) {
        const std::uint8_t b = bytes[i];
        std::size_t run = 1;
        if (repeat_)
            while (i + run < bytes.size() && bytes[i + run] == b && run < 94) ++run;
        // A run no longer than repeatMinimum_ is sent byte by byte, since a repeat sequence would
        // save nothing worthwhile on it.
        if (repeat_ && run > repeatMinimum_) {
            out.push_back(mine_.rept);
            out.push_back(ToChar(static_cast<unsigned>(run)));
        } else {
            run = 1;
        }
        one(b);
        i += run;
    }
    return i;
}

// Undoes the prefixes in the order in which they were put on: repeat count, eighth bit, control.
// With '~' as the repeat prefix, "~%A" gives five times 'A', as '%' stands for 5. A sequence cut
// off within its prefixes ends the decoding, and what was decoded so far is kept.
std::vector<std::uint8_t> TKermitProtocol::Decode(std::span<const std::uint8_t> field) const {
    std::vector<std::uint8_t> out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        std::uint8_t c = field[i];
        unsigned count = 1;
        if (repeat_ && c == theirs_.rept && i + 2 < field.size() + 1) {
            if (i + 1 >= field.size()) break;
            count = UnChar(field[++i]);
            if (i + 1 >= field.size()) break;
            c = field[++i];
        }
        std::uint8_t high = 0;
        if (eighthBit_ && c == mine_.qbin) {
            if (i + 1 >= field.size()) break;
            high = 0x80;
            c = field[++i];
        }
        // The peer's own control prefix counts here, while the encoder uses ours; the two may
        // differ.
        if (c == theirs_.qctl) {
            if (i + 1 >= field.size()) break;
            c = field[++i];
            // Only the image of a control character is changed back; a prefixed prefix stands for itself.
            const std::uint8_t low = c & 0x7F;
            // The range takes in '?' for DEL and '@' to '_' for 0 to 31: 'M' goes back to CR,
            // while a prefixed '#' stays '#'.
            if (low >= 0x3F && low <= 0x5F) c ^= 0x40;
        }
        out.insert(out.end(), count, static_cast<std::uint8_t>(c | high));
    }
    return out;
}

// Fills encoded_ with the next piece of the file and reads a new block whenever the last one is
// used up. False means either that nothing is left to send or that reading failed; the caller
// tells them apart by state_.
bool TKermitProtocol::EncodeDataPacket() {
    encoded_.clear();
    // With packets of 94 and a single check this leaves 91 characters. The limit of 94 keeps data
    // packets in the short form.
    const std::size_t room = std::min<std::size_t>(blockSize_, 94) - 2 - CheckLength();
    while (encoded_.size() + 5 <= room) {
        if (fileDataIndex_ == fileData_.size()) {
            // The end may be reported along with the last block, so that block is used up before
            // the loop stops.
            if (fileEnded_) break;
            fileData_.resize(kMaxData);
            std::uint16_t size = kMaxData;
            fileEnded_ = ReadBlock(fileData_, size);
            if (CommStatus() != Status::Ok) {
                Fail(CommStatus());
                return false;
            }
            fileData_.resize(size);
            filePos_ += size;
            fileDataIndex_ = 0;
            continue;
        }
        const std::size_t used = Encode(std::span(fileData_).subspan(fileDataIndex_), encoded_, room);
        fileDataIndex_ += used;
        // Progress counts bytes of the file, not the longer encoded form. The remainder is held at
        // zero in case the file turns out larger than was announced.
        bytesTransferred_ += static_cast<std::int64_t>(used);
        bytesRemaining_ = std::max<std::int64_t>(0, bytesRemaining_ - static_cast<std::int64_t>(used));
    }
    elapsedTicks_ = CommTimerElapsed(transferTimer_);
    statusDue_ = statusDue_ || CommTimerExpired(statusTimer_);
    return !encoded_.empty();
}

bool TKermitProtocol::CountRetry() {
    statusDue_ = true;
    CountError();
    return blockRetries_ > retryLimit_;
}

void TKermitProtocol::Fail(std::uint16_t code) {
    // The first reason is kept, because later errors are often only its result. The remainder
    // strips the Reported mark that may have been added to the code.
    if (failure_ == Status::Ok) failure_ = code % Status::Reported;
    GotError(code);
    state_ = KState::Fail;
}

void TKermitProtocol::Cancel() {
    if (inFile_) {
        // An acknowledgement with 'Z' in its data asks the sender to stop the whole batch, not
        // just this file.
        const std::uint8_t stop[]{'Z'};
        SendAck(expected_, stop);
        AnswerTheSendersEnd();
    } else if (state_ <= KState::TxWaitBreak && negotiated_) {
        // A sender that stops tells the receiver to discard the file (Z "D") and ends the batch (B), so that the
        // receiver need not wait for a next file. What waits to go out is of no use any more.
        port_.FlushOutput();
        std::uint8_t seq = sentSeq_;
        bool heard = true;
        if (fileAnnounced_) {
            // A Z that is on its way is sent again with the request to discard, under its own number.
            seq = state_ == KState::TxWaitEof ? seq_ : Next(sentSeq_);
            const std::uint8_t discard[]{'D'};
            heard = SendWhileStopping('Z', seq, discard);
        }
        const bool breakInHand = state_ == KState::TxSendBreak || state_ == KState::TxWaitBreak;
        // A break that is already due or sent keeps its number; otherwise it takes the one after
        // the last packet. If the peer has answered with an error packet it has given up, and no
        // break is sent.
        if (heard) SendWhileStopping('B', breakInHand ? seq_ : Next(seq), {});
    }
    port_.WaitOutputEmpty(182);
    // Set last, so that nothing done while stopping can replace it as the result.
    CommStatus() = Status::TransferCancelled;
}

// Sends one packet and waits a short, fixed time for its answer. False is returned only for an
// error packet; when the time runs out the result is true, so that the caller still sends what
// comes next.
bool TKermitProtocol::SendWhileStopping(std::uint8_t type, std::uint8_t seq, std::span<const std::uint8_t> data) {
    TCommTimer deadline;
    CommTimerStart(deadline, kStopAnswerTicks);
    SendPacket(type, seq, data);
    while (!CommTimerExpired(deadline)) {
        const PacketRead read = ReadPacket();
        if (read != PacketRead::Complete) {
            if (!ServicePorts()) WaitForPorts(kStopAnswerPoll);
            continue;
        }
        if (received_.type == 'E') return false;
        // A NAK for the following number means that this packet came and the next is awaited, so
        // it counts as an answer.
        if ((received_.type == 'Y' && received_.seq == seq) || (received_.type == 'N' && received_.seq == Next(seq)))
            return true;
        // The peer did not get the packet whole, so it is sent again. The deadline is not moved,
        // and repeated NAKs cannot prolong the stopping.
        if (received_.type == 'N' && received_.seq == seq) SendPacket(type, seq, data);
    }
    return true;
}

// A sender that heeds a receiver's request to stop tells it to discard the file (Z "D") and ends the batch (B).
// Both are answered for a short while, so that it ends at once instead of asking again until its retries run out.
void TKermitProtocol::AnswerTheSendersEnd() {
    CommTimerStart(packetTimer_, kStopAnswerTicks);
    for (;;) {
        const PacketRead read = ReadPacket();
        if (read == PacketRead::TimedOut) return;
        if (read == PacketRead::Incomplete) {
            if (!ServicePorts()) WaitForPorts(kStopAnswerPoll);
            continue;
        }
        // Data packets that were already on their way are dropped without an answer.
        if (read != PacketRead::Complete || received_.type == 'D') continue;
        if (received_.type == 'E') return;
        SendAck(received_.seq);
        if (received_.type == 'B') return;
        // ReadPacket has just set this timer to the normal response time; the short wait is put
        // back.
        CommTimerStart(packetTimer_, kStopAnswerTicks);
    }
}

// Sending.

void TKermitProtocol::PrepareTransmit() {
    TProtocol::PrepareTransmit();
    ResetCounters();
    BeginStatus();
    CommTimerStart(statusTimer_, statusInterval_);
    negotiated_ = false;
    failure_ = Status::Ok;
    stopAsked_ = 0;
    state_ = KState::TxSendInit;
}

// Does one step of the sending and returns. A number is stepped on only when a new packet is due,
// never in a state that a repeat goes back to, so a packet sent again keeps its number and the
// receiver can tell that it is a duplicate.
StepResult TKermitProtocol::TransmitStep() {
    if (state_ < KState::Fail && CheckUserAbort()) {
        Fail(Status::TransferCancelled);
    }
    PeriodicStatus();
    // Reads the answer to the packet in hand. A good answer clears the retries and runs onAnswer;
    // a wrong, damaged or missing one goes back to the resend state until the retries are used up.
    // With an incomplete packet the state stays as it is.
    const auto await = [&](KState resend, auto onAnswer) {
        switch (ReadPacket()) {
            case PacketRead::Complete:
                // A NAK of the next packet tells that this one came, but the answer to a Send-Init must carry
                // the receiver's parameters.
                if (received_.type == 'E') {
                    Fail(Status::ReceiverCancelled);
                } else if ((received_.type == 'Y' && received_.seq == seq_) ||
                           (received_.type == 'N' && received_.seq == Next(seq_) && state_ != KState::TxWaitInit)) {
                    blockRetries_ = 0;
                    onAnswer();
                } else if (CountRetry()) {
                    Fail(Status::TooManyErrors);
                } else {
                    state_ = resend;
                }
                break;
            case PacketRead::Bad:
            case PacketRead::TimedOut:
                if (CountRetry()) {
                    Fail(Status::TimedOut);
                } else {
                    state_ = resend;
                }
                break;
            case PacketRead::Incomplete: break;
        }
    };
    switch (state_) {
        case KState::TxSendInit:
            // Old input, such as repeated NAKs of a receiver that was waiting, would otherwise be
            // taken for the answer.
            FlushInput();
            seq_ = 0;
            SendAndWait('S', InitField(), KState::TxWaitInit);
            break;
        case KState::TxWaitInit:
            await(KState::TxSendInit, [&] {
                // The answer itself was read with the single-character check. Only after it may
                // negotiated_ switch to the agreed one.
                ProcessParams(received_.data, false);
                negotiated_ = true;
                state_ = KState::TxNextFile;
            });
            break;
        case KState::TxNextFile: {
            // Stepped before the next file is looked for, so the number is right both for a file
            // header and for the break that ends the batch.
            seq_ = Next(seq_);
            if (!NextFile(fileName_)) {
                // An error in finding the next file is kept as the result, but the batch is still
                // ended properly with a break.
                if (CommStatus() != Status::Ok) failure_ = CommStatus();
                state_ = KState::TxSendBreak;
                break;
            }
            ResetCounters();
            fileAnnounced_ = false;
            fileData_.clear();
            fileDataIndex_ = 0;
            fileEnded_ = false;
            filePos_ = 0;
            Event(TransferEvent::SendStarting);
            PrepareReading();
            if (CommStatus() != Status::Ok) {
                Fail(CommStatus());
                break;
            }
            // Used only as a stopwatch for the elapsed time, hence the span of a whole day.
            CommTimerStart(transferTimer_, kTicksPerDay);
            // Unless the full path is wanted, only what follows the last backslash or colon is
            // sent: "C:\DATA\A.TXT" goes out as "A.TXT".
            const std::size_t cut =
                (options_ & ProtocolOption::KermitFullPath) ? std::string::npos : fileName_.find_last_of("\\:");
            const std::string wire =
                host::ToHostNames(cut == std::string::npos ? fileName_ : fileName_.substr(cut + 1));
            encoded_.clear();
            const std::size_t room = std::min<std::size_t>(blockSize_, 94) - 2 - CheckLength();
            // A name is not spread over several packets; one that does not fit whole ends the
            // transfer.
            if (Encode(std::span(reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size()), encoded_, room) <
                wire.size()) {
                Fail(static_cast<std::uint16_t>(host::DosError::NameTooLong));
                break;
            }
            state_ = KState::TxSendFile;
            break;
        }
        case KState::TxSendFile:
            // encoded_ still holds the name here and must stay untouched until the answer has
            // come, since a repeat sends it again.
            SendAndWait('F', encoded_, KState::TxWaitFile);
            fileAnnounced_ = true;
            break;
        case KState::TxWaitFile: await(KState::TxSendFile, [&] { state_ = KState::TxEncode; }); break;
        case KState::TxEncode:
            // An empty result from the encoder leads to the end-of-file packet, which then uses
            // the number stepped here.
            seq_ = Next(seq_);
            if (EncodeDataPacket()) {
                state_ = KState::TxSendData;
            } else if (state_ != KState::Fail) {
                state_ = KState::TxSendEof;
            }
            break;
        case KState::TxSendData:
            // A packet is handed over only when it fits with 20 bytes to spare: 91 data characters
            // need at least 112 free. The packet timer can measure this wait, because no answer is
            // outstanding.
            if (port_.OutBufFree() <= encoded_.size() + 20) {
                // A line that takes nothing more, however long we wait, ends the transfer.
                if (!waitingForRoom_) {
                    waitingForRoom_ = true;
                    CommTimerStart(packetTimer_, transmitTimeout_);
                } else if (CommTimerExpired(packetTimer_)) {
                    waitingForRoom_ = false;
                    Fail(Status::BufferFull);
                }
                break;
            }
            waitingForRoom_ = false;
            SendAndWait('D', encoded_, KState::TxWaitData);
            break;
        case KState::TxWaitData:
            await(KState::TxSendData, [&] {
                // The receiver may ask in its answer to stop this file (X) or the whole batch (Z): the file
                // ends with a Z packet that tells it to discard what came.
                if (received_.type == 'Y' && !received_.data.empty() &&
                    (received_.data[0] == 'X' || received_.data[0] == 'Z')) {
                    stopAsked_ = received_.data[0];
                    // This skips TxEncode, which would have stepped the number, so it is done
                    // here.
                    seq_ = Next(seq_);
                    state_ = KState::TxSendEof;
                } else {
                    state_ = KState::TxEncode;
                }
            });
            break;
        case KState::TxSendEof: {
            const std::uint8_t discard[]{'D'};
            SendAndWait('Z', stopAsked_ != 0 ? std::span<const std::uint8_t>(discard) : std::span<const std::uint8_t>{},
                        KState::TxWaitEof);
            break;
        }
        case KState::TxWaitEof:
            await(KState::TxSendEof, [&] {
                // The file is closed only after the receiver has confirmed its end, and just then
                // is its outcome reported.
                FinishReading();
                fileAnnounced_ = false;
                state_ = KState::TxNextFile;
                if (stopAsked_ == 'X') {
                    // The skipped status is set just for this display and is cleared again, so
                    // that it does not count as an error of the batch.
                    CommStatus() = Status::FileSkipped;
                    UpdateStatus(false, false);
                    CommStatus() = Status::Ok;
                    Skipped(GetFileName(), Status::FileSkipped, TransferEvent::SkippedByRemote);
                } else if (stopAsked_ == 'Z') {
                    failure_ = Status::ReceiverCancelled;
                    CommStatus() = failure_;
                    Event(TransferEvent::SendFailed);
                    // The way to the break leaves out TxNextFile, where the number is otherwise
                    // stepped.
                    seq_ = Next(seq_);
                    state_ = KState::TxSendBreak;
                } else {
                    CommStatus() = Status::Ok;
                    Event(TransferEvent::Sent);
                }
                stopAsked_ = 0;
            });
            break;
        case KState::TxSendBreak: SendAndWait('B', {}, KState::TxWaitBreak); break;
        case KState::TxWaitBreak: await(KState::TxSendBreak, [&] { state_ = KState::Done; }); break;
        default: break;
    }
    if (state_ == KState::Fail) {
        FinishReading();
        CommStatus() = failure_;
        Event(TransferEvent::SendFailed);
        state_ = KState::Done;
    }
    if (state_ == KState::Done) {
        CommStatus() = failure_;
        EndStatus();
        port_.Rec()->StripClass = false;
        // Set again after EndStatus, so that the caller finds the result of the transfer whatever
        // was left there in between.
        CommStatus() = failure_;
    }
    return Result();
}

// Receiving.

void TKermitProtocol::PrepareReceive() {
    TProtocol::PrepareReceive();
    ResetCounters();
    BeginStatus();
    CommTimerStart(statusTimer_, statusInterval_);
    CommTimerStart(packetTimer_, responseTimeout_);
    negotiated_ = false;
    failure_ = Status::Ok;
    state_ = KState::RxWaitInit;
}

// Takes the name from the file header and opens the file. True also comes back for a file that is
// passed over, as its packets must still be answered; false means that the transfer has failed and
// the header must not be acknowledged.
bool TKermitProtocol::OpenReceivedFile(const Packet& packet) {
    const std::vector<std::uint8_t> decoded = Decode(packet.data);
    const std::string_view peerName(reinterpret_cast<const char*>(decoded.data()), decoded.size());
    const std::optional<std::string> name = SafeReceivedName(peerName);
    fileName_.clear();
    skipping_ = false;
    filePos_ = 0;
    bytesRemaining_ = bytesTransferred_ = fileSize_ = 0;
    totalErrors_ = 0;
    // A file that cannot be taken is passed over alone: its packets are answered as usual and its data dropped. An
    // answer of "X" would ask the sender to stop the file, but a sender may keep that request and send every later
    // file of the batch empty.
    const auto skip = [&](std::string shown, std::uint16_t reason) {
        CommStatus() = Status::Ok;
        skipping_ = true;
        Skipped(std::move(shown), reason);
        return true;
    };
    if (!name) return skip(host::ToProgramName(peerName), Status::UnsafeName);
    SetFileName(*name);
    Event(TransferEvent::ReceiveStarting);
    if (!Accept()) return skip(GetFileName(), Status::FileRefused);
    CommTimerStart(transferTimer_, kTicksPerDay);
    PrepareWriting();
    const std::uint16_t why = CommStatus();
    // These reasons concern this one file, so the batch goes on without it. Anything else, such as
    // an error of the disk, would meet the next file as well and ends the transfer.
    if (why == Status::FileExists || why == ErrorCode(host::DosError::NameTooLong) ||
        why == ErrorCode(host::DosError::InvalidName))
        return skip(GetFileName(), why);
    if (why != Status::Ok) {
        SendError(kFileError);
        Fail(why);
        return false;
    }
    // Set only once the file is open for writing. It tells the failure path that there is a file
    // to close and report, so a skipped file leaves it unset.
    inFile_ = true;
    return true;
}

// Does one step of the receiving: reads at most one packet and answers it. expected_ is the number
// wanted next, and it moves on only after the packet has been dealt with.
StepResult TKermitProtocol::ReceiveStep() {
    if (state_ < KState::Fail && CheckUserAbort()) Fail(Status::TransferCancelled);
    PeriodicStatus();
    const PacketRead read = state_ < KState::Fail ? ReadPacket() : PacketRead::Incomplete;
    // The number before the expected one means that our last answer was lost and the sender
    // repeated itself. Such a packet is acknowledged again but not used twice.
    const bool again = read == PacketRead::Complete && received_.seq == Previous(expected_);
    if (read == PacketRead::Bad || read == PacketRead::TimedOut) {
        if (CountRetry()) {
            Fail(Status::TimedOut);
        } else if (state_ != KState::RxWaitInit) {
            SendNak(expected_);
        }
        CommTimerStart(packetTimer_, responseTimeout_);
    } else if (read == PacketRead::Complete && received_.type == 'E') {
        Fail(Status::ReceiverCancelled);
    } else if (read == PacketRead::Complete) {
        switch (state_) {
            case KState::RxWaitInit:
                if (received_.type == 'S') {
                    ProcessParams(received_.data, true);
                    // The answer has to go out before negotiated_ is set, as it still carries the
                    // single-character check. The sender changes over only after reading it.
                    SendAck(received_.seq, InitField());
                    negotiated_ = true;
                    expected_ = Next(received_.seq);
                    blockRetries_ = 0;
                    state_ = KState::RxWaitFile;
                }
                break;
            case KState::RxWaitFile:
                if (received_.type == 'S') {
                    // Our answer to the Send-Init was lost.
                    negotiated_ = false;
                    SendAck(received_.seq, InitField());
                    negotiated_ = true;
                } else if (again) {
                    SendAck(received_.seq);
                    if (CountRetry()) {
                        SendError(kSyncFailed);
                        Fail(Status::TooManyErrors);
                    }
                } else if (received_.seq != expected_) {
                    SendNak(expected_);
                } else if (received_.type == 'F') {
                    if (OpenReceivedFile(received_)) {
                        SendAck(received_.seq);
                        expected_ = Next(expected_);
                        blockRetries_ = 0;
                        state_ = KState::RxWaitData;
                    }
                } else if (received_.type == 'X') {
                    if (options_ & ProtocolOption::KermitShowX)
                        shownText_.append(received_.data.begin(), received_.data.end());
                    SendAck(received_.seq);
                    expected_ = Next(expected_);
                } else if (received_.type == 'B') {
                    SendAck(received_.seq);
                    // The last acknowledgement must have left before the port is given up, or the
                    // sender would repeat its break to nobody.
                    port_.WaitOutputEmpty(18);
                    state_ = KState::Done;
                } else {
                    SendError(kSyncFailed);
                    Fail(Status::UnexpectedChar);
                }
                break;
            case KState::RxWaitData:
                // The header counts here as well: its acknowledgement may be lost just after the
                // state has moved on to the data.
                if (again && (received_.type == 'D' || received_.type == 'F')) {
                    SendAck(received_.seq);
                    if (CountRetry()) {
                        SendError(kSyncFailed);
                        Fail(Status::TooManyErrors);
                    }
                } else if (received_.seq != expected_) {
                    SendNak(expected_);
                } else if (received_.type == 'D' && skipping_) {
                    SendAck(received_.seq);
                    expected_ = Next(expected_);
                    blockRetries_ = 0;
                } else if (received_.type == 'D') {
                    const std::vector<std::uint8_t> bytes = Decode(received_.data);
                    // WriteBlock returns true on failure. The status is saved before the error
                    // packet is sent, because sending may change it.
                    if (!bytes.empty() && WriteBlock(bytes)) {
                        const std::uint16_t why = CommStatus();
                        SendError(kFileError);
                        Fail(why);
                        break;
                    }
                    filePos_ += static_cast<std::int64_t>(bytes.size());
                    bytesTransferred_ += static_cast<std::int64_t>(bytes.size());
                    elapsedTicks_ = CommTimerElapsed(transferTimer_);
                    statusDue_ = statusDue_ || CommTimerExpired(statusTimer_);
                    // Acknowledged only after the data is written; from then on the sender will
                    // not offer it again.
                    SendAck(received_.seq);
                    expected_ = Next(expected_);
                    blockRetries_ = 0;
                } else if (received_.type == 'Z') {
                    const bool discard = !received_.data.empty() && received_.data[0] == 'D';
                    if (discard && received_.data.size() > 1) {
                        Fail(Status::TransferCancelled);
                        break;
                    }
                    CommStatus() = Status::Ok;
                    // The file is finished before the acknowledgement, so that an error in closing
                    // it can still be told to the sender. A 'D' in the packet means that what came
                    // must not be kept.
                    FinishWriting(!discard);
                    inFile_ = false;
                    // A skipped file has been reported already and gets no second event; only the
                    // numbering and the state go on as usual.
                    if (skipping_) {
                        skipping_ = false;
                        SendAck(received_.seq);
                        expected_ = Next(expected_);
                        blockRetries_ = 0;
                        state_ = KState::RxWaitFile;
                        break;
                    }
                    if (!discard && CommStatus() != Status::Ok) {
                        const std::uint16_t why = CommStatus();
                        SendError(kFileError);
                        Fail(why);
                        break;
                    }
                    Event(discard ? TransferEvent::ReceiveFailed : TransferEvent::Received);
                    SendAck(received_.seq);
                    expected_ = Next(expected_);
                    blockRetries_ = 0;
                    state_ = KState::RxWaitFile;
                }
                break;
            default: break;
        }
    }
    if (state_ == KState::Fail) {
        // A file that is still open is finished as not kept. The reason is held aside meanwhile,
        // because it is what must be reported and not the outcome of this cleaning up.
        if (inFile_) {
            const std::uint16_t kept = failure_;
            FinishWriting(false);
            failure_ = kept;
            inFile_ = false;
            CommStatus() = failure_;
            Event(TransferEvent::ReceiveFailed);
        }
        state_ = KState::Done;
    }
    if (state_ == KState::Done) {
        CommStatus() = failure_;
        EndStatus();
        port_.Rec()->StripClass = false;
        CommStatus() = failure_;
    }
    return Result();
}

// Tells the caller whether another step can do something at once or must wait for the line. States
// that wait for a packet are Idle, and those with something to send or prepare are Continue.
StepResult TKermitProtocol::Result() const {
    if (state_ == KState::Done) return StepResult::Finished;
    switch (state_) {
        case KState::TxSendInit:
        case KState::TxNextFile:
        case KState::TxSendFile:
        case KState::TxEncode:
        case KState::TxSendEof:
        case KState::TxSendBreak: return StepResult::Continue;
        // A packet that is ready goes out at once; only a full output waits for the line.
        case KState::TxSendData: return waitingForRoom_ ? StepResult::Idle : StepResult::Continue;
        default: return StepResult::Idle;
    }
}

}  // namespace comm
