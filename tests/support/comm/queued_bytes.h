#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace test {

// Moves as many queued bytes as fit into `into`, from the front, as a line's read gives what has arrived.
inline std::size_t TakeQueued(std::deque<std::uint8_t>& queue, std::span<std::uint8_t> into) {
    std::size_t n = 0;
    for (; n < into.size() && !queue.empty(); ++n) {
        into[n] = queue.front();
        queue.pop_front();
    }
    return n;
}

}  // namespace test
