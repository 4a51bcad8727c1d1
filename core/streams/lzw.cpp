#include "core/streams/lzw.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

namespace core {
namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstTableCode = 258;
constexpr unsigned kMaxWidth = 12;

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<unsigned> Read(unsigned width) {
        for (; count_ < width; count_ += 8) {
            if (bytes_.empty()) return std::nullopt;
            bits_ |= unsigned{bytes_.front()} << count_;
            bytes_ = bytes_.subspan(1);
        }
        const unsigned value = bits_ & ((1U << width) - 1);
        bits_ >>= width;
        count_ -= width;
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    unsigned bits_ = 0;
    unsigned count_ = 0;
};

// Every table entry is some earlier code's bytes and the byte that came after them, so the table needs only to know
// where in the output that was.
class Decoder {
public:
    explicit Decoder(std::span<std::uint8_t> output) : output_(output) {}

    unsigned CodeWidth() const {
        return std::min<unsigned>(std::bit_width(kFirstTableCode + table_.size()), kMaxWidth);
    }
    bool IsFull() const { return length_ == output_.size(); }

    void Clear() {
        table_.clear();
        previous_.reset();
        cleared_ = true;
    }

    bool Decode(unsigned code) {
        DefineNextEntry();
        const std::size_t start = length_;
        if (!(code < kClearCode ? Append(static_cast<std::uint8_t>(code)) : AppendEntry(code - kFirstTableCode))) {
            return false;
        }
        previous_ = Run{start, length_ - start};
        return true;
    }

private:
    struct Run {
        std::size_t start;
        std::size_t length;
        bool afterZero = false;  // a zero byte comes first
    };

    // The entry ends with the first byte of the code in hand, which may well be this very entry.
    void DefineNextEntry() {
        if (previous_) {
            table_.push_back({previous_->start, previous_->length + 1});
        } else if (!cleared_) {
            // A block that does not begin by clearing starts as if a zero byte came before it, so its first entry is
            // that byte and the first byte of the code in hand.
            table_.push_back({length_, 1, true});
        }
    }

    bool Append(std::uint8_t byte) {
        if (IsFull()) return false;
        output_[length_++] = byte;
        return true;
    }

    bool AppendEntry(std::size_t index) {
        if (index >= table_.size()) return false;
        const Run run = table_[index];
        if (run.afterZero && !Append(0)) return false;
        for (std::size_t i = 0; i < run.length; ++i) {
            if (IsFull() || !Append(output_[run.start + i])) return false;
        }
        return true;
    }

    std::span<std::uint8_t> output_;
    std::size_t length_ = 0;
    std::vector<Run> table_;
    std::optional<Run> previous_;
    bool cleared_ = false;
};

}  // namespace

bool DecodeLzw(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    BitReader reader(input);
    Decoder decoder(output);
    while (const std::optional<unsigned> code = reader.Read(decoder.CodeWidth())) {
        if (*code == kEndCode) return decoder.IsFull();
        if (*code == kClearCode) {
            decoder.Clear();
        } else if (!decoder.Decode(*code)) {
            return false;
        }
    }
    return false;
}

}  // namespace core
