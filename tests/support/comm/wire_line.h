#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "comm/link/link_packets.h"
#include "tests/support/comm/queued_bytes.h"

namespace test {

// One direction of a cable in memory, with a hook that may drop or damage whole writes (each write is one frame or
// its rest).
struct Wire {
    std::deque<std::uint8_t> bytes;
    std::function<bool(std::vector<std::uint8_t>&)> tamper;  // false drops the write
    std::size_t capacity = 16384;
};

// The end of a cable that reads one wire and writes the other, taking no more than the far wire has room for.
class WireLine final : public comm::LinkLine {
public:
    WireLine(Wire& in, Wire& out) : in_(in), out_(out) {}
    std::size_t Read(std::span<std::uint8_t> into) override { return TakeQueued(in_.bytes, into); }
    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        const std::size_t n = std::min(bytes.size(), OutFree());
        std::vector<std::uint8_t> taken(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (out_.tamper && !out_.tamper(taken)) return n;
        out_.bytes.insert(out_.bytes.end(), taken.begin(), taken.end());
        return n;
    }
    std::size_t OutFree() override { return out_.capacity - std::min(out_.capacity, out_.bytes.size()); }

private:
    Wire& in_;
    Wire& out_;
};

}  // namespace test
