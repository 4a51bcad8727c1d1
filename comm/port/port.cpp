/*
 * Builds string and block transfers on the driver's virtual operations, and for buffered ports
 * copies blocks straight into and out of the record's rings. Each transfer first sets the shared
 * CommStatus to Ok, then leaves its outcome there, so a caller must look at it before the next
 * operation. Unless partial transfers are allowed, a request that cannot be met whole is refused
 * before any byte moves. Ring copies run under InterruptsOff, because the service step changes the
 * same positions and counts.
 */
#include "comm/port/port.h"

#include <algorithm>
#include <cstring>

#include "comm/port/interrupts.h"
#include "host/clock.h"

namespace comm {
namespace {

constexpr std::uint16_t kStringMax = 255;

bool Has(std::uint16_t flags, std::uint16_t bit) { return (flags & bit) != 0; }

}  // namespace

// One status serves all ports, so work on a second port overwrites what the first one left.
std::uint16_t& CommStatus() {
    static std::uint16_t status = 0;
    return status;
}

TCharSet FoldTerminatorCase(const TCharSet& set) {
    TCharSet folded = set;
    // Upper and lower case lie 32 apart, so 'A' (65) adds 'a' (97). The range also takes in the
    // neighbours of the letters: '[' (91) adds '{' (123).
    for (unsigned c = 64; c <= 96; ++c)
        if (InCharSet(folded, static_cast<std::uint8_t>(c))) AddToCharSet(folded, static_cast<std::uint8_t>(c + 32));
    for (unsigned c = 96; c <= 128; ++c)
        if (InCharSet(folded, static_cast<std::uint8_t>(c))) AddToCharSet(folded, static_cast<std::uint8_t>(c - 32));
    return folded;
}

// True when a read could finish from the ring alone, either by count or because a terminator is
// waiting. Nothing is removed, and a count of 0 leaves only the terminators to decide.
bool TPort::BlockAvailable(std::uint16_t count, const TCharSet& set) {
    if (!rec_->Buffered) {
        GotError(Status::NeedsBuffered);
        return false;
    }
    const std::uint16_t used = InBufUsed();
    if (count != 0 && used >= count) return true;
    if (EmptyCharSet(set)) return false;
    const TCharSet folded = Has(rec_->Flags, PortFlag::FoldCase) ? FoldTerminatorCase(set) : set;
    // PeekChar counts from 1, the oldest byte in the ring.
    for (std::uint16_t i = 1; i <= used; ++i) {
        std::uint8_t c = 0;
        PeekChar(c, i);
        if (InCharSet(folded, c)) return true;
    }
    return false;
}

// Gives the number of bytes up to and including the first terminator. With none it gives all that
// is waiting, so the caller must look at the last byte to tell the two apart. The set has to be
// folded beforehand.
std::uint16_t TPort::FindTerminator(const TCharSet& set) {
    const std::uint16_t used = InBufUsed();
    for (std::uint16_t i = 1; i <= used; ++i) {
        std::uint8_t c = 0;
        PeekChar(c, i);
        if (InCharSet(set, c)) return i;
    }
    return used;
}

void TPort::ReadUntil(std::string& s, std::uint8_t maxLen, const TCharSet& terminators) {
    CommStatus() = Status::Ok;
    s.clear();
    const bool withSet = !EmptyCharSet(terminators);
    // A length of 0 means no limit, so without terminators nothing would say where to stop.
    if (maxLen == 0 && !withSet) {
        GotError(Status::BadArgument);
        return;
    }
    const TCharSet set =
        withSet && Has(rec_->Flags, PortFlag::FoldCase) ? FoldTerminatorCase(terminators) : terminators;
    // Refusing here leaves the ring untouched, and the caller can ask again once more has come in.
    if (!Has(rec_->Flags, PortFlag::PartialReads) && rec_->Buffered && !BlockAvailable(maxLen, set)) {
        GotError(Status::BufferEmpty + Status::Reported);
        return;
    }
    for (unsigned i = 1;; ++i) {
        if (!CharReady()) {
            // What has been read so far stays in `s`, and those bytes are gone from the port.
            GotError(Status::StringIncomplete + Status::Reported);
            return;
        }
        std::uint8_t b = 0;
        GetChar(b);
        if (CommStatus() != Status::Ok) return;
        s.push_back(static_cast<char>(b));
        const bool terminated = withSet && InCharSet(set, b);
        if (terminated || (maxLen != 0 && i >= maxLen)) {
            if (terminated && !Has(rec_->Flags, PortFlag::KeepTerminator)) s.pop_back();
            return;
        }
        // Only reached with no length given: a maxLen of 255 has already ended the read normally
        // at this byte.
        if (i == kStringMax) {
            GotError(Status::StringTooLong + Status::Reported);
            return;
        }
    }
}

void TPort::ReadUntilEx(std::span<std::uint8_t> block, std::uint16_t count, std::uint16_t& got,
                        const TCharSet& terminators) {
    CommStatus() = Status::Ok;
    const bool withSet = !EmptyCharSet(terminators);
    if (count == 0 && !withSet) {
        GotError(Status::BadArgument);
        return;
    }
    const TCharSet set =
        withSet && Has(rec_->Flags, PortFlag::FoldCase) ? FoldTerminatorCase(terminators) : terminators;
    if (!Has(rec_->Flags, PortFlag::PartialReads) && rec_->Buffered && !BlockAvailable(count, set)) {
        GotError(Status::BufferEmpty + Status::Reported);
        return;
    }
    // A block can hold no more than the room given, whatever the count says.
    const std::size_t limit = count != 0 ? std::min<std::size_t>(count, block.size()) : block.size();
    std::uint16_t i = 0;
    for (;;) {
        if (i >= limit) break;
        if (!CharReady()) {
            GotError(i > 0 ? Status::ShortBlock : Status::BufferEmpty + Status::Reported);
            got = i;
            return;
        }
        std::uint8_t b = 0;
        GetChar(b);
        // The failed byte is not stored, so `got` counts good bytes only.
        if (CommStatus() != Status::Ok) {
            got = i;
            return;
        }
        block[i++] = b;
        if (withSet && InCharSet(set, b)) {
            // The terminator is consumed and lies in the block either way; without KeepTerminator
            // it is just left out of the count.
            got = Has(rec_->Flags, PortFlag::KeepTerminator) ? i : static_cast<std::uint16_t>(i - 1);
            return;
        }
    }
    got = i;
}

void TPort::ReadBlock(std::span<std::uint8_t> block, std::uint16_t count, std::uint16_t& got,
                      const TCharSet& terminators) {
    CommStatus() = Status::Ok;
    const bool withSet = !EmptyCharSet(terminators);
    if (count == 0 && !withSet) {
        GotError(Status::BadArgument);
        got = 0;
        return;
    }
    const TCharSet set =
        withSet && Has(rec_->Flags, PortFlag::FoldCase) ? FoldTerminatorCase(terminators) : terminators;
    // Without a ring there is nothing to copy from, so the read goes byte by byte; the unfolded
    // set is passed on because ReadUntilEx folds it itself.
    if (!rec_->Buffered) {
        ReadUntilEx(block, count, got, terminators);
        return;
    }
    if (!Has(rec_->Flags, PortFlag::PartialReads) && !BlockAvailable(count, set)) {
        GotError(Status::BufferEmpty + Status::Reported);
        return;
    }
    std::uint16_t n = InBufUsed();
    if (count != 0) n = std::min(n, count);
    n = static_cast<std::uint16_t>(std::min<std::size_t>(n, block.size()));
    if (n == 0) {
        GotError(Status::BufferEmpty + Status::Reported);
        got = 0;
        return;
    }
    // Judged before the terminator search, so a block cut short by that search alone is not
    // reported as short. A count of 0 never is.
    if (n < count) GotError(Status::ShortBlock);
    // Kept because the driver calls that follow may change the status, and a short block must
    // still be known at the end.
    const std::uint16_t saved = CommStatus();
    bool endsOnTerminator = false;
    if (withSet) {
        const std::uint16_t p = FindTerminator(set);
        // With "AB", CR, "CD" waiting and a count of 4, p is 3 and n drops from 4 to 3. A
        // terminator beyond n changes nothing, and the look at byte n then finds none.
        if (p < n) n = p;
        std::uint8_t last = 0;
        PeekChar(last, n);
        endsOnTerminator = InCharSet(set, last);
    }
    {
        InterruptsOff off;
        TPortRec& r = *rec_;
        // The data may wrap round the end of the ring. With a size of 1024, a tail of 1000 and n =
        // 50, 24 bytes come from the end and 26 from the start, and the tail becomes 26.
        const std::size_t first = std::min<std::size_t>(n, r.InBuff.size() - r.InTail);
        std::memcpy(block.data(), r.InBuff.data() + r.InTail, first);
        std::memcpy(block.data() + first, r.InBuff.data(), n - first);
        r.InTail = (r.InTail + n) % r.InBuff.size();
        r.InBuffCount = static_cast<std::uint16_t>(r.InBuffCount - n);
    }
    got = endsOnTerminator && !Has(rec_->Flags, PortFlag::KeepTerminator) ? static_cast<std::uint16_t>(n - 1) : n;
    CommStatus() = saved;
    ResumeFlowAfterRead();
    // Reported only now, when the bytes are delivered and `got` is set; codes from Reported upward
    // already carry the mark.
    if (CommStatus() != Status::Ok && CommStatus() < Status::Reported) GotError(CommStatus() + Status::Reported);
}

// ReadBlock empties the ring without GetChar, so it has to release a sender that was held while
// the ring was full.
void TPort::ResumeFlowAfterRead() {
    TPortRec& r = *rec_;
    if (r.HWRxLines != 0 && r.HWRxHeld && r.InBuffCount < r.HWResumeLevel) {
        // Flips just the lines used for flow control, which suits either polarity: with
        // ModemControl 1 and HWRxLines 2 the result is 3, both DTR and RTS on.
        const std::uint8_t lines = r.ModemControl ^ r.HWRxLines;
        SetModemControl(lines & 1, lines & 2);
        r.HWRxHeld = false;
    }
    if (r.SWFlowOptions != 0 && r.SWRxHeld && r.InBuffCount < r.SWResumeLevel) {
        r.SWRxHeld = false;
        // The outcome of sending XON must not replace that of the read.
        const std::uint16_t saved = CommStatus();
        PutChar(r.XonChar);
        CommStatus() = saved;
    }
}

void TPort::PutString(std::string_view s) {
    CommStatus() = Status::Ok;
    if (!Has(rec_->Flags, PortFlag::PartialWrites) && OutBufFree() < s.size()) {
        GotError(Status::BufferFull + Status::Reported);
        return;
    }
    for (char c : s) {
        PutChar(static_cast<std::uint8_t>(c));
        // Stops at the first failure; the characters before it have already been handed over.
        if (CommStatus() != Status::Ok) return;
    }
}

void TPort::PutBlock(std::span<const std::uint8_t> block, std::uint16_t& sent) {
    CommStatus() = Status::Ok;
    sent = 0;
    if (block.empty()) {
        GotError(Status::BadArgument);
        return;
    }
    if (!Has(rec_->Flags, PortFlag::PartialWrites) && OutBufFree() < block.size()) {
        GotError(Status::BufferFull + Status::Reported);
        return;
    }
    for (std::uint8_t b : block) {
        PutChar(b);
        if (CommStatus() != Status::Ok) return;
        // Counted after the check, so `sent` is right even when a later byte fails.
        ++sent;
    }
}

void TPort::WriteBlock(std::span<const std::uint8_t> block, std::uint16_t& sent) {
    CommStatus() = Status::Ok;
    sent = 0;
    if (block.empty()) {
        GotError(Status::BadArgument);
        return;
    }
    if (!rec_->Buffered) {
        PutBlock(block, sent);
        return;
    }
    const std::uint16_t free = OutBufFree();
    if (free < block.size() && !Has(rec_->Flags, PortFlag::PartialWrites)) {
        GotError(Status::BufferFull + Status::Reported);
        return;
    }
    // With PartialWrites this may be less than the block, even 0, and no error is raised for the
    // rest: the caller has to compare `sent` with the size.
    const std::size_t n = std::min<std::size_t>(block.size(), free);
    // Held to the end of the function, so the copy, the new count and StartTransmit form one step
    // for the service routine.
    InterruptsOff off;
    TPortRec& r = *rec_;
    const std::size_t first = std::min(n, r.OutBuff.size() - r.OutHead);
    std::memcpy(r.OutBuff.data() + r.OutHead, block.data(), first);
    std::memcpy(r.OutBuff.data(), block.data() + first, n - first);
    r.OutBuffCount = static_cast<std::uint16_t>(r.OutBuffCount + n);
    r.OutHead = (r.OutHead + n) % r.OutBuff.size();
    StartTransmit();
    sent = static_cast<std::uint16_t>(n);
}

// The four queries ask the driver instead of reading the record, as a driver may keep its buffers
// elsewhere.
std::uint16_t TPort::InBufUsed() {
    std::uint16_t inFree, outFree, inUsed, outUsed;
    GetBufferInfo(inFree, outFree, inUsed, outUsed);
    return inUsed;
}

std::uint16_t TPort::OutBufUsed() {
    std::uint16_t inFree, outFree, inUsed, outUsed;
    GetBufferInfo(inFree, outFree, inUsed, outUsed);
    return outUsed;
}

std::uint16_t TPort::InBufFree() {
    std::uint16_t inFree, outFree, inUsed, outUsed;
    GetBufferInfo(inFree, outFree, inUsed, outUsed);
    return inFree;
}

std::uint16_t TPort::OutBufFree() {
    std::uint16_t inFree, outFree, inUsed, outUsed;
    GetBufferInfo(inFree, outFree, inUsed, outUsed);
    return outFree;
}

void TPort::WaitOutputEmpty(std::uint16_t ticks) {
    CommStatus() = Status::Ok;
    TCommTimer timer;
    CommTimerStart(timer, ticks);
    // The buffer is checked before the timer, so output that has drained is no time-out even if
    // the time is up. Each pass services the ports, and sleeps only when nothing moved.
    while (CommStatus() == Status::Ok && OutBufUsed() != 0 && !TimedOutOrAborted(timer))
        if (!ServicePorts()) host::TheClock().Sleep(host::kMillisecond);
    // TimedOutOrAborted sets the plain code without calling GotError, so the report is made here;
    // the remainder strips a mark that may already be there.
    const std::uint16_t base = CommStatus() % Status::Reported;
    if (base == Status::TimedOut || base == Status::UserAbort) GotError(base + Status::Reported);
}

// Returns the status as just read, while the record keeps only the bits in `keepMask`: F0h drops
// the four change bits and leaves the line levels.
std::uint8_t TPort::UpdateModemStatus(std::uint8_t keepMask) {
    std::uint8_t status;
    {
        InterruptsOff off;
        status = rec_->ModemStatus = GetModemStatus();
    }
    InterruptsOff off;
    rec_->ModemStatus &= keepMask;
    return status;
}

std::uint8_t TPort::UpdateLineStatus() {
    const std::uint8_t status = rec_->LineStatus = GetLineStatus();
    InterruptsOff off;
    // Clears the overrun, parity, framing and break bits in the record; the caller still gets them
    // in the returned value.
    rec_->LineStatus &= static_cast<std::uint8_t>(~0x1E);
    return status;
}

bool TPort::TimedOutOrAborted(const TCommTimer& timer) {
    // The time-out is tested first, so it wins when both apply, and the abort function is then not
    // called.
    if (CommTimerExpired(timer)) {
        CommStatus() = Status::TimedOut;
        return true;
    }
    if (CheckAbort()) {
        CommStatus() = Status::UserAbort;
        return true;
    }
    return false;
}

}  // namespace comm
