#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The UUE alphabet, its lines and the sums that the sections carry.

namespace fileops {

inline constexpr std::size_t kUuLineBytes = 45;

// A 6-bit value as its character: 0 is the grave accent, the rest 21h to 5Fh.
constexpr char UuChar(unsigned value) { return (value & 0x3F) == 0 ? '`' : static_cast<char>(0x20 + (value & 0x3F)); }
constexpr unsigned UuValue(char c) { return (static_cast<unsigned>(static_cast<unsigned char>(c)) - 0x20) & 0x3F; }

// At most 45 bytes as a line: the length, the groups, and with `check` the sum of the groups' values.
std::string EncodeUuLine(std::span<const std::uint8_t> bytes, bool check);
// The bytes of a data line; none when it is no data line: a character outside the alphabet, or too few groups for
// its length. Characters after the groups (a check, blanks that a mailer added) are ignored.
std::optional<std::vector<std::uint8_t>> DecodeUuLine(std::string_view line);

// The BSD checksum of "sum -r".
class BsdSum {
public:
    void Add(std::span<const std::uint8_t> bytes);
    void Add(std::string_view text);
    std::uint16_t Value() const { return sum_; }

private:
    std::uint16_t sum_ = 0;
};

// The 64-bit sum of the sections' "crc64" lines.
class UuCrc64 {
public:
    void Add(std::span<const std::uint8_t> bytes);
    void Add(std::string_view text);
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0x7C616DF97A8B3989;
    std::uint16_t position_ = 0;
};

}  // namespace fileops
