/*
 * Keeps a number as a double that has already been rounded to what six bytes can hold, so that
 * calculating with it, comparing it and storing it agree. Rounding happens on construction, and
 * Store can then split the value into exponent and mantissa without loss.
 */
#include "desk/sheet/real6.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace desk {
namespace {

constexpr int kPrecision = 40;  // bits, the leading 1 among them
constexpr int kBias = 128;      // for a fraction from 0.5 up to 1, as frexp gives it
constexpr int kMaxDigits = 13;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << (kPrecision - 1);  // the sign takes the place of the leading 1
constexpr int kLowBits = 32;

}  // namespace

// An infinite value and NaN both give false.
bool Real6::Holds(long double value) { return std::fabs(value) <= kLargest + std::ldexp(kLargest, 1 - kPrecision); }

Real6::Real6(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(std::clamp(value, -kLargest, kLargest), &exponent);
    // Exponent byte 0 is reserved for the value 0, so a number that would need it or less becomes
    // 0. At the other end, `kLargest` lies below 2 to the power of 127, which keeps the byte
    // within 255.
    if (fraction == 0 || exponent + kBias < 1) return;
    // The fraction is scaled to a 40-bit integer, rounded and scaled back. For 0.1 it is 0.8 with
    // exponent -3: 879609302220.8 becomes 879609302221.
    value_ = static_cast<double>(std::ldexp(std::nearbyint(std::ldexp(fraction, kPrecision)), exponent - kPrecision));
}

Real6::Real6(core::TStream& stream) {
    const int exponent = stream.Read<std::uint8_t>();
    std::uint64_t bits = stream.Read<std::uint32_t>();
    bits |= std::uint64_t{stream.Read<std::uint8_t>()} << kLowBits;
    // Tested only after all six bytes are read, so the stream stands behind the number even when
    // it is 0.
    if (exponent == 0) return;
    const double magnitude = std::ldexp(static_cast<double>(bits | kTopBit), exponent - kBias - kPrecision);
    value_ = bits & kTopBit ? -magnitude : magnitude;
}

void Real6::Store(core::TStream& stream) const {
    int exponent = 0;
    auto bits = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(value_), &exponent), kPrecision));
    // The leading 1 is already in the sign's place, so a negative number just keeps it. 1 is
    // stored as exponent 129 and five zero bytes; for -1 the last byte is 128.
    if (value_ > 0) bits &= ~kTopBit;
    stream.Write<std::uint8_t>(value_ == 0 ? 0 : exponent + kBias);
    stream.Write<std::uint32_t>(static_cast<std::uint32_t>(bits));
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(bits >> kLowBits));
}

double Real6::Decimal() const {
    for (int decimals = 0; decimals < kMaxDigits; ++decimals) {
        std::array<char, 32> text;
        char* const first = text.data();
        const char* last =
            std::to_chars(first, first + text.size(), value_, std::chars_format::scientific, decimals).ptr;
        double rounded = 0;
        std::from_chars(first, last, rounded);
        // Without the test by Holds, 1.7e38 would come back as 2e38, since that is clamped to the
        // same value.
        if (Holds(rounded) && Real6(rounded) == *this) return rounded;
    }
    return value_;
}

}  // namespace desk
