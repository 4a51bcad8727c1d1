#include "loader/screen/output_parser.h"

#include <algorithm>
#include <bit>

namespace loader {
namespace {

constexpr char kBell = 0x07;
constexpr char kCancel = 0x18;
constexpr char kEscape = 0x1B;
constexpr char kDelete = 0x7F;
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kLargestParameter = 9999;
// They introduce titles, clipboard data, pictures and the like, which end with ESC \ or the bell.
constexpr std::string_view kStringIntroducers = "]PX^_k";

bool IsIntermediate(char byte) { return byte >= ' ' && byte <= '/'; }

}  // namespace

void OutputParser::Feed(std::string_view bytes, Listener& listener) {
    for (const char byte : bytes) {
        const bool isControl = static_cast<unsigned char>(byte) < ' ';
        if (byte == kEscape) {
            state_ = State::Escape;
        } else if (byte == kCancel || (byte == kBell && state_ == State::String)) {
            state_ = State::Text;
        } else if (state_ == State::String || byte == kDelete) {
            continue;
        } else if (isControl) {
            listener.OnControl(byte);
        } else if (state_ == State::Text) {
            TakeText(static_cast<unsigned char>(byte), listener);
        } else if (state_ == State::Sequence) {
            TakeSequence(byte, listener);
        } else {
            TakeEscape(byte, listener);
        }
    }
}

void OutputParser::TakeText(unsigned char byte, Listener& listener) {
    const int leadingOnes = std::countl_one(byte);
    if (leadingOnes == 1 && bytesWanted_ > 0) {
        character_ = character_ << 6 | (byte & 0x3F);
        if (--bytesWanted_ == 0) listener.OnCharacter(character_);
        return;
    }
    if (bytesWanted_ > 0) listener.OnCharacter(kReplacement);
    bytesWanted_ = 0;

    if (leadingOnes >= 2 && leadingOnes <= 4) {
        bytesWanted_ = leadingOnes - 1;
        character_ = byte & (0x7Fu >> leadingOnes);
    } else {
        listener.OnCharacter(leadingOnes == 0 ? char32_t{byte} : kReplacement);
    }
}

void OutputParser::TakeEscape(char byte, Listener& listener) {
    if (IsIntermediate(byte)) {
        state_ = State::EscapeTail;
    } else if (state_ == State::EscapeTail) {
        state_ = State::Text;
    } else if (byte == '[') {
        state_ = State::Sequence;
        sequence_ = {};
    } else if (kStringIntroducers.find(byte) != std::string_view::npos) {
        state_ = State::String;
    } else {
        state_ = State::Text;
        listener.OnEscape(byte);
    }
}

void OutputParser::TakeSequence(char byte, Listener& listener) {
    if (byte >= '0' && byte <= '9') {
        int& parameter = sequence_.parameters[sequence_.count - 1];
        parameter = std::min(parameter * 10 + (byte - '0'), kLargestParameter);
    } else if (byte == ';' || byte == ':') {
        sequence_.count = std::min(sequence_.count + 1, ControlSequence::kMaxParameters);
    } else if (IsIntermediate(byte) || (byte >= '<' && byte <= '?')) {
        sequence_.prefix = byte;
    } else {
        sequence_.final = byte;
        state_ = State::Text;
        listener.OnSequence(sequence_);
    }
}

}  // namespace loader
