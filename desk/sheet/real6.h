#pragma once

#include <cstdint>

#include "core/streams/stream.h"

namespace desk {

// The six-byte real that a cell holds. Stored: the exponent, biased by 129 and 0 for the value 0, then 39 bits of
// mantissa without its leading 1, then the sign.
class Real6 {
public:
    static constexpr long double kLargest = 1.7e38L;

    // Whether a value is taken without clamping, which may round to a little above `kLargest`.
    static bool Holds(long double value);

    Real6() = default;
    // The nearest value; one that is too large is clamped, and one that is too small becomes 0.
    explicit Real6(long double value);
    explicit Real6(core::TStream& stream);
    void Store(core::TStream& stream) const;

    double Value() const { return value_; }
    // The number with the fewest decimal digits that rounds to this value: 0.1 for what was typed as 0.1.
    double Decimal() const;

    bool operator==(const Real6&) const = default;

private:
    double value_ = 0;
};

}  // namespace desk
