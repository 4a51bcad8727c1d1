#pragma once

#include <cstdint>
#include <span>

namespace core {

// Unpacks one block of a packed file: LZW codes of 9 to 12 bits, lowest bit first, where 256 clears the table and 257
// ends the block. False unless the codes are sound and yield exactly as many bytes as the output holds.
[[nodiscard]] bool DecodeLzw(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

}  // namespace core
