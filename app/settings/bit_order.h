#pragma once

#include <cstdint>
#include <span>

#include "host/flags.h"

// For check boxes that list the bits of an option word in another order than the word has them.

namespace app {

// Bit i of the result tells whether `flags` has `order[i]`.
template <class Bit>
std::uint16_t Gather(host::Flags<Bit> flags, std::span<const std::type_identity_t<Bit>> order) {
    std::uint16_t boxes = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (flags.HasAny(order[i])) boxes |= static_cast<std::uint16_t>(1U << i);
    }
    return boxes;
}

// The way back. Bits that `order` does not name stay as they are.
template <class Bit>
void Scatter(std::uint16_t boxes, std::span<const std::type_identity_t<Bit>> order, host::Flags<Bit>& flags) {
    for (std::size_t i = 0; i < order.size(); ++i) flags.Set(order[i], (boxes >> i & 1) != 0);
}

}  // namespace app
