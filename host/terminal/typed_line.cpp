/*
 * Turns raw terminal bytes into a line of text plus the echo that the caller has to write out. The
 * state between calls lets an escape sequence arrive split over several reads and still be dropped
 * whole. Enter sets the done flag, but the text stays readable.
 */
#include "host/terminal/typed_line.h"

namespace host {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kBackspace = '\x08';
constexpr char kDelete = '\x7F';
constexpr char kEraseLine = '\x15';  // Ctrl+U
constexpr char kSpace = ' ';
constexpr unsigned char kFirstFinal = 0x40;
constexpr unsigned char kLastFinal = 0x7E;
constexpr unsigned char kUtf8Marks = 0xC0;
constexpr unsigned char kUtf8Continuation = 0x80;

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & kUtf8Marks) == kUtf8Continuation; }

}  // namespace

std::string TypedLine::Feed(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    switch (sequence_) {
        case Sequence::Escape:
            sequence_ = byte == '[' ? Sequence::Csi : byte == 'O' ? Sequence::Ss3 : Sequence::None;
            return {};
        case Sequence::Csi:
            // Parameter bytes lie below 0x40, so ESC [ 1 ; 5 C is swallowed up to and including
            // the C.
            if (code >= kFirstFinal && code <= kLastFinal) sequence_ = Sequence::None;
            return {};
        case Sequence::Ss3: sequence_ = Sequence::None; return {};
        case Sequence::None: break;
    }
    if (byte == '\r' || byte == '\n') {
        done_ = true;
        return "\r\n";
    }
    if (byte == kEscape) {
        sequence_ = Sequence::Escape;
        return {};
    }
    if (byte == kBackspace || byte == kDelete) return TakeBack();
    if (byte == kEraseLine) {
        std::string echo;
        while (!text_.empty()) echo += TakeBack();
        return echo;
    }
    if (code < static_cast<unsigned char>(kSpace)) return {};
    text_ += byte;
    return std::string(1, byte);
}

std::string TypedLine::TakeBack() {
    // One character may be several bytes but is taken as one column: for D0 96 the loop drops 96,
    // then the lead byte D0 goes, and one blank overwrites the letter. The size check in the loop
    // leaves a byte for the last pop.
    if (text_.empty()) return {};
    while (text_.size() > 1 && IsContinuation(text_.back())) text_.pop_back();
    text_.pop_back();
    return "\b \b";
}

}  // namespace host
