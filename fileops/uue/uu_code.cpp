/*
 * Converts between bytes and UUE text lines, and adds up two running sums over bytes or text. A
 * line is a length character followed by four characters for each three bytes; the encoder pads a
 * short last group with zeros, and the decoder cuts the padding off again. The sums take their
 * input in pieces of any size, since the state carries over from one Add to the next.
 */
#include "fileops/uue/uu_code.h"

#include <bit>

namespace fileops {
namespace {

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string EncodeUuLine(std::span<const std::uint8_t> bytes, bool check) {
    std::string line(1, UuChar(static_cast<unsigned>(bytes.size())));
    unsigned sum = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const unsigned a = bytes[at];
        const unsigned b = at + 1 < bytes.size() ? bytes[at + 1] : 0;
        const unsigned c = at + 2 < bytes.size() ? bytes[at + 2] : 0;
        for (const unsigned value : {a >> 2, ((a << 4) | (b >> 4)) & 0x3F, ((b << 2) | (c >> 6)) & 0x3F, c & 0x3F}) {
            line += UuChar(value);
            sum += value;
        }
    }
    if (check) line += UuChar(sum);
    return line;
}

std::optional<std::vector<std::uint8_t>> DecodeUuLine(std::string_view line) {
    if (line.empty() || line[0] < 0x20 || line[0] > 0x60) return std::nullopt;
    const std::size_t length = UuValue(line[0]);
    // Rounded up to whole groups: a length of 4 needs (4 + 2) / 3 * 4 = 8 characters.
    const std::size_t characters = (length + 2) / 3 * 4;
    if (line.size() < 1 + characters) return std::nullopt;
    for (std::size_t at = 1; at <= characters; ++at) {
        if (line[at] < 0x20 || line[at] > 0x60) return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(length + 2);
    for (std::size_t at = 1; at <= characters; at += 4) {
        const unsigned a = UuValue(line[at]), b = UuValue(line[at + 1]), c = UuValue(line[at + 2]),
                       d = UuValue(line[at + 3]);
        bytes.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
        bytes.push_back(static_cast<std::uint8_t>((b << 4) | (c >> 2)));
        bytes.push_back(static_cast<std::uint8_t>((c << 6) | d));
    }
    // Groups yield multiples of three, so a length of 4 has given 6 bytes here, the last 2 of them
    // padding.
    bytes.resize(length);
    return bytes;
}

void BsdSum::Add(std::span<const std::uint8_t> bytes) {
    // The rotation stays within 16 bits, so a sum of 1 becomes 8000h before the byte is added; the
    // cast drops the carry.
    for (const std::uint8_t byte : bytes) sum_ = static_cast<std::uint16_t>(std::rotr(sum_, 1) + byte);
}

void BsdSum::Add(std::string_view text) { Add(BytesOf(text)); }

void UuCrc64::Add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        value_ = std::rotl(value_ + byte, 1);
        value_ = std::rotl(value_ + (position_ & 0xFF), 1);
        ++position_;
    }
}

void UuCrc64::Add(std::string_view text) { Add(BytesOf(text)); }

}  // namespace fileops
