/*
 * Plays the far end of a serial line from a State that the test owns: reads drain its queue,
 * writes append to its record.
 */
#include "tests/support/host/scripted_line.h"

#include <algorithm>

namespace test {

std::size_t ScriptedLine::Read(std::span<std::uint8_t> into) {
    const std::size_t count = std::min(into.size(), state_.incoming.size());
    std::copy_n(state_.incoming.begin(), count, into.begin());
    state_.incoming.erase(state_.incoming.begin(), state_.incoming.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

std::size_t ScriptedLine::Write(std::span<const std::uint8_t> bytes) {
    state_.written.append(bytes.begin(), bytes.end());
    // The bytes are recorded first, so the answer can look at them and queue its reply for the
    // next Read.
    if (state_.answer) state_.answer(state_);
    return bytes.size();
}

}  // namespace test
